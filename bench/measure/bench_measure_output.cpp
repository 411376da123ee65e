// The cost of measuring, each against a baseline measured in the same run:
// - a mouse move on a live 1920 x 1080 surface (the rubber band over the
//   rulers and finished shapes, keyed for the overlay) against keying the
//   layer alone (OverlayLayer); goal <= 2.5;
// - replaying 500 shapes onto a fresh layer against drawing the same 500
//   shapes once on one layer with the painter; goal <= 2;
// - the measured 2592 x 1944 picture with 50 shapes, drawn and saved as
//   JPEG, against SaveJpgFile of that frame; goal <= 1.2.
// Prints each ratio with its goal after the timings, then where the measured
// save's time goes.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <span>
#include <vector>

#include "CameraPicture.h"
#include "MeasureRender.h"
#include "OverlayMix.h"
#include "PaintedTiles.h"
#include "PictureFiles.h"
#include "ScaleMath.h"

namespace {

using namespace mivo;

RulerScaleControl Scale() {
    RulerScaleControl s;
    SetSpans(s, 128, 72);
    s.HorizontalPosition = 1;
    s.VerticalPosition = 1;
    s.RulerColor = kRed;
    return s;
}

// Shapes of every style spread over a picture.
std::vector<dsRedoUndoList> Shapes(int count, const QSize& picture) {
    const int types[] = {kShapeLine,   kShapeCircle2, kShapeEllipse, kShapeSquare, kShapeRectangle,
                         kShapeAngle3, kShapeAngle4,  kShapeCircle3, kShapeFillet3};
    std::vector<dsRedoUndoList> shapes;
    for (int i = 0; i < count; ++i) {
        dsRedoUndoList s;
        s.ShapeType = types[i % 9];
        const double x = 40 + (i * 97) % (picture.width() - 300), y = 40 + (i * 61) % (picture.height() - 300);
        s.X1 = x, s.Y1 = y, s.X2 = x + 180, s.Y2 = y + 120;
        s.X3 = x, s.Y3 = y + 200, s.X4 = x + 90, s.Y4 = y + 30;
        shapes.push_back(s);
    }
    return shapes;
}

LayerView View(const QSize& picture) {
    LayerView v;
    v.picture = picture;
    v.scale = Scale();
    v.clientWidth = picture.width();
    return v;
}

// --- mouse move on a live 1920 x 1080 surface ---
const QSize kLive(1920, 1080);

void BM_OverlayLayerAlone(benchmark::State& state) {
    const QImage layer = NewLayer(kLive);
    for (auto _ : state) benchmark::DoNotOptimize(OverlayLayer(layer, 1.0));
}
BENCHMARK(BM_OverlayLayerAlone)->Unit(benchmark::kMillisecond);

void BM_RubberBandMove(benchmark::State& state) {
    QImage base = NewLayer(kLive);
    const auto finished = Shapes(20, kLive);
    DrawMeasurement(base, finished, View(kLive));
    dsRedoUndoList moving;
    moving.ShapeType = kShapeCircle2;
    moving.X1 = 500, moving.Y1 = 400, moving.X2 = 900, moving.Y2 = 700;
    QImage layers[2], shown;
    int turn = 0;
    for (int i = 0; auto _ : state) {
        moving.X2 = 900 + (i++ % 64) * 0.5;  // the mouse goes on
        QImage& layer = layers[turn ^= 1];   // as the component: two layers in turn
        RubberBand(layer, base, moving, View(kLive), 0);
        shown = OverlayLayer(layer, 1.0);
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_RubberBandMove)->Unit(benchmark::kMillisecond);

// --- replaying 500 shapes ---
// The shapes drawn straight onto one layer with the painter: the baseline.
void PaintOnce(QImage& layer, const std::vector<dsRedoUndoList>& shapes, const MmPerPixel& s) {
    for (const dsRedoUndoList& shape : shapes) {
        DrawData draw;
        MeasureInfo measure;
        draw.ShapeType = shape.ShapeType;
        draw.X1 = shape.X1, draw.Y1 = shape.Y1, draw.X2 = shape.X2, draw.Y2 = shape.Y2;
        draw.X3 = shape.X3, draw.Y3 = shape.Y3, draw.X4 = shape.X4, draw.Y4 = shape.Y4;
        DrawShape(layer, draw, measure, s, ShapePhase::Final);
        ShowDrawInfo(layer, draw, measure, s);
    }
}

void BM_PaintFiveHundredOnce(benchmark::State& state) {
    const auto shapes = Shapes(500, kLive);
    const MmPerPixel s = MmPerSurfacePixel(Scale(), kLive);
    for (auto _ : state) {
        QImage layer = NewLayer(kLive);
        PaintOnce(layer, shapes, s);
        benchmark::DoNotOptimize(layer);
    }
}
BENCHMARK(BM_PaintFiveHundredOnce)->Unit(benchmark::kMillisecond);

void BM_ReplayFiveHundred(benchmark::State& state) {
    const auto shapes = Shapes(500, kLive);
    for (auto _ : state) {
        QImage layer = NewLayer(kLive);
        DrawMeasurement(layer, shapes, View(kLive));
        benchmark::DoNotOptimize(layer);
    }
}
BENCHMARK(BM_ReplayFiveHundred)->Unit(benchmark::kMillisecond);

// --- saving a measured 5-megapixel picture ---
const QSize kFrame(2592, 1944);

QString TempJpg() {
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("bench.jpg"));
}

void BM_SaveJpgFrame(benchmark::State& state) {
    const QImage frame = bench::CameraPicture(kFrame.width(), kFrame.height());
    for (auto _ : state) benchmark::DoNotOptimize(SaveJpgFile(TempJpg(), frame, 90, nullptr));
}
BENCHMARK(BM_SaveJpgFrame)->Unit(benchmark::kMillisecond);

void BM_SaveMeasuredFrame(benchmark::State& state) {
    const QImage frame = bench::CameraPicture(kFrame.width(), kFrame.height());
    const auto shapes = Shapes(50, QSize(640, 480));
    LayerView view = View(QSize(640, 480));  // placed on the 640 x 480 preview
    view.saving = true;
    for (auto _ : state) {
        QImage picture = frame;
        DrawMeasuredPicture(picture, shapes, view);
        benchmark::DoNotOptimize(SaveJpgFile(TempJpg(), picture, 90, nullptr));
    }
}
BENCHMARK(BM_SaveMeasuredFrame)->Unit(benchmark::kMillisecond);

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Mean time of one call, over at least 0.5 s; cpuMs (when given) gets the
// process's CPU time per call, every thread counted.
double MeanMs(const std::function<void()>& work, double* cpuMs = nullptr) {
    using clock = std::chrono::steady_clock;
    int n = 0;
    const double cpuStart = ProcessCpuMs();
    const auto start = clock::now();
    while (clock::now() - start < std::chrono::milliseconds(500) || n < 3) {
        work();
        ++n;
    }
    if (cpuMs) *cpuMs = (ProcessCpuMs() - cpuStart) / n;
    return std::chrono::duration<double, std::milli>(clock::now() - start).count() / n;
}

// Where the measured save's time goes, each part timed alone in this run:
// the copy the caller's shared frame costs on the first write, the first
// pass finding the touched tiles, the tiled drawing on an unshared picture,
// and the whole-picture conversion it replaces (to 32 bits, draw, back).
void PrintSaveParts(const QImage& frame, std::span<const dsRedoUndoList> shapes, const LayerView& view) {
    double cpu = 0;
    std::printf("measured save's parts (wall ms / process CPU ms):\n");
    const double jpg = MeanMs([&] { SaveJpgFile(TempJpg(), frame, 90, nullptr); }, &cpu);
    std::printf("  SaveJpgFile of the frame           %6.2f / %6.2f\n", jpg, cpu);
    const double copy = MeanMs([&] {
        QImage picture = frame;
        benchmark::DoNotOptimize(picture.bits());
    }, &cpu);
    std::printf("  copy of the shared frame           %6.2f / %6.2f\n", copy, cpu);
    PaintedTiles counted(frame.size(), 32);
    DrawMeasurement(counted, shapes, view);
    const double pass = MeanMs([&] {
        PaintedTiles tiles(frame.size(), 32);
        DrawMeasurement(tiles, shapes, view);
    }, &cpu);
    std::printf("  first pass (%4d of %4d tiles)     %6.2f / %6.2f\n", counted.TouchedCount(),
                counted.Columns() * counted.Rows(), pass, cpu);
    QImage own = frame.copy();
    const double tiled = MeanMs([&] { DrawMeasuredTiles(own, shapes, view, 1.0); }, &cpu);
    std::printf("  tiled drawing, pass included       %6.2f / %6.2f\n", tiled, cpu);
    const double whole = MeanMs([&] {
        QImage canvas = frame.convertToFormat(QImage::Format_RGB32);
        DrawMeasurement(canvas, shapes, view);
        benchmark::DoNotOptimize(canvas.convertToFormat(QImage::Format_BGR888));
    }, &cpu);
    std::printf("  whole conversion, draw, back       %6.2f / %6.2f\n", whole, cpu);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);  // fonts for the labels
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The ratios, measured again side by side.
    QImage base = NewLayer(kLive);
    DrawMeasurement(base, Shapes(20, kLive), View(kLive));
    dsRedoUndoList moving;
    moving.ShapeType = kShapeCircle2;
    moving.X1 = 500, moving.Y1 = 400, moving.X2 = 900, moving.Y2 = 700;
    const double key = MeanMs([&] { benchmark::DoNotOptimize(OverlayLayer(base, 1.0)); });
    int step = 0;
    QImage layers[2], shown;
    int turn = 0;
    const double move = MeanMs([&] {
        moving.X2 = 900 + (step++ % 64) * 0.5;
        QImage& layer = layers[turn ^= 1];  // as the component: two layers in turn
        RubberBand(layer, base, moving, View(kLive), 0);
        shown = OverlayLayer(layer, 1.0);
        benchmark::DoNotOptimize(shown);
    });
    const auto five = Shapes(500, kLive);
    const MmPerPixel s = MmPerSurfacePixel(Scale(), kLive);
    const double once = MeanMs([&] {
        QImage layer = NewLayer(kLive);
        PaintOnce(layer, five, s);
    });
    const double replay = MeanMs([&] {
        QImage layer = NewLayer(kLive);
        DrawMeasurement(layer, five, View(kLive));
    });
    const QImage frame = bench::CameraPicture(kFrame.width(), kFrame.height());
    const auto fifty = Shapes(50, QSize(640, 480));
    LayerView view = View(QSize(640, 480));
    view.saving = true;
    const double jpg = MeanMs([&] { SaveJpgFile(TempJpg(), frame, 90, nullptr); });
    const double measured = MeanMs([&] {
        QImage picture = frame;
        DrawMeasuredPicture(picture, fifty, view);
        SaveJpgFile(TempJpg(), picture, 90, nullptr);
    });
    std::printf("rubber band move / OverlayLayer      %.2f ms / %.2f ms = %.2f (goal <= 2.5)\n", move, key, move / key);
    std::printf("replay 500 / paint 500 once          %.2f ms / %.2f ms = %.2f (goal <= 2)\n", replay, once,
                replay / once);
    std::printf("measured save / SaveJpgFile 5 MP     %.2f ms / %.2f ms = %.2f (goal <= 1.2)\n", measured, jpg,
                measured / jpg);
    PrintSaveParts(frame, fifty, view);
    return 0;
}
