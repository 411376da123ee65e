#pragma once
// camtray's widgets around the controller: the notification-area icon with
// its menu (built each time it opens), the zoom window and the property
// window. The program and the tests' demonstration build wire it to their
// settings, camera and channel.
#include "PropertyWindow.h"
#include "TrayController.h"
#include "ZoomWindow.h"

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

namespace camtray {

// The icon on the desktop's tray (StatusNotifierItem where a watcher runs,
// else XEmbed). Balloons become desktop notifications.
class SystemTrayView : public TrayView {
public:
    SystemTrayView();
    void ShowIcon(bool connected, const QString& toolTip, bool add) override;
    void ShowBalloon(const QString& title) override;
    void RemoveIcon() override;
    void ShowNotice(const QString& text) override;  // a desktop notification
    QSystemTrayIcon& Icon() { return icon_; }

private:
    QSystemTrayIcon icon_;
    QIcon connected_, disconnected_;
};

class TrayApp : public QObject {
    Q_OBJECT
public:
    TrayApp(SettingsSource& settings, CameraDevice& device, DriverProperties& properties, PeerChannel* peer, Lang lang);
    ~TrayApp() override;

    // `trayAvailable`: what QSystemTrayIcon::isSystemTrayAvailable() said
    // before anything of camtray was on the session bus (the question makes
    // and drops an icon of its own, which takes camtray's bus objects along).
    void Start(bool trayAvailable = true);
    TrayController& Controller() { return controller_; }
    QMenu& Menu() { return menu_; }
    ZoomWindow* Zoom() const { return zoom_; }
    PropertyWindow* Properties() const { return properties_; }

    void RebuildMenu();
    void OpenZoom();
    void OpenProperties();
    void CloseWindows();

signals:
    void Finished(int exitCode);

private:
    SystemTrayView view_;
    TrayController controller_;
    QMenu menu_;
    QPointer<ZoomWindow> zoom_;
    QPointer<PropertyWindow> properties_;
};

}  // namespace camtray
