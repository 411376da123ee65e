// The scale a saved picture carries: what Pillow and exiftool read from the
// JFIF density, the XMP record and the BMP's pixels per metre, what this
// program reads back, and foreign files whose resolution is no scale.
#include "FileBytes.h"
#include "IndependentReader.h"
#include "PictureFiles.h"
#include "PictureScale.h"
#include "TestProfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QtEndian>

#include <cmath>

using namespace mivo;
using mivo::test::ReadAll;
using mivo::test::ReadWithOtherTools;

namespace {

// Fills every pixel from its position (red from x, green from y, blue from x XOR y), so a decoded
// copy that is shifted, flipped or cropped differs; for width 64, x = 32 gives red 32*255/64 = 127
// by integer division.
QImage Picture(int width, int height) {
    QImage picture(width, height, QImage::Format_BGR888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x ^ y) & 0xFF));
    return picture;
}

// One saved scale: label only names the test, x and y are pixels per millimetre on each axis, and
// name is the scale's name written with it.
struct ScaleCase {
    const char* label;
    double x, y;
    const char* name;
    int jfifUnit;  // what the JFIF header says: 2 dots per cm, 0 when it does not fit
};

// 7000.25 needs 70002.5 dots per cm, beyond the 16-bit JFIF field, hence unit 0; 11.3 gives 113
// and goes with an empty name.
const ScaleCase kCases[] = {
    {"simulated camera default", 500, 500, "Default H Magnification", 2},
    {"uneven axes at full precision", 123.456789012, 98.7654321098, "Objektiv 10\xC3\x97, \"neu\" & <alt>", 2},
    {"too fine for the JFIF field", 7000.25, 7000.25, "100x oil", 0},
    {"coarse", 11.3, 11.3, "", 2},
};

class PictureScaleFiles : public ::testing::TestWithParam<ScaleCase> {
protected:
    test::TestProfile profile_;
    QString File(const char* name) const { return profile_.Path() + QLatin1Char('/') + QLatin1String(name); }
};

TEST_P(PictureScaleFiles, JpegDensityAndXmpReadByOtherTools) {
    const ScaleCase& c = GetParam();
    const PictureScale scale{c.x, c.y, QString::fromUtf8(c.name)};
    const QString path = File("scaled.jpg");
    QString error;
    // A scale that fails to save ends the test with the writer's error text.
    ASSERT_TRUE(SaveJpgFile(path, Picture(64, 48), 90, &error, scale)) << error.toStdString();

    const QJsonObject read = ReadWithOtherTools(path);
    // Checked first and fatally: without the script's output every later field would read as zero
    // and fail for an unrelated reason.
    ASSERT_EQ(read[QStringLiteral("format")].toString(), QStringLiteral("JPEG")) << "the reader script did not run";
    EXPECT_EQ(read[QStringLiteral("jfif_unit")].toInt(), c.jfifUnit);
    const QJsonArray density = read[QStringLiteral("jfif_density")].toArray();
    ASSERT_EQ(density.size(), 2);
    if (c.jfifUnit == 2) {
        // The JFIF density is dots per cm, ten per millimetre, rounded: 123.456789012 gives
        // 1234.56789012 and so 1235.
        EXPECT_EQ(density[0].toInt(), std::lround(c.x * 10));
        EXPECT_EQ(density[1].toInt(), std::lround(c.y * 10));
    }
    // The XMP record keeps the full value, so only a relative difference of 1e-12 is allowed,
    // unlike the rounded JFIF field.
    EXPECT_NEAR(read[QStringLiteral("PixelsPerMMX")].toDouble(), c.x, c.x * 1e-12);
    EXPECT_NEAR(read[QStringLiteral("PixelsPerMMY")].toDouble(), c.y, c.y * 1e-12);
    // The empty-named case skips the name check; the round trip below still compares the whole
    // scale, name included.
    if (*c.name) {
        EXPECT_EQ(read[QStringLiteral("ScaleName")].toVariant().toString(), scale.name);
    }

    // This program reads back exactly what it wrote, and the picture decodes.
    EXPECT_EQ(ReadPictureScale(path), scale);
    QImage back;
    ASSERT_TRUE(LoadJpgFile(path, &back, &error)) << error.toStdString();
    EXPECT_EQ(back.size(), QSize(64, 48));
    // Qt's own JPEG reader decodes the file too, so the added density and XMP data leave it
    // readable by another decoder.
    EXPECT_FALSE(QImageReader(path, "jpeg").read().isNull());
}

TEST_P(PictureScaleFiles, BmpPixelsPerMetreReadByOtherTools) {
    const ScaleCase& c = GetParam();
    const QString path = File("scaled.bmp");
    QString error;
    ASSERT_TRUE(SaveBmpFile(path, Picture(33, 17), &error, {c.x, c.y, QString::fromUtf8(c.name)}));

    const QJsonObject read = ReadWithOtherTools(path);
    ASSERT_EQ(read[QStringLiteral("format")].toString(), QStringLiteral("BMP")) << "the reader script did not run";
    // BMP holds whole pixels per metre: 123.456789012 px/mm gives 123456.789 and so 123457.
    EXPECT_EQ(read[QStringLiteral("PixelsPerMeterX")].toInt(), std::lround(c.x * 1000));
    EXPECT_EQ(read[QStringLiteral("PixelsPerMeterY")].toInt(), std::lround(c.y * 1000));
    const QJsonArray dpi = read[QStringLiteral("dpi")].toArray();
    ASSERT_EQ(dpi.size(), 2);
    // 25.4 mm to an inch: 500 px/mm is 12700 dpi; the 0.5 allows for the rounding to whole pixels
    // per metre.
    EXPECT_NEAR(dpi[0].toDouble(), c.x * 25.4, 0.5);

    const PictureScale back = ReadPictureScale(path);
    // Read back from whole pixels per metre, so at most half a pixel per metre, 0.0005 per mm,
    // off: 123457 reads as 123.457, 0.000211 from the saved value.
    EXPECT_NEAR(back.pixelsPerMM_x, c.x, 0.0005);
    EXPECT_NEAR(back.pixelsPerMM_y, c.y, 0.0005);
    QImage picture;
    ASSERT_TRUE(LoadBmpFile(path, &picture, &error));
    // BMP stores pixels without loss, so the loaded picture must equal the original converted to
    // the loaded format.
    EXPECT_EQ(picture, Picture(33, 17).convertToFormat(picture.format()));
}

// Parameter names may hold only letters, digits and underscores, so every other character of the
// label becomes '_': "too fine for the JFIF field" turns into too_fine_for_the_JFIF_field.
INSTANTIATE_TEST_SUITE_P(Scales, PictureScaleFiles, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.label; *p; ++p)
                                 name += std::isalnum(uchar(*p)) ? *p : '_';
                             return name;
                         });

class PictureScaleForeign : public ::testing::Test {
protected:
    test::TestProfile profile_;
    QString File(const char* name) const { return profile_.Path() + QLatin1Char('/') + QLatin1String(name); }
};

// Pictures written without a scale, and the resolutions other programs put
// in theirs, carry none: such a picture is measured with the active set.
TEST_F(PictureScaleForeign, ScreenAndPrintResolutionsAreNoScale) {
    const QString jpg = File("plain.jpg"), bmp = File("plain.bmp");
    ASSERT_TRUE(SaveJpgFile(jpg, Picture(16, 16), 90, nullptr));
    ASSERT_TRUE(SaveBmpFile(bmp, Picture(16, 16), nullptr));
    // A file saved with no scale argument carries none, and the JPEG holds no XMP packet at all.
    EXPECT_FALSE(ReadPictureScale(jpg).Known());
    EXPECT_FALSE(ReadPictureScale(bmp).Known());
    EXPECT_EQ(ReadAll(jpg).indexOf("http://ns.adobe.com/xap/1.0/"), -1);

    // Qt writes 72 dpi (2835 per metre) into both.
    QImage dpi72 = Picture(16, 16);
    // 2835 per metre is 2.835 px/mm; a resolution written like this by another program must not be
    // taken for a scale.
    dpi72.setDotsPerMeterX(2835);
    dpi72.setDotsPerMeterY(2835);
    ASSERT_TRUE(dpi72.save(File("qt.jpg"), "JPEG"));
    ASSERT_TRUE(dpi72.save(File("qt.bmp"), "BMP"));
    EXPECT_FALSE(ReadPictureScale(File("qt.jpg")).Known());
    EXPECT_FALSE(ReadPictureScale(File("qt.bmp")).Known());
    // A file that does not exist yields an unknown scale rather than a failure.
    EXPECT_FALSE(ReadPictureScale(File("missing.jpg")).Known());
}

TEST(PictureScaleXmp, RecordAsElementsOrAttributes) {
    const PictureScale scale{412.5, 400.125, QStringLiteral("a \"b\", <c>")};
    // Quotes, a comma and angle brackets in the name must survive writing and parsing the packet
    // unchanged.
    EXPECT_EQ(ScaleFromXmp(ScaleXmpPacket(scale)), scale);
    const QByteArray elements =
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description rdf:about='' xmlns:m='http://ns.corvanta.com/mivo/scale/1.0/'>"
        "<m:ScaleName>x10</m:ScaleName><m:PixelsPerMMX>412.5</m:PixelsPerMMX>"
        "<m:PixelsPerMMY>400.125</m:PixelsPerMMY></rdf:Description></rdf:RDF></x:xmpmeta>";
    // The same record written as child elements parses to the same numbers and name.
    EXPECT_EQ(ScaleFromXmp(elements), (PictureScale{412.5, 400.125, QStringLiteral("x10")}));
    // Another namespace's values, a missing axis or a bad number: no scale.
    QByteArray other = ScaleXmpPacket(scale);
    // Only the namespace changes, so every value is present but under a foreign namespace, and all
    // are ignored.
    other.replace("ns.corvanta.com", "example.org");
    EXPECT_FALSE(ScaleFromXmp(other).Known());
    QByteArray bad = ScaleXmpPacket(scale);
    // Only the Y axis is spoiled, yet the whole scale becomes unknown rather than half of it.
    bad.replace("400.125", "n/a");
    EXPECT_FALSE(ScaleFromXmp(bad).Known());
}

TEST(PictureScaleSize, FollowsTurnsAndResizes) {
    const PictureScale s{500, 400, QStringLiteral("x")};
    const struct {
        QSize from, to;
        double x, y;
    } cases[] = {
        {{640, 480}, {640, 480}, 500, 400},
        {{640, 480}, {480, 640}, 400, 500},   // turned by a quarter
        {{640, 480}, {320, 240}, 250, 200},   // halved
        {{640, 480}, {1280, 480}, 1000, 400}, // stretched on one axis
    };
    for (const auto& c : cases) {
        // The scale follows the pixels: halving 640 to 320 turns 500 into 250, stretching the
        // width to 1280 doubles only x, and swapping width and height swaps the two axes.
        const PictureScale r = ScaleForSize(s, c.from, c.to);
        EXPECT_DOUBLE_EQ(r.pixelsPerMM_x, c.x) << c.to.width() << "x" << c.to.height();
        EXPECT_DOUBLE_EQ(r.pixelsPerMM_y, c.y) << c.to.width() << "x" << c.to.height();
    }
}

TEST(PictureScaleFields, RoundedOrLeftOutWhenTheyDoNotFit) {
    // Pixels per mm times ten, rounded, must fit the 16-bit field: 123.45 gives 1234.5 and so
    // 1235, 6553.5 gives the largest value 65535, 6553.6 needs 65536 and yields 0, and 0.04 rounds
    // to 0, which also means none.
    EXPECT_EQ(JfifDotsPerCm(500), 5000);
    EXPECT_EQ(JfifDotsPerCm(123.45), 1235);
    EXPECT_EQ(JfifDotsPerCm(6553.5), 65535);
    EXPECT_EQ(JfifDotsPerCm(6553.6), 0);
    EXPECT_EQ(JfifDotsPerCm(0.04), 0);
    // Times a thousand: 500 gives 500000; 0.0004 rounds to 0, and 3e6 gives 3e9, above the signed
    // 32-bit BMP field, so both yield 0.
    EXPECT_EQ(BmpPixelsPerMetre(500), 500000);
    EXPECT_EQ(BmpPixelsPerMetre(0.0004), 0);
    EXPECT_EQ(BmpPixelsPerMetre(3e6), 0);
}

}  // namespace
