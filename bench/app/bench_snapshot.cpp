// Snapshot to JPEG file: a 2592 x 1944 camera frame saved by SaveJpgFile at
// quality 90, measured in one run against TurboJPEG compressing the same
// pixels at the same quality and subsampling into memory (its own handle and
// buffer kept from one call to the next, as fast as the library goes):
//   SaveJpgFile / tjCompress2   goal <= 1.15
// The difference is what saving adds: the temporary file, the write and the
// rename into place (a new file is pushed to the disk in the background). The
// CPU time of each is printed too, so the encoder's own overhead shows apart
// from any wait for the disk.
#include "CameraPicture.h"
#include "PictureFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <map>
#include <string>

using namespace mivo;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 2592;
constexpr int kHeight = 1944;
constexpr int kQuality = 90;
constexpr double kGoal = 1.15;

std::map<std::string, double>& Results() {
    static std::map<std::string, double> results;
    return results;
}

const QImage& Frame() {
    static const QImage frame = bench::CameraPicture(kWidth, kHeight);
    return frame;
}

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// CPU time of this thread: the wall time less any wait for the disk.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::int64_t g_baselineBytes = 0;
std::int64_t g_fileBytes = 0;

// The baseline: TurboJPEG alone, 4:2:0 at quality 90, into a buffer it keeps.
void BM_TurboJpegCompress(benchmark::State& state) {
    const QImage& frame = Frame();
    tjhandle handle = tjInitCompress();
    unsigned long capacity = tjBufSize(kWidth, kHeight, TJSAMP_420);
    unsigned char* buffer = tjAlloc(static_cast<int>(capacity));
    double total = 0;
    const double cpu0 = ThreadCpuSeconds();
    for (auto _ : state) {
        unsigned long size = capacity;
        const auto start = Clock::now();
        const int rc = tjCompress2(handle, frame.constBits(), kWidth, static_cast<int>(frame.bytesPerLine()), kHeight,
                                   TJPF_BGR, &buffer, &size, TJSAMP_420, kQuality, TJFLAG_NOREALLOC);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (rc != 0) state.SkipWithError(tjGetErrorStr2(handle));
        benchmark::DoNotOptimize(buffer[0]);
        g_baselineBytes = static_cast<std::int64_t>(size);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Results()["turbojpeg_cpu"] = (ThreadCpuSeconds() - cpu0) / static_cast<double>(state.iterations());
    tjFree(buffer);
    tjDestroy(handle);
    Results()["turbojpeg"] = total / static_cast<double>(state.iterations());
}

// The snapshot as the program saves it: one new file after another in the
// folder, named as automatic snapshots taken within one second are.
void BM_SaveJpgFile(benchmark::State& state) {
    const QImage& frame = Frame();
    QString path;
    QString error;
    double total = 0;
    int taken = 0;
    const double cpu0 = ThreadCpuSeconds();
    for (auto _ : state) {
        path = Folder().filePath(++taken == 1 ? QStringLiteral("Jpg_20240101120000.jpg")
                                              : QStringLiteral("Jpg_20240101120000_%1.jpg").arg(taken));
        const auto start = Clock::now();
        const bool ok = SaveJpgFile(path, frame, kQuality, &error);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok) state.SkipWithError(error.toUtf8().constData());
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Results()["save_cpu"] = (ThreadCpuSeconds() - cpu0) / static_cast<double>(state.iterations());
    g_fileBytes = QFileInfo(path).size();
    Results()["save"] = total / static_cast<double>(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!Folder().isValid()) return 1;
    Frame();

    benchmark::RegisterBenchmark("TurboJpegCompress", BM_TurboJpegCompress)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SaveJpgFile", BM_SaveJpgFile)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    auto& r = Results();
    if (!r.count("turbojpeg") || !r.count("save")) return 0;  // a filter left one out
    const double base = r["turbojpeg"];
    const double save = r["save"];
    const double ratio = save / base;
    std::printf("\nSnapshot of a %d x %d BGR frame to JPEG, quality %d, 4:2:0 (%.2f MB file; TurboJPEG alone %.2f MB)\n",
                kWidth, kHeight, kQuality, g_fileBytes / 1e6, g_baselineBytes / 1e6);
    // The CPU columns leave out any wait for the disk.
    const double baseCpu = r["turbojpeg_cpu"], saveCpu = r["save_cpu"];
    std::printf("%-34s %9s %9s %9s %9s %6s\n", "", "cpu ms", "x base", "ms", "x base", "goal");
    std::printf("%-34s %9.2f %9.3f %9.2f %9.3f %6s\n", "tjCompress2 into memory (base)", baseCpu * 1e3, 1.0,
                base * 1e3, 1.0, "-");
    std::printf("%-34s %9.2f %9.3f %9.2f %9.3f %6s\n", "SaveJpgFile to a file", saveCpu * 1e3, saveCpu / baseCpu,
                save * 1e3, ratio, ratio <= kGoal ? "met" : "MISSED");
    return 0;
}
