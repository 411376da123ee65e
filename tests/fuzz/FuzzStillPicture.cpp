// The picture to freeze on (lock frame / load image), read as a .BMP and as a
// .JPG file, and the JPEG decoder it uses on bytes in memory: any input gives
// a BGR picture or Failed with the output untouched.
#include "FuzzSupport.h"
#include "StillPicture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::QuietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const QString& name : {QStringLiteral("still.BMP"), QStringLiteral("still.JPG")}) {
        const QString path = mivo::fuzz::WriteInputFile(data, size, name);
        QImage out(3, 2, QImage::Format_BGR888);
        out.fill(Qt::black);
        const QImage before = out;
        switch (mivo::LoadStillPicture(path, out)) {
        case mivo::StillLoad::Loaded:
            MIVO_FUZZ_CHECK(!out.isNull());
            MIVO_FUZZ_CHECK(out.format() == QImage::Format_BGR888);
            break;
        case mivo::StillLoad::Failed:
            MIVO_FUZZ_CHECK(out == before);
            break;
        case mivo::StillLoad::NotLoaded:
            MIVO_FUZZ_CHECK(false);  // the file exists and its extension is one of the two
        }
    }
    const QImage decoded =
        mivo::DecodeJpeg(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    MIVO_FUZZ_CHECK(decoded.isNull() || decoded.format() == QImage::Format_BGR888);
    return 0;
}
