// The image viewer's refresh with a 12 MP picture: the picture handed over
// (shared, not copied) and a 1272 x 900 view of it repainted, measured in one
// run against memcpy of the whole picture (what handing it over by copy
// would cost at the least):
//   viewer refresh / memcpy of the picture   goal <= 1
// For comparison, converting the whole picture for the screen at once
// (QPixmap::fromImage) is timed too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CameraPicture.h"
#include "ImageView.h"

using namespace mivo;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr QSize kView(1272, 900);
constexpr double kGoal = 1.0;

std::map<std::string, double>& Results() {
    static std::map<std::string, double> results;
    return results;
}

const QImage& Picture() {
    static const QImage picture = bench::CameraPicture(kWidth, kHeight);
    return picture;
}

// The baseline: the picture's bytes copied into a buffer kept from one call
// to the next.
void BM_MemcpyPicture(benchmark::State& state) {
    const QImage& picture = Picture();
    std::vector<uchar> copy(static_cast<std::size_t>(picture.sizeInBytes()));
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        std::memcpy(copy.data(), picture.constBits(), copy.size());
        benchmark::ClobberMemory();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Results()["memcpy"] = total / static_cast<double>(state.iterations());
}

// The refresh: the viewer takes the picture and paints the part in view (the
// middle of it, as after scrolling) into a window-sized surface.
void BM_ViewerRefresh(benchmark::State& state) {
    TImageViewMap map(nullptr);
    QImage surface(kView, QImage::Format_ARGB32_Premultiplied);
    const QRect view(QPoint((kWidth - kView.width()) / 2, (kHeight - kView.height()) / 2), kView);
    double total = 0;
    for (auto _ : state) {
        const QImage picture = Picture();  // a new picture from the main window
        const auto start = Clock::now();
        map.SetPicture(picture);
        map.render(&surface, QPoint(), QRegion(view), QWidget::DrawChildren);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(surface.constBits());
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Results()["refresh"] = total / static_cast<double>(state.iterations());
}

void BM_WholePictureToPixmap(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        QPixmap pixmap = QPixmap::fromImage(Picture());
        benchmark::DoNotOptimize(pixmap.cacheKey());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Results()["pixmap"] = total / static_cast<double>(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Picture();

    benchmark::RegisterBenchmark("MemcpyPicture", BM_MemcpyPicture)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ViewerRefresh", BM_ViewerRefresh)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WholePictureToPixmap", BM_WholePictureToPixmap)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    auto& r = Results();
    if (!r.count("memcpy") || !r.count("refresh")) return 0;  // a filter left one out
    const double base = r["memcpy"];
    std::printf("\nImage viewer refresh, %d x %d BGR picture, %d x %d view\n", kWidth, kHeight, kView.width(),
                kView.height());
    std::printf("%-40s %9s %9s %6s\n", "", "ms", "x base", "goal");
    std::printf("%-40s %9.2f %9.3f %6s\n", "memcpy of the picture (base)", base * 1e3, 1.0, "-");
    const double ratio = r["refresh"] / base;
    std::printf("%-40s %9.2f %9.3f %6s\n", "viewer refresh (hand-over + repaint)", r["refresh"] * 1e3, ratio,
                ratio <= kGoal ? "met" : "MISSED");
    if (r.count("pixmap"))
        std::printf("%-40s %9.2f %9.3f %6s\n", "whole picture to a pixmap (for reference)", r["pixmap"] * 1e3,
                    r["pixmap"] / base, "-");
    return 0;
}
