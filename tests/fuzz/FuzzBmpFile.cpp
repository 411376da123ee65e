// The BMP loader and the gallery's BMP thumbnail: any file gives either a BGR
// picture within the size limit or an error that names the file, with the
// output untouched.
#include "FuzzSupport.h"
#include "PictureFiles.h"
#include "Thumbnails.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::QuietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = mivo::fuzz::WriteInputFile(data, size, QStringLiteral("input.bmp"));
    QImage picture;
    QString error;
    if (mivo::LoadBmpFile(path, &picture, &error)) {
        MIVO_FUZZ_CHECK(!picture.isNull());
        MIVO_FUZZ_CHECK(picture.format() == QImage::Format_BGR888);
        MIVO_FUZZ_CHECK(std::int64_t{picture.width()} * picture.height() <= mivo::kMaxLoadPixels);
    } else {
        MIVO_FUZZ_CHECK(picture.isNull());
        MIVO_FUZZ_CHECK(error.contains(QStringLiteral("input.bmp")));
    }

    QImage thumb;
    QString thumbError;
    const bool thumbOk = mivo::DecodeBmpThumbnail(path, &thumb, &thumbError);
    MIVO_FUZZ_CHECK(thumbOk == !picture.isNull());
    if (thumbOk) {
        MIVO_FUZZ_CHECK(thumb.size() == QSize(mivo::kThumbWidth, mivo::kThumbHeight));
        MIVO_FUZZ_CHECK(thumb.format() == QImage::Format_BGR888);
    } else {
        MIVO_FUZZ_CHECK(thumb.isNull());
    }
    return 0;
}
