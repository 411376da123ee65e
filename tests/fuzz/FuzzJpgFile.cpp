// The JPEG loader: any file gives either a BGR picture within the size limit
// or an error that names the file, with the output untouched. A second load of
// a known good picture afterwards must still work (the decoder handle is kept
// per thread and must not carry state over from a bad file).
#include "FuzzSupport.h"
#include "PictureFiles.h"

#include <QBuffer>

namespace {
QString GoodPicturePath() {
    static const QString path = [] {
        QImage image(16, 8, QImage::Format_BGR888);
        image.fill(QColor(20, 140, 220));
        const QString file = mivo::fuzz::WriteInputFile(nullptr, 0, QStringLiteral("good.jpg"));
        MIVO_FUZZ_CHECK(mivo::SaveJpgFile(file, image, 90, nullptr));
        return file;
    }();
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::QuietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString good = GoodPicturePath();
    const QString path = mivo::fuzz::WriteInputFile(data, size, QStringLiteral("input.jpg"));
    QImage picture;
    QString error;
    if (mivo::LoadJpgFile(path, &picture, &error)) {
        MIVO_FUZZ_CHECK(!picture.isNull());
        MIVO_FUZZ_CHECK(picture.format() == QImage::Format_BGR888);
        MIVO_FUZZ_CHECK(std::int64_t{picture.width()} * picture.height() <= mivo::kMaxLoadPixels);
    } else {
        MIVO_FUZZ_CHECK(picture.isNull());
        MIVO_FUZZ_CHECK(error.contains(QStringLiteral("input.jpg")));
    }
    QImage again;
    MIVO_FUZZ_CHECK(mivo::LoadJpgFile(good, &again, nullptr));
    MIVO_FUZZ_CHECK(again.size() == QSize(16, 8));
    return 0;
}
