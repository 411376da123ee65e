// camtray: shows the microscope camera's state in the desktop's tray and
// offers its effects, zoom and controls. One instance at a time: a second
// start finds the bus name taken and ends silently.
#include "CameraDevice.h"
#include "TrayApp.h"
#include "TrayBus.h"
#include "TrayCommandLine.h"
#include "TraySettings.h"
#include "V4l2Properties.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <cstdio>

int main(int argc, char** argv) {
    // Before the application object, which needs a display.
    if (const auto code = camtray::AnswerTerminalOptions(argc, argv)) return *code;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("camtray"));
    QApplication::setQuitOnLastWindowClosed(false);  // the zoom window is not the program

    const bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();  // before the bus is used
    camtray::TrayBus bus;
    if (bus.Connected() && !bus.Claim()) return 0;
    if (!bus.Connected())
        std::fprintf(stderr, "camtray: no session bus; running without the message channel\n");

    camtray::IniFileSettings settings;
    camtray::SysfsCameraDevice device;
    camtray::V4l2Properties properties;
    camtray::TrayApp tray(settings, device, properties, bus.Connected() ? &bus : nullptr,
                          camtray::LangOf(QLocale::system()));
    QObject::connect(&tray, &camtray::TrayApp::Finished, &app, &QApplication::exit, Qt::QueuedConnection);
    tray.Start(trayAvailable);
    return app.exec();
}
