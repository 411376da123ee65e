// camtray with the in-memory camera, for the tests on a private bus and for
// screenshots: the real tray, menu, windows and channel, with a small test
// object on the bus (com.corvanta.Mivo.CamTrayTest at /Test) that changes the
// fake camera, presses the zoom window's arrows and saves pictures.
#include "FakeCamera.h"
#include "TrayApp.h"
#include "TrayBus.h"
#include "TraySettings.h"

#include <QApplication>
#include <QDBusConnection>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QToolButton>

namespace {

class TestControl : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.corvanta.Mivo.CamTrayTest")
public:
    TestControl(camtray::FakeCamera& camera, camtray::TrayApp& app) : camera_(camera), app_(app) {}

public slots:
    Q_SCRIPTABLE void SetCapturing(bool on) { camera_.Capturing = on; }
    Q_SCRIPTABLE void SetPresent(bool on) { camera_.Present = on; }
    // Presses and releases an arrow of the zoom window (opened if needed).
    Q_SCRIPTABLE void PressArrow(int arrow) {
        app_.OpenZoom();
        app_.Zoom()->ArrowButton(camtray::Arrow(arrow))->click();
    }
    // Saves the menu as it opens and the zoom window into `folder`.
    Q_SCRIPTABLE bool Grab(const QString& folder) {
        app_.Controller().Tick();
        app_.Menu().popup(QPoint(40, 40));
        QMenu* effects = nullptr;
        for (QAction* a : app_.Menu().actions())
            if (a->menu() && a->menu()->isEnabled() && !effects) effects = a->menu();
        bool ok = app_.Menu().grab().save(folder + QStringLiteral("/menu.png"));
        if (effects) {
            effects->popup(app_.Menu().geometry().topRight());
            ok = effects->grab().save(folder + QStringLiteral("/menu_effects.png")) && ok;
            effects->hide();
        }
        app_.Menu().hide();
        app_.OpenZoom();
        app_.Zoom()->Refresh();
        ok = app_.Zoom()->grab().save(folder + QStringLiteral("/zoom.png")) && ok;
        app_.OpenProperties();
        if (app_.Properties()) ok = app_.Properties()->grab().save(folder + QStringLiteral("/properties.png")) && ok;
        return ok;
    }

private:
    camtray::FakeCamera& camera_;
    camtray::TrayApp& app_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const bool trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();  // before the bus is used
    camtray::TrayBus bus;
    if (!bus.Claim()) return 0;

    camtray::FakeCamera camera;
    camera.Capturing = qEnvironmentVariableIntValue("FAKE_CAMERA_CAPTURING") != 0;
    camtray::IniFileSettings settings;
    camtray::TrayApp tray(settings, camera, camera, &bus, camtray::LangOf(QLocale::system()));
    QObject::connect(&tray, &camtray::TrayApp::Finished, &app, &QApplication::exit, Qt::QueuedConnection);

    TestControl control(camera, tray);
    QDBusConnection::sessionBus().registerObject(QStringLiteral("/Test"), &control,
                                                 QDBusConnection::ExportScriptableSlots);
    QDBusConnection::sessionBus().registerService(QStringLiteral("com.corvanta.Mivo.CamTrayTest"));
    tray.Start(trayAvailable);
    return app.exec();
}

#include "FakeCamtrayMain.moc"
