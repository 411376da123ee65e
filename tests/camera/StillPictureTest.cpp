// Loading the picture to freeze on.
#include "StillPicture.h"

#include <QFile>
#include <QTemporaryDir>

#include <turbojpeg.h>

#include <gtest/gtest.h>

using namespace mivo;

namespace {
// Jpeg encodes a w x h picture of one flat colour into JPEG bytes with TurboJPEG, using 4:2:0
// chroma and quality 90. TJPF_BGR matches the byte order of Format_BGR888. The row pitch comes
// from bytesPerLine, so any padding at row ends is skipped. The output buffer belongs to
// TurboJPEG: it is copied into the QByteArray before tjFree releases it.
QByteArray Jpeg(int w, int h) {
    QImage img(w, h, QImage::Format_BGR888);
    img.fill(QColor(10, 200, 30));
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(tj, img.constBits(), w, int(img.bytesPerLine()), h, TJPF_BGR, &out, &size, TJSAMP_420, 90, 0);
    QByteArray data(reinterpret_cast<const char*>(out), int(size));
    tjFree(out);
    tjDestroy(tj);
    return data;
}
}  // namespace

// file carries the extension under test, content says what is written there, and want and size are
// the expected result and the size of the picture passed in afterwards.
struct LoadCase {
    const char* file;
    // None writes no file at all, so the path does not exist.
    enum { Bmp, Jpg, Garbage, None } content;
    StillLoad want;
    QSize size;
};
class LoadStill : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadStill, ChoosesByExtensionInAnyCase) {
    const LoadCase c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.path() + QLatin1Char('/') + QLatin1String(c.file);
    if (c.content != LoadCase::None) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // For Bmp the open leaves an empty file, which bmp.save then overwrites after the close.
        if (c.content == LoadCase::Jpg) f.write(Jpeg(48, 32));
        if (c.content == LoadCase::Garbage) f.write("not a picture");
        f.close();
        if (c.content == LoadCase::Bmp) {
            QImage bmp(40, 30, QImage::Format_RGB888);
            bmp.fill(Qt::red);
            ASSERT_TRUE(bmp.save(path, "BMP"));
        }
    }
    // The target starts at 7 x 7, so every case that does not load must leave it untouched: its
    // size stays 7 x 7.
    QImage out(7, 7, QImage::Format_BGR888);
    EXPECT_EQ(LoadStillPicture(path, out), c.want) << c.file;
    EXPECT_EQ(out.size(), c.size) << c.file;
}

// Case is ignored for .bmp and .jpg. A .jpeg name, or a .png holding BMP data, is NotLoaded
// however good the content. A known extension over garbage is Failed, and an absent file is
// NotLoaded.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadStill,
    ::testing::Values(LoadCase{"a.bmp", LoadCase::Bmp, StillLoad::Loaded, {40, 30}},
                      LoadCase{"a.BMP", LoadCase::Bmp, StillLoad::Loaded, {40, 30}},
                      LoadCase{"a.jpg", LoadCase::Jpg, StillLoad::Loaded, {48, 32}},
                      LoadCase{"a.JpG", LoadCase::Jpg, StillLoad::Loaded, {48, 32}},
                      LoadCase{"a.jpeg", LoadCase::Jpg, StillLoad::NotLoaded, {7, 7}},
                      LoadCase{"a.png", LoadCase::Bmp, StillLoad::NotLoaded, {7, 7}},
                      LoadCase{"a.jpg", LoadCase::Garbage, StillLoad::Failed, {7, 7}},
                      LoadCase{"a.bmp", LoadCase::Garbage, StillLoad::Failed, {7, 7}},
                      LoadCase{"missing.bmp", LoadCase::None, StillLoad::NotLoaded, {7, 7}}));
