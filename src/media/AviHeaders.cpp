#include "AviHeaders.h"
#include "FileErrors.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace mivo {
namespace {

using file_errors::Fail;

std::uint16_t U16(const char* p) {
    std::uint8_t b[2];
    std::memcpy(b, p, 2);
    return std::uint16_t(b[0] | b[1] << 8);
}

// One chunk inside [begin, end) of the data: its code, and where its contents
// lie. Next() steps over the contents and the pad byte that keeps chunks at
// even offsets.
struct Chunk {
    std::uint32_t Id = 0;
    std::int64_t Data = 0;  // offset of the contents
    std::int64_t Size = 0;  // bytes of contents, all present in the data
};

class ChunkWalker {
public:
    ChunkWalker(QByteArrayView data, std::int64_t begin, std::int64_t end) : data_(data), pos_(begin), end_(end) {}

    // The next chunk; nullopt at the end or when a chunk claims more bytes
    // than there are (`broken` is then set).
    std::optional<Chunk> Next() {
        if (end_ - pos_ < 8) return std::nullopt;
        Chunk chunk;
        chunk.Id = AviLe32(data_.data() + pos_);
        chunk.Size = AviLe32(data_.data() + pos_ + 4);
        chunk.Data = pos_ + 8;
        if (chunk.Size > end_ - chunk.Data) {
            broken_ = true;
            return std::nullopt;
        }
        pos_ = chunk.Data + chunk.Size + (chunk.Size & 1);
        return chunk;
    }
    bool Broken() const { return broken_; }

private:
    QByteArrayView data_;
    std::int64_t pos_, end_;
    bool broken_ = false;
};

// The list type of a LIST chunk, or 0 when the chunk is no list.
std::uint32_t ListType(QByteArrayView data, const Chunk& chunk) {
    if (chunk.Id != FourCc("LIST") || chunk.Size < 4) return 0;
    return AviLe32(data.data() + chunk.Data);
}

struct StreamHeaders {
    std::optional<Chunk> Strh, Strf;
};

StreamHeaders FindStreamHeaders(QByteArrayView data, const Chunk& strl) {
    StreamHeaders found;
    ChunkWalker walker(data, strl.Data + 4, strl.Data + strl.Size);
    while (const auto chunk = walker.Next()) {
        if (chunk->Id == FourCc("strh") && !found.Strh) found.Strh = chunk;
        if (chunk->Id == FourCc("strf") && !found.Strf) found.Strf = chunk;
    }
    return found;
}

}  // namespace

std::int64_t AviStreamInfo::FrameStart_ns(std::int64_t index) const {
    if (Rate > 0 && Scale > 0)
        return static_cast<std::int64_t>(std::llround(static_cast<long double>(index) * Scale * 1e9L / Rate));
    return FrameRate > 0 ? static_cast<std::int64_t>(std::llround(index * 1e9 / FrameRate)) : 0;
}

bool ParseAviHeaders(QByteArrayView data, std::int64_t fileSize, AviStreamInfo* info, QString* error) {
    if (data.size() < 12 || AviLe32(data.data()) != FourCc("RIFF") || AviLe32(data.data() + 8) != FourCc("AVI "))
        return Fail(error, QStringLiteral("not an AVI file"));
    // The first RIFF chunk must lie inside the file (one pad byte may be missing).
    const std::int64_t riffEnd = 8 + std::int64_t{AviLe32(data.data() + 4)};
    if (riffEnd > fileSize + 1) return Fail(error, QStringLiteral("the file is truncated"));

    // The header list comes before the frames ('movi').
    std::optional<Chunk> hdrl;
    ChunkWalker top(data, 12, std::min<std::int64_t>(riffEnd, data.size()));
    while (const auto chunk = top.Next()) {
        const std::uint32_t type = ListType(data, *chunk);
        if (type == FourCc("hdrl")) {
            hdrl = chunk;
            break;
        }
        if (type == FourCc("movi")) break;
    }
    if (!hdrl) return Fail(error, QStringLiteral("no complete header list"));

    std::optional<Chunk> avih;
    AviStreamInfo found;
    StreamHeaders video;
    int streams = 0;
    ChunkWalker walker(data, hdrl->Data + 4, hdrl->Data + hdrl->Size);
    while (const auto chunk = walker.Next()) {
        if (chunk->Id == FourCc("avih") && !avih) avih = chunk;
        if (ListType(data, *chunk) != FourCc("strl")) continue;
        const int index = streams++;
        const StreamHeaders headers = FindStreamHeaders(data, *chunk);
        if (!headers.Strh || headers.Strh->Size < 4 || AviLe32(data.data() + headers.Strh->Data) != FourCc("vids"))
            continue;
        video = headers;
        found.StreamIndex = index;
        break;
    }
    if (!avih || avih->Size < 40) return Fail(error, QStringLiteral("no main header"));
    if (found.StreamIndex < 0) return Fail(error, QStringLiteral("no video stream"));
    if (video.Strh->Size < 36) return Fail(error, QStringLiteral("the video stream header is short"));
    if (!video.Strf || video.Strf->Size < 20) return Fail(error, QStringLiteral("the video format is missing"));

    const char* strh = data.data() + video.Strh->Data;
    const char* strf = data.data() + video.Strf->Data;
    found.Handler = AviLe32(strh + 4);
    found.Scale = AviLe32(strh + 20);
    found.Rate = AviLe32(strh + 24);
    const std::uint32_t length = AviLe32(strh + 32);

    const auto width = static_cast<std::int32_t>(AviLe32(strf + 4));
    const auto height = static_cast<std::int32_t>(AviLe32(strf + 8));
    found.BitCount = U16(strf + 14);
    found.Compression = AviLe32(strf + 16);
    // Compared as 64-bit numbers: the absolute value of INT32_MIN does not fit.
    if (width <= 0 || width > kMaxAviSide_px || height == 0 || std::abs(std::int64_t{height}) > kMaxAviSide_px)
        return Fail(error, QStringLiteral("the picture size %1 x %2 cannot be read").arg(width).arg(height));
    found.Width = width;
    found.Height = std::abs(height);
    found.StoredHeightNegative = height < 0;

    if (found.Rate > 0 && found.Scale > 0) {
        found.FrameRate = double(found.Rate) / found.Scale;
    } else {
        const std::uint32_t usPerFrame = AviLe32(data.data() + avih->Data);
        if (usPerFrame == 0) return Fail(error, QStringLiteral("the frame rate is missing"));
        found.Rate = found.Scale = 0;
        found.FrameRate = 1e6 / usPerFrame;
    }
    // From a frame an hour to 100,000 frames a second: anything else is no
    // video's rate, and would overflow the times computed from it.
    if (!(found.FrameRate >= kMinAviFrameRate && found.FrameRate <= kMaxAviFrameRate))
        return Fail(error, QStringLiteral("the frame rate %1 cannot be read").arg(found.FrameRate));
    found.FrameCount = length;
    found.Length_s = length / found.FrameRate;
    *info = found;
    return true;
}

bool ReadAviHeaders(const QString& path, AviStreamInfo* info, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error,
                    QStringLiteral("cannot open \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray head = file.read(kMaxAviHeaderBytes);
    if (file.error() != QFileDevice::NoError)
        return Fail(error,
                    QStringLiteral("cannot read \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return ParseAviHeaders(head, file.size(), info, error);
}

}  // namespace mivo
