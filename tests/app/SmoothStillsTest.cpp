// Still pictures shrunk for the screen (the main picture pane, the frozen
// live picture) are area-averaged as the live view is: every tick of a stage
// micrometer keeps the same weight, where a nearest-pixel or two-by-two
// sampling drops some ticks and doubles others.
#include "PictureView.h"
#include "VideoWindow.h"
#include "ViewScaler.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

using namespace mivo;

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kPitch = 30, kFirstTick = 12;
constexpr int kBright = 225, kDark = 35;
const QSize kView(400, 300);

// One-pixel dark ticks every kPitch columns on a bright field.
QImage Micrometer(QImage::Format format) {
    QImage picture(kWidth, kHeight, format);
    picture.fill(QColor(kBright, kBright, kBright));
    for (int y = 0; y < kHeight; ++y)
        for (int x = kFirstTick; x < kWidth; x += kPitch) picture.setPixelColor(x, y, QColor(kDark, kDark, kDark));
    return picture;
}

// Each tick's ink on the shrunk picture's middle row: how much darker than
// the field the view pixels around it are, summed.
std::vector<int> TickInk(const QImage& shown) {
    std::vector<int> ink;
    const int row = shown.height() / 2;
    for (int tick = kFirstTick; tick < kWidth; tick += kPitch) {
        const int centre = int((tick + 0.5) * shown.width() / kWidth);
        int sum = 0;
        for (int x = std::max(0, centre - 2); x <= std::min(shown.width() - 1, centre + 2); ++x)
            sum += kBright - qGreen(shown.pixel(x, row));
        ink.push_back(sum);
    }
    return ink;
}

struct StillCase {
    const char* name;
    QImage::Format format;
    std::function<QImage(const QImage&)> show;  // the picture as it reaches the screen at kView
};

class SmoothStills : public ::testing::TestWithParam<StillCase> {};

TEST_P(SmoothStills, MicrometerTicksComeOutEven) {
    const StillCase& c = GetParam();
    const QImage picture = Micrometer(c.format);
    const QImage shown = c.show(picture).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), kView);
    EXPECT_EQ(qGreen(shown.pixel(1, 1)), kBright) << "the field keeps its brightness";
    const std::vector<int> ink = TickInk(shown);
    // A one-pixel tick shrunk 4.8 times: a fifth of the contrast in all.
    const double expected = double(kBright - kDark) * kView.width() / kWidth;
    for (std::size_t i = 0; i < ink.size(); ++i)
        EXPECT_NEAR(ink[i], expected, expected * 0.2) << "tick " << i << " at column " << kFirstTick + kPitch * i;
}

INSTANTIATE_TEST_SUITE_P(
    Views, SmoothStills,
    ::testing::Values(
        StillCase{"Scaler", QImage::Format_BGR888, [](const QImage& p) { return ScaleSmooth(p, kView); }},
        StillCase{"MainPicturePane", QImage::Format_BGR888,
                  [](const QImage& p) {
                      TPictureView view;
                      view.resize(kView);
                      view.SetPicture(&p);
                      return view.grab().toImage();
                  }},
        StillCase{"FrozenLivePicture", QImage::Format_RGB32,
                  [](const QImage& p) {
                      TStretchImage still(nullptr);
                      still.resize(kView);
                      still.SetPicture(p);
                      return still.grab().toImage();
                  }},
        StillCase{"FrozenSnapshot", QImage::Format_BGR888,
                  [](const QImage& p) {
                      TStretchImage still(nullptr);
                      still.resize(kView);
                      still.SetPicture(p);
                      return still.grab().toImage();
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SmoothStills, TheMainPaneFollowsAnEditInPlace) {
    // The editor draws into the picture and asks for the part to be
    // repainted: the shrunk copy is made again from the changed picture.
    QImage picture = Micrometer(QImage::Format_BGR888);
    TPictureView view;
    view.resize(kView);
    view.SetPicture(&picture);
    EXPECT_EQ(qGreen(view.grab().toImage().pixel(200, 150)), kBright);
    picture.fill(QColor(10, 10, 10));
    view.UpdatePictureRect(picture.rect());
    EXPECT_EQ(qGreen(view.grab().toImage().pixel(200, 150)), 10);
}

TEST(SmoothStills, AnEnlargedPictureKeepsSharpPixels) {
    // The editor's zoom: a picture smaller than the view shows its pixels
    // as blocks, not blurred.
    QImage picture(4, 3, QImage::Format_BGR888);
    picture.fill(Qt::white);
    picture.setPixelColor(1, 1, Qt::black);
    TPictureView view;
    view.resize(400, 300);
    view.SetPicture(&picture);
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(qGreen(shown.pixel(101, 101)), 0);
    EXPECT_EQ(qGreen(shown.pixel(198, 198)), 0);
    EXPECT_EQ(qGreen(shown.pixel(201, 101)), 255);
}

}  // namespace
