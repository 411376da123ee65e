// The gallery's JPEG thumbnail (decoded at 1/8, 1/4 or 1/2 scale): any file
// gives either a 128 x 96 BGR picture or false with the output untouched, and
// the scale reported is the one chosen for the picture's size.
#include "FuzzSupport.h"
#include "PictureFiles.h"
#include "Thumbnails.h"

#include <turbojpeg.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mivo::fuzz::QuietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = mivo::fuzz::WriteInputFile(data, size, QStringLiteral("thumb.jpg"));
    QImage thumb;
    mivo::JpegScale used{0, 0};
    QString error;
    if (mivo::DecodeJpegThumbnail(path, &thumb, &used, &error)) {
        MIVO_FUZZ_CHECK(thumb.size() == QSize(mivo::kThumbWidth, mivo::kThumbHeight));
        MIVO_FUZZ_CHECK(thumb.format() == QImage::Format_BGR888);
        // The scale matches the size in the file's header.
        tjhandle handle = tjInitDecompress();
        int width = 0, height = 0, subsampling = 0, colourSpace = 0;
        MIVO_FUZZ_CHECK(tjDecompressHeader3(handle, data, static_cast<unsigned long>(size), &width, &height,
                                            &subsampling, &colourSpace) == 0);
        tjDestroy(handle);
        MIVO_FUZZ_CHECK(used == mivo::ChooseJpegScale(width, height));
    } else {
        MIVO_FUZZ_CHECK(thumb.isNull());
        MIVO_FUZZ_CHECK((used == mivo::JpegScale{0, 0}));
        MIVO_FUZZ_CHECK(!error.isEmpty());
    }
    return 0;
}
