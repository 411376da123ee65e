#pragma once
// Runs the event loop until the condition holds, or a generous limit passes,
// which only guards against a hang: tests check outcomes, not speed.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace mivo::test {

template <typename F>
bool WaitFor(F&& condition, int limit_ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > limit_ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace mivo::test
