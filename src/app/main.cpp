// Process entry: the splash for two seconds, then the windows, then the loop.
#include "About.h"
#include "AppLanguage.h"
#include "AppWindows.h"
#include "Centring.h"
#include "CommandLine.h"
#include "FrameStatistics.h"
#include "MainForm.h"
#include "PlatformChoice.h"
#include "Pictures.h"
#include "QuitSignals.h"
#include "ScriptedCapture.h"
#include "SimulatedCamera.h"
#include "SingleInstance.h"
#include "UserFolders.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <cstring>
#include <memory>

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
    mivo::CatchQuitSignals();
    mivo::CaptureOptions captures;
    if (const auto code = mivo::AnswerTerminalOptions(argc, argv, &captures)) return *code;
    // Window places need a platform that keeps them (see PlatformChoice.h).
    if (const QByteArray platform = mivo::ChooseQtPlatform(mivo::ReadSessionEnvironment()); !platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    // The interface language, owned by the application; the windows reach it
    // through it.
    new mivo::AppLanguage(&app);
    // Ties the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(MIVO_APP_ID));
    // One copy per profile: a second start brings the first to the front.
    mivo::SingleInstance instance(mivo::MakeUserFolders(mivo::ProfileFolder()).UserDataFolder);
    QString running;
    if (const auto claimed = instance.Claim(&running); claimed != mivo::SingleInstance::Claimed::First) {
        if (claimed == mivo::SingleInstance::Claimed::Unreached)
            QMessageBox::information(nullptr, QStringLiteral("Mivo"), running);
        return 0;
    }
    // With no camera attached, a simulated microscope camera can stand in.
    if (QCoreApplication::arguments().contains(QStringLiteral("--simulated-camera"))) mivo::EnableSimulatedCamera();
    try {
        ShowSplash();
        QApplication::setApplicationDisplayName(QString());
        // The main window, owned here; it owns its dialogs.
        std::unique_ptr<mivo::TMainForm> window = mivo::CreateAppWindows();
        mivo::TMainForm* form = window.get();
        form->show();
        if (QCoreApplication::arguments().contains(QStringLiteral("--frame-statistics")))
            mivo::StartFrameStatistics(form, form->VideoCameraDS1);
        QObject::connect(&instance, &mivo::SingleInstance::RaiseRequested, form, [form] {
            form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
            form->raise();
            form->activateWindow();
        });
        // Asked to end by the system: no questions; an unsaved picture is
        // kept for the next start (a second signal ends at once).
        mivo::OnQuitSignal(form, [form] { form->QuitOnSignal(); });
        QTimer::singleShot(0, form, [form] { form->RecoverAtStart(); });
        // Captures asked for on the command line, once the window is up.
        mivo::ScriptedCapture script(form, captures);
        QTimer::singleShot(0, &script, [&script] { script.Begin(); });
        const int code = QApplication::exec();
        window.reset();
        return script.ExitCode() ? script.ExitCode() : code;
    } catch (const std::exception& e) {
        // A signal still ends the program while the error is shown.
        mivo::OnQuitSignal(&app, [] { QCoreApplication::exit(1); });
        QMessageBox::critical(nullptr, QStringLiteral("Mivo"), QString::fromUtf8(e.what()));
        return 1;
    }
}
