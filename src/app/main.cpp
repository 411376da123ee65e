// Process entry: the splash for two seconds, then the windows, then the loop.
#include "About.h"
#include "AppWindows.h"
#include "Centring.h"
#include "MainForm.h"
#include "Pictures.h"
#include "SimulatedCamera.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QThread>

#include <cstring>

namespace {
void ShowSplash() {
    mivo::TLogoForm logo;
    if (QScreen* screen = QGuiApplication::primaryScreen()) logo.move(mivo::CentredIn(screen->geometry(), logo.size()));
    logo.show();
    logo.repaint();
    QCoreApplication::processEvents();
    QThread::msleep(2000);
}
}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Several resources are opened relative to the program's folder.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    // With no camera attached, a simulated microscope camera can stand in.
    if (QCoreApplication::arguments().contains(QStringLiteral("--simulated-camera"))) mivo::EnableSimulatedCamera();
    try {
        ShowSplash();
        QApplication::setApplicationDisplayName(QString());
        mivo::CreateAppWindows();
        mivo::MainForm->show();
        const int code = QApplication::exec();
        mivo::DestroyAppWindows();
        return code;
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Mivo"), QString::fromUtf8(e.what()));
        return 1;
    }
}
