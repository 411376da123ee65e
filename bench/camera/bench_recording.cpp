// Recording from the simulated camera through the camera component, ten
// seconds each: 1920 x 1080 at 30 frames per second with the MJPEG encoder,
// and 640 x 480 with no compressor (the camera's frames as delivered). For
// each: frames written per frame delivered (goal >= 0.98) and process CPU
// per delivered frame, with the live view alone at the same format as the
// baseline measured in the same run.
#include "CameraState.h"
#include "Compressors.h"
#include "CompressorDlg.h"
#include "SimulatedCamera.h"
#include "VideoCameraDS.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace mivo;

namespace {

constexpr int kSeconds = 10;

double ProcessCpu_s() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

void RunEvents(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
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
    TCompressorConfigDlg::QueuedAnswer() = [](TCompressorConfigDlg& dlg) { dlg.accept(); };
    QTemporaryDir dir;
    for (auto _ : state) {
        QWidget window;
        window.resize(1280, 800);
        auto* camera = new TVideoCameraDS(&window);
        camera->setGeometry(0, 0, 960, 540);
        window.show();
        camera->ReSerachDevice();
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
        RunEvents(kSeconds * 1000);
        const double cpu = ProcessCpu_s() - cpu0;
        const RecordingCounters c1 = camera->Engine().Recorded();
        // Live view alone: the display frames count as delivered.
        const double delivered =
            record ? double(c1.delivered - c0.delivered) : double(camera->Engine().Frames().Stored() - stored0);
        const double written = double(c1.written - c0.written);
        if (record) camera->VideoCaptureAviStop();
        camera->DeviceDisConnect();
        state.counters["delivered"] = delivered;
        if (record) {
            state.counters["written_per_delivered"] = delivered ? written / delivered : 0;
            state.counters["MB_per_s"] = QFileInfo(file).size() / 1e6 / (kSeconds + 0.5);
        }
        state.counters["cpu_ms_per_frame"] = delivered ? cpu * 1000 / delivered : 0;
    }
    TCompressorConfigDlg::QueuedAnswer() = nullptr;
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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    EnableSimulatedCamera();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
