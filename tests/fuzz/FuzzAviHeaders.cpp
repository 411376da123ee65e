// The AVI header parser, which the frame reader runs on every file before
// GStreamer sees it: any input is either refused with a reason, leaving the
// description untouched, or described by a stream whose size, rate and frame
// times are usable. Read from a file it gives the same answer as from memory.
#include "AviHeaders.h"
#include "FuzzSupport.h"

#include <cmath>

namespace {

bool SameInfo(const mivo::AviStreamInfo& a, const mivo::AviStreamInfo& b) {
    return a.StreamIndex == b.StreamIndex && a.Handler == b.Handler && a.Compression == b.Compression &&
           a.BitCount == b.BitCount && a.Width == b.Width && a.Height == b.Height &&
           a.StoredHeightNegative == b.StoredHeightNegative && a.Rate == b.Rate && a.Scale == b.Scale &&
           a.FrameRate == b.FrameRate && a.Length_s == b.Length_s && a.FrameCount == b.FrameCount;
}

void CheckDescribed(const mivo::AviStreamInfo& info) {
    MIVO_FUZZ_CHECK(info.StreamIndex >= 0);
    MIVO_FUZZ_CHECK(info.Width >= 1 && info.Width <= mivo::kMaxAviSide_px);
    MIVO_FUZZ_CHECK(info.Height >= 1 && info.Height <= mivo::kMaxAviSide_px);
    MIVO_FUZZ_CHECK(std::isfinite(info.FrameRate));
    MIVO_FUZZ_CHECK(info.FrameRate >= mivo::kMinAviFrameRate && info.FrameRate <= mivo::kMaxAviFrameRate);
    MIVO_FUZZ_CHECK(info.FrameCount >= 0);
    MIVO_FUZZ_CHECK(std::isfinite(info.Length_s) && info.Length_s >= 0);
    // The frame the gallery shows and its neighbours start in order, at times
    // a seek can be given.
    const std::int64_t t8 = info.FrameStart_ns(8), t9 = info.FrameStart_ns(9);
    MIVO_FUZZ_CHECK(info.FrameStart_ns(0) == 0);
    MIVO_FUZZ_CHECK(t8 > 0 && t9 > t8);
}

void CheckParse(QByteArrayView bytes, std::int64_t fileSize) {
    const mivo::AviStreamInfo untouched;
    mivo::AviStreamInfo info;
    QString error;
    if (mivo::ParseAviHeaders(bytes, fileSize, &info, &error)) {
        CheckDescribed(info);
    } else {
        MIVO_FUZZ_CHECK(SameInfo(info, untouched));
        MIVO_FUZZ_CHECK(!error.isEmpty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::QuietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The whole file, and its beginning as read from a file larger than the
    // part that is read for the headers.
    CheckParse(bytes, static_cast<std::int64_t>(size));
    CheckParse(bytes, static_cast<std::int64_t>(size) + mivo::kMaxAviHeaderBytes);

    const QString path = mivo::fuzz::WriteInputFile(data, size, QStringLiteral("input.avi"));
    mivo::AviStreamInfo fromFile, fromMemory;
    const bool fileOk = mivo::ReadAviHeaders(path, &fromFile);
    const bool memoryOk = mivo::ParseAviHeaders(bytes, static_cast<std::int64_t>(size), &fromMemory);
    MIVO_FUZZ_CHECK(fileOk == memoryOk);
    MIVO_FUZZ_CHECK(SameInfo(fromFile, fromMemory));
    return 0;
}
