#pragma once
// Talking to the emulated camera from a test: faults and button presses over
// its control socket, and controls read back by another process.
#include <QCoreApplication>
#include <QProcess>
#include <QString>

namespace mivo::test {

// Sends a fault or a button press to the emulated camera; its answer.
inline QString SendToCamera(const QString& what) {
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/mivo-uvc-emulator"),
            {QStringLiteral("--send"), what});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A control's value as another process (v4l2-ctl) reads it from the device.
inline QString ReadBack(const char* control) {
    QProcess p;
    p.start(QStringLiteral("v4l2-ctl"), {QStringLiteral("-d"), QStringLiteral("/dev/video0"), QStringLiteral("-C"),
                                        QString::fromLatin1(control)});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace mivo::test
