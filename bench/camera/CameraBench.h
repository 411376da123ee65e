#pragma once
// What the camera benchmarks share: CPU clocks, the event loop, and a main
// that runs them with the simulated camera.
#include "SimulatedCamera.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>

namespace mivo::bench {

inline double CpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}
// Every thread of the process: GStreamer's streaming threads and ours.
inline double ProcessCpu_s() { return CpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }
// The calling thread only: in these benchmarks, the user-interface thread.
inline double ThreadCpu_s() { return CpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

// Runs the event loop for `ms` milliseconds, sleeping while there is nothing
// to do, as the program's own loop does.
inline void RunEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The body of main: a widget application (offscreen unless a platform is
// chosen), the simulated camera, the benchmarks, then the benchmark's table.
inline int RunWithSimulatedCamera(int argc, char** argv, void (*printTable)()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    EnableSimulatedCamera();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    return 0;
}

}  // namespace mivo::bench
