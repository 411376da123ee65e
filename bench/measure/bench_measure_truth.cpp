// Measurement truth and the cost of drawing the rulers. Prints every truth
// row (true value, measured value, error in the value's unit and in pixels of
// the shown picture, goal <= 0.5, "met"/"MISSED"): known shapes and the
// micrometer's marks entered as the mouse enters them (window pixel, then
// the program's own mapping and measuring), on 640 x 480, 1280 x 720,
// 1280 x 1024 and 1920 x 1080 at every window size, with the default set and
// after a calibration at each format, and calibrations reading back their
// typed length (goal: within 0.1 %). Then it times redrawing the
// rulers with their labels and magnification on a 1920 x 1080 layer against
// clearing the same layer (the baseline), measured in the same run.
#include "MeasureTruth.h"
#include "RulerPainter.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>

namespace {

mivo::RulerSpec Spec() {
    mivo::RulerSpec s;
    s.horizontalMM = 1.28;
    s.verticalMM = 0.72;
    s.horizontalPosition = 1;
    s.verticalPosition = 1;
    return s;
}

void BM_ClearLayer(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(mivo::NewLayer({1920, 1080}));
}
BENCHMARK(BM_ClearLayer)->Unit(benchmark::kMillisecond);

void BM_ClearAndDrawRulers(benchmark::State& state) {
    mivo::MagnificationView view{true, false, 0, 1920, 1.28, 0.27};
    for (auto _ : state) {
        QImage layer = mivo::NewLayer({1920, 1080});
        bool drawn = false;
        mivo::DrawScale(layer, Spec(), view, false, drawn);
        benchmark::DoNotOptimize(layer);
    }
}
BENCHMARK(BM_ClearAndDrawRulers)->Unit(benchmark::kMillisecond);

void BM_TruthRows(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(mivo::truth::SyntheticRows());
}
BENCHMARK(BM_TruthRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);  // fonts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    int met = 0, missed = 0;
    double worst = 0, worstRelative = 0;
    std::printf("\n%-72s %12s %12s %11s %8s\n", "case", "truth", "measured", "error", "px-eq");
    for (const auto& rows :
         {mivo::truth::SyntheticRows(), mivo::truth::MicrometerRows(), mivo::truth::CalibrationRows()})
        for (const auto& row : rows) {
            std::printf("%s\n", qPrintable(mivo::truth::FormatRow(row)));
            (row.met ? met : missed)++;
            if (row.relative)
                worstRelative = std::max(worstRelative, std::abs(row.error / row.truth));
            else
                worst = std::max(worst, row.error_px);
        }
    std::printf("\nmeasurement truth: %d met, %d MISSED, worst error %.4f pixel-equivalents (goal <= %.1f); "
                "calibrations within %.3f %% (goal <= %.1f %%)\n",
                met, missed, worst, mivo::truth::kGoal_px, 100 * worstRelative, 100 * mivo::truth::kCalibrationGoal);
    benchmark::Shutdown();
    return missed == 0 ? 0 : 1;
}
