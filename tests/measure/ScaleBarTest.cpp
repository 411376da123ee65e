// The scale bar: its 1-2-5 length near a fifth of the picture's width in the
// unit shown, and the bar drawn as many pixels long as the set says, readable
// on dark and light pictures.
#include "ScaleBar.h"
#include "ScaleMath.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace mivo;

namespace {

// The longest run of pixels of the colour in the row.
int LongestRun(const QImage& picture, int row, QRgb colour) {
    int best = 0, run = 0;
    for (int x = 0; x < picture.width(); ++x) {
        run = (picture.pixel(x, row) & 0xFFFFFF) == (colour & 0xFFFFFF) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// The run of pixels of the colour from x on.
int RunFrom(const QImage& picture, int row, int x, QRgb colour) {
    int run = 0;
    while (x + run < picture.width() && (picture.pixel(x + run, row) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++run;
    return run;
}

}  // namespace

TEST(ScaleBar, RoundLengthNearAFifthOfTheWidth) {
    const struct {
        double mmPerPixel;
        int width;
        LengthUnit unit;
        double length_mm;
        const char* label;
    } cases[] = {
        {0.002, 640, LengthUnit::Micrometre, 0.2, "200 \u00B5m"},   // a fifth: 256 µm
        {0.002, 640, LengthUnit::Millimetre, 0.2, "0.2 mm"},
        {0.002, 1920, LengthUnit::Micrometre, 1.0, "1000 \u00B5m"},  // 768 µm: 1000 is nearer than 500
        {0.002, 1200, LengthUnit::Micrometre, 0.5, "500 \u00B5m"},   // 480 µm
        {0.00875, 640, LengthUnit::Millimetre, 1.0, "1 mm"},       // 1.12 mm
        {0.1, 1000, LengthUnit::Millimetre, 20.0, "20 mm"},        // 20 mm exactly
        {0.0001, 640, LengthUnit::Micrometre, 0.01, "10 \u00B5m"}, // 12.8 µm
    };
    for (const auto& c : cases) {
        const ScaleBarChoice bar = ChooseScaleBar(c.mmPerPixel, c.width, c.unit);
        EXPECT_NEAR(bar.length_mm, c.length_mm, 1e-12) << c.label;
        EXPECT_NEAR(bar.length_px, c.length_mm / c.mmPerPixel, 1e-9) << c.label;
        EXPECT_EQ(bar.label, QString::fromUtf8(c.label));
        const double share = bar.length_px / c.width;
        EXPECT_GT(share, 0.2 / 1.6) << c.label;
        EXPECT_LT(share, 0.2 * 1.6) << c.label;
    }
    EXPECT_EQ(ChooseScaleBar(0, 640, LengthUnit::Millimetre).length_px, 0);
    EXPECT_EQ(ChooseScaleBar(0.002, 0, LengthUnit::Millimetre).length_px, 0);
}

// The simulated camera's default set: 1.28 mm across 640 pixels.
TEST(ScaleBar, DrawnAsLongAsTheSetSaysOnDarkAndLightPictures) {
    RulerScaleControl set;
    SetSpans(set, 128, 96);
    const QSize size(640, 480);
    const MmPerPixel perPixel = MmPerSurfacePixel(ScaleForPicture(set, size), size);
    const ScaleBarChoice bar = ChooseScaleBar(perPixel.x, size.width(), ShownUnit(set));
    ASSERT_NEAR(bar.length_px, 100, 1e-9);  // 200 µm at 500 pixels per mm
    const QRect r = ScaleBarRect(bar, size);
    EXPECT_GT(r.left(), size.width() / 2);  // bottom right
    EXPECT_GT(r.top(), size.height() * 3 / 4);
    for (QRgb background : {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(128, 128, 128)}) {
        QImage picture(size, QImage::Format_BGR888);
        picture.fill(background);
        DrawScaleBar(picture, bar);
        const int middle = r.center().y();
        EXPECT_EQ(RunFrom(picture, middle, r.left(), qRgb(255, 255, 255)), 100) << qRed(background);
        // A dark rim against a light picture, and the label above the bar.
        EXPECT_EQ(picture.pixel(r.left() - 1, middle) & 0xFFFFFF, 0u);
        EXPECT_EQ(picture.pixel(r.right() + 1, middle) & 0xFFFFFF, 0u);
        int labelPixels = 0;
        for (int y = r.top() - 40; y < r.top() - 1; ++y)
            for (int x = r.left() - 20; x <= std::min(size.width() - 1, r.right() + 20); ++x)
                labelPixels += picture.pixel(x, y) != background ? 1 : 0;
        EXPECT_GT(labelPixels, 30) << qRed(background);
    }
}

// On a layer whose pure white is transparent the bar stays visible.
TEST(ScaleBar, LayerColourIsNotTheTransparentWhite) {
    const ScaleBarChoice bar = ChooseScaleBar(0.002, 640, LengthUnit::Micrometre);
    QImage layer(640, 480, QImage::Format_RGB32);
    layer.fill(Qt::white);
    DrawScaleBar(layer, bar, QColor(254, 254, 254));
    const QRect r = ScaleBarRect(bar, layer.size());
    EXPECT_EQ(LongestRun(layer, r.center().y(), qRgb(254, 254, 254)), 100);
}
