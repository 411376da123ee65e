// Recording from the simulated camera through the camera component, ten
// seconds each: 1920 x 1080 at 30 frames per second with the MJPEG encoder,
// and 640 x 480 with no compressor (the camera's frames as delivered). For
// each: frames written per frame expected (goal >= 0.98) and process CPU
// per delivered frame, with the live view alone at the same format as the
// baseline measured in the same run. Expected frames come from the elapsed
// time and the frame rate: when the capture queue is full the source is
// held, and the frames it never produced are not counted as delivered, so
// written per delivered alone would hide a recording that cannot keep up.
#include "CameraBench.h"
#include "Compressors.h"
#include "CompressorDlg.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>


using namespace mivo;
using bench::ProcessCpu_s;
using bench::RunEvents;

namespace {

constexpr int kSeconds = 10;
constexpr double kWrittenGoal = 0.98;

struct Figures {
    double delivered = 0;
    double written = 0;  // per expected frame (elapsed time x rate)
    double writtenPerDelivered = 0;
    double cpu_ms = 0;   // per delivered frame
    double mb_per_s = 0;
};
// By format ("1920 x 1080 MJPEG"), then live view alone (0) or recording (1).
std::map<std::string, std::map<int, Figures>>& Results() {
    static std::map<std::string, std::map<int, Figures>> results;
    return results;
}

int CompressorNumber(const QString& factory) {
    const QList<VideoCompressor> all = VideoCompressors();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].factoryName == factory) return i + 1;
    return -1;
}

// state.range(0): frame width (1920 or 640); range(1): 1 records with
// jpegenc, 0 with no compressor; range(2): 1 records, 0 live view only.
void BM_Recording(benchmark::State& state) {
    const int width = int(state.range(0));
    const VideoFormat format{"video/x-raw", "YUY2", width, width == 1920 ? 1080 : 480, 30, 1};
    const bool encode = state.range(1) != 0;
    const bool record = state.range(2) != 0;
    QTemporaryDir dir;
    for (auto _ : state) {
        QWidget window;
        window.resize(1280, 800);
        auto* camera = new TVideoCameraDS(&window);
        camera->Answers.CompressorConfig = [](TCompressorConfigDlg& dlg) { dlg.accept(); };
        camera->setGeometry(0, 0, 960, 540);
        window.show();
        camera->SearchDevicesAgain();
        if (!camera->DeviceConnect() || !camera->ApplyVideoFormat(format)) {
            state.SkipWithError("cannot connect the simulated camera");
            return;
        }
        camera->SetCompressorIndex(encode ? CompressorNumber(QStringLiteral("jpegenc")) : 0);
        const QString file = dir.filePath(QStringLiteral("bench.avi"));
        if (record && !camera->VideoCaptureAvi(file)) {
            state.SkipWithError("cannot record");
            return;
        }
        RunEvents(500);
        const RecordingCounters c0 = camera->Engine().Recorded();
        const std::uint64_t stored0 = camera->Engine().Frames().Stored();
        const double cpu0 = ProcessCpu_s();
        QElapsedTimer elapsed;
        elapsed.start();
        RunEvents(kSeconds * 1000);
        const double cpu = ProcessCpu_s() - cpu0;
        const double expected = elapsed.elapsed() / 1000.0 * format.fps_num / format.fps_den;
        const RecordingCounters c1 = camera->Engine().Recorded();
        // Live view alone: the display frames count as delivered.
        const double delivered =
            record ? double(c1.delivered - c0.delivered) : double(camera->Engine().Frames().Stored() - stored0);
        const double written = double(c1.written - c0.written);
        if (record) camera->VideoCaptureAviStop();
        camera->DeviceDisConnect();
        Figures f;
        f.delivered = delivered;
        f.cpu_ms = delivered ? cpu * 1000 / delivered : 0;
        state.counters["delivered"] = delivered;
        if (record) {
            f.written = expected > 0 ? written / expected : 0;
            f.writtenPerDelivered = delivered ? written / delivered : 0;
            f.mb_per_s = QFileInfo(file).size() / 1e6 / (kSeconds + 0.5);
            state.counters["written_per_expected"] = f.written;
            state.counters["written_per_delivered"] = f.writtenPerDelivered;
            state.counters["MB_per_s"] = f.mb_per_s;
        }
        state.counters["cpu_ms_per_frame"] = f.cpu_ms;
        Results()[std::to_string(width) + " x " + std::to_string(format.height) +
                  (encode ? " MJPEG" : " as delivered")][record ? 1 : 0] = f;
    }
}

BENCHMARK(BM_Recording)
    ->ArgNames({"width", "jpegenc", "record"})
    ->Args({1920, 1, 0})
    ->Args({1920, 1, 1})
    ->Args({640, 0, 0})
    ->Args({640, 0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void PrintTable() {
    std::printf("\nRecording from the simulated camera, YUY2 at 30 frames per second, %d s each\n", kSeconds);
    std::printf("%-48s %9s %8s %8s %8s %8s %7s %6s\n", "", "cpu ms", "x base", "MB/s", "wr/exp", "wr/deliv", "goal",
                "");
    for (const auto& [format, runs] : Results()) {
        if (!runs.count(0) || !runs.count(1)) continue;  // a filter left one out
        const Figures& live = runs.at(0);
        const Figures& rec = runs.at(1);
        std::printf("%-48s %9.3f %8.3f %8s %8s %8s %7s %6s\n", ("live view alone, " + format + " (base)").c_str(),
                    live.cpu_ms, 1.0, "-", "-", "-", "-", "-");
        std::printf("%-48s %9.3f %8.3f %8.2f %8.3f %8.3f %7.2f %6s\n", ("recording " + format).c_str(), rec.cpu_ms,
                    live.cpu_ms > 0 ? rec.cpu_ms / live.cpu_ms : 0, rec.mb_per_s, rec.written,
                    rec.writtenPerDelivered, kWrittenGoal, rec.written >= kWrittenGoal ? "met" : "MISSED");
    }
}

}  // namespace

int main(int argc, char** argv) { return bench::RunWithSimulatedCamera(argc, argv, PrintTable); }
