#pragma once
// What the camera benchmarks share: CPU clocks and the event loop.
#include <QEventLoop>
#include <QTimer>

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

}  // namespace mivo::bench
