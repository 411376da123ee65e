// Live marks and the reference comparison over the live view: the simulated
// camera at 1920 x 1080, 30 frames per second, shown at 960 x 540 and at
// 1920 x 1080. Baseline: the same live view without an overlay, in the same
// run. Goals: shown per delivered >= 0.99 in every case; CPU per shown frame
// <= 1.10 x the baseline for the steady cases (four marks, the reference at
// opacity 0.5, a split layout). The moving cases (a mark size changing every
// frame, the split moving every frame over a 2592 x 1944 JPEG reference)
// print their CPU without a goal.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <map>
#include <string>

#include "CameraBench.h"
#include "PictureFiles.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"

using namespace mivo;
using bench::ProcessCpu_s;
using bench::RunEvents;
using bench::ThreadCpu_s;

namespace {

constexpr int kSeconds = 4;
constexpr double kShownGoal = 0.99;
constexpr double kCpuGoal = 1.10;

enum Case { kBaseline, kMarks, kReferenceHalf, kSplit, kMovingMark, kMovingSplit, kCaseCount };
const char* const kCaseNames[kCaseCount] = {
    "live view, no overlay (base)", "four marks", "reference at 0.5", "split left/right", "mark size every frame",
    "split moving, 2592x1944 JPEG"};
bool Steady(int c) {
    return c == kMarks || c == kReferenceHalf || c == kSplit;
}

struct Figures {
    double shown = 0;   // shown per delivered
    double cpu_ms = 0;  // per shown frame, whole process
    double ui_ms = 0;   // per shown frame, user-interface thread
};
std::map<std::pair<int, int>, Figures>& Results() {
    static std::map<std::pair<int, int>, Figures> results;  // by (width, case)
    return results;
}

VideoFormat FullHd() {
    return {"video/x-raw", "YUY2", 1920, 1080, 30, 1};
}

// The references: a 1920 x 1080 BMP for the steady cases, a 2592 x 1944 JPEG
// for the moving split. White parts are the knockout colour.
struct References {
    QTemporaryDir dir;
    QString bmp, jpg;
    References() {
        for (const auto& [size, name] :
             {std::pair{QSize(1920, 1080), "ref.bmp"}, std::pair{QSize(2592, 1944), "ref.jpg"}}) {
            QImage img(size, QImage::Format_BGR888);
            img.fill(Qt::white);
            QPainter p(&img);
            p.setBrush(Qt::blue);
            p.drawEllipse(QRect(QPoint(0, 0), size)
                              .adjusted(size.width() / 4, size.height() / 4, -size.width() / 4, -size.height() / 4));
            p.end();
            const QString path = dir.filePath(QLatin1String(name));
            if (QLatin1String(name).endsWith(QLatin1String(".bmp")))
                bmp = path, SaveBmpFile(path, img, nullptr);
            else
                jpg = path, SaveJpgFile(path, img, 90, nullptr);
        }
    }
};
References& Refs() {
    static References refs;
    return refs;
}

void DrawMarks(TVideoCameraDS* camera, int circle) {
    camera->VMRBitmap_Init();
    camera->VMRBitmap_Cross(12, 0);
    camera->VMRBitmap_Area(16, 0);
    camera->VMRBitmap_Rectangle(16, 0, 1);
    camera->VMRBitmap_Circle(circle, 0, 0);
}

// Sets up the case's overlay; moving cases get a change per frame period.
void Prepare(TVideoCameraDS* camera, int c, QTimer& mover) {
    switch (c) {
        case kMarks:
            DrawMarks(camera, 32);
            break;
        case kReferenceHalf:
            camera->VMRBitmap_Transparent(0.5f);
            camera->VMRBitmap_LoadAssignImage(Refs().bmp, 0);
            break;
        case kSplit:
            camera->VMRBitmap_LoadAssignImage(Refs().bmp, 0);
            camera->SideRatio = camera->ReferenceWidth / 2;
            camera->VMRBitmap_LoadAssignImage(Refs().bmp, 1);
            break;
        case kMovingMark: {
            QObject::connect(&mover, &QTimer::timeout, camera, [camera, size = 0]() mutable {
                size = (size + 2) % 300;
                DrawMarks(camera, size);
            });
            mover.start(33);
            break;
        }
        case kMovingSplit: {
            camera->VMRBitmap_LoadAssignImage(Refs().jpg, 0);
            QObject::connect(&mover, &QTimer::timeout, camera, [camera, step = 0]() mutable {
                step = (step + 8) % camera->ReferenceWidth;
                camera->SideRatio = step;
                camera->VMRBitmap_LoadAssignImage(Refs().jpg, 1);
            });
            mover.start(33);
            break;
        }
        default:
            break;
    }
}

// state.range(0): the case; range(1) x range(2): the size of the live view.
void BM_Overlay(benchmark::State& state) {
    const int c = int(state.range(0)), width = int(state.range(1)), height = int(state.range(2));
    for (auto _ : state) {
        QWidget window;
        window.resize(width, height);
        auto* camera = new TVideoCameraDS(&window);
        camera->setGeometry(0, 0, width, height);
        window.show();
        camera->SearchDevicesAgain();
        if (!camera->DeviceConnect() || !camera->ApplyVideoFormat(FullHd())) {
            state.SkipWithError("cannot connect the simulated camera");
            return;
        }
        QTimer mover;
        Prepare(camera, c, mover);
        RunEvents(500);
        FrameSlot& slot = camera->Engine().Frames();
        const std::uint64_t stored0 = slot.Stored();
        const std::uint64_t shown0 = camera->VideoWindow->FramesShown();
        const double cpu0 = ProcessCpu_s(), ui0 = ThreadCpu_s();
        RunEvents(kSeconds * 1000);
        const double cpu = ProcessCpu_s() - cpu0, ui = ThreadCpu_s() - ui0;
        mover.stop();
        const double delivered = double(slot.Stored() - stored0);
        const double shown = double(camera->VideoWindow->FramesShown() - shown0);
        camera->DeviceDisConnect();
        Figures f{delivered ? shown / delivered : 0, shown ? cpu * 1000 / shown : 0, shown ? ui * 1000 / shown : 0};
        Results()[{width, c}] = f;
        state.counters["shown_per_delivered"] = f.shown;
        state.counters["cpu_ms_per_frame"] = f.cpu_ms;
    }
}

void Cases(benchmark::internal::Benchmark* b) {
    for (const auto& [w, h] : {std::pair{960, 540}, std::pair{1920, 1080}})
        for (int c = 0; c < kCaseCount; ++c) b->Args({c, w, h});
}
BENCHMARK(BM_Overlay)
    ->ArgNames({"case", "width", "height"})
    ->Apply(Cases)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void PrintTable() {
    auto& r = Results();
    std::printf("\nOverlays over the live view, simulated camera 1920 x 1080 YUY2 at 30 fps, %d s each\n", kSeconds);
    std::printf("%-48s %7s %9s %9s %8s %7s %6s\n", "", "shown", "cpu ms", "ui ms", "x base", "goal", "");
    for (int width : {960, 1920}) {
        if (!r.count({width, kBaseline})) continue;  // a filter left the baseline out
        const Figures base = r[{width, kBaseline}];
        for (int c = 0; c < kCaseCount; ++c) {
            if (!r.count({width, c})) continue;
            const Figures f = r[{width, c}];
            const double ratio = base.cpu_ms > 0 ? f.cpu_ms / base.cpu_ms : 0;
            const std::string name = std::to_string(width) + ": " + kCaseNames[c];
            const bool shownMet = f.shown >= kShownGoal;
            const char* verdict = c == kBaseline ? "-"
                                  : Steady(c)    ? (shownMet && ratio <= kCpuGoal ? "met" : "MISSED")
                                                 : (shownMet ? "met" : "MISSED");
            std::printf("%-48s %7.3f %9.3f %9.3f %8.3f %7s %6s\n", name.c_str(), f.shown, f.cpu_ms, f.ui_ms, ratio,
                        Steady(c) ? "1.10" : "-", verdict);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithSimulatedCamera(argc, argv, PrintTable);
}
