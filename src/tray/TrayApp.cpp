/*
 * Puts the controller on screen. SystemTrayView turns the controller's icon, balloon and notice
 * calls into a QSystemTrayIcon and desktop notices. TrayApp builds the context menu from the
 * controller's MenuModel each time the menu opens, and chosen entries go back to the controller as
 * commands. The controller's signals open, close or end the zoom and property windows, which
 * TrayApp creates on first use and holds in QPointers. Start must come after construction: it runs
 * the first tick, builds the menu once and ends camtray when there is no notification area.
 */
#include "TrayApp.h"

#include "PropertyWindow.h"
#include "TrayIcons.h"
#include "TrayNotices.h"
#include "ZoomWindow.h"

#include <QActionGroup>
#include <QCursor>

namespace camtray {

SystemTrayView::SystemTrayView() : connected_(TrayIcon(true)), disconnected_(TrayIcon(false)) {}

void SystemTrayView::ShowIcon(bool connected, const QString& toolTip, bool add) {
    icon_.setIcon(connected ? connected_ : disconnected_);
    icon_.setToolTip(toolTip);
    // show() runs only for a new icon or a hidden one, not on every tick that only changes the
    // picture or the tool tip.
    if (add || !icon_.isVisible()) icon_.show();
}

void SystemTrayView::ShowBalloon(const QString& title) {
    icon_.showMessage(title, QStringLiteral(" "), QSystemTrayIcon::Information, kBalloonTimeout_ms);
}

void SystemTrayView::RemoveIcon() { icon_.hide(); }

void SystemTrayView::ShowNotice(const QString& text) { ShowDesktopNotice(text); }

namespace {

// An entry without groups becomes an action, and an entry with groups becomes a submenu. The
// submenu puts a separator between groups and adds each item through this same function, so
// submenus can nest.
void AddEntry(QMenu& menu, const MenuEntry& e, TrayController& controller) {
    if (e.Groups.empty()) {
        QAction* a = menu.addAction(e.Text);
        a->setEnabled(e.Enabled);
        // An entry that is not checked is not checkable either, so it shows no check box at all.
        a->setCheckable(e.Checked);
        a->setChecked(e.Checked);
        a->setData(e.Command);
        const int command = e.Command;
        // The command number is copied into the lambda. Using the controller as the connection's
        // context drops the connection if the controller goes first.
        QObject::connect(a, &QAction::triggered, &controller, [&controller, command] { controller.Command(command); });
        return;
    }
    QMenu* sub = menu.addMenu(e.Text);
    sub->setEnabled(e.Enabled);
    for (size_t g = 0; g < e.Groups.size(); ++g) {
        if (g > 0) sub->addSeparator();
        for (const MenuEntry& item : e.Groups[g]) AddEntry(*sub, item, controller);
    }
}

}  // namespace

TrayApp::TrayApp(SettingsSource& settings, CameraDevice& device, DriverProperties& properties, PeerChannel* peer,
                 Lang lang)
    : controller_(settings, device, properties, view_, peer, lang) {
    // Built when it opens: hosts of the tray ask for the menu over the bus.
    connect(&menu_, &QMenu::aboutToShow, this, &TrayApp::RebuildMenu);
    view_.Icon().setContextMenu(&menu_);
    connect(&view_.Icon(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        // A double click opens the same menu at the mouse pointer; other activation reasons are
        // not handled here.
        if (why == QSystemTrayIcon::DoubleClick) menu_.popup(QCursor::pos());
    });
    connect(&controller_, &TrayController::QuitRequested, this, [this] {
        // The windows close before Finished is emitted. The controller set the exit code before it
        // asked to quit.
        CloseWindows();
        emit Finished(controller_.ExitCode());
    });
    connect(&controller_, &TrayController::CloseWindowsRequested, this, &TrayApp::CloseWindows);
    connect(&controller_, &TrayController::CloseZoomRequested, this, [this] {
        if (zoom_) zoom_->close();
    });
    connect(&controller_, &TrayController::ZoomRequested, this, &TrayApp::OpenZoom);
    connect(&controller_, &TrayController::PropertyWindowRequested, this, &TrayApp::OpenProperties);
}

TrayApp::~TrayApp() {
    // A QPointer reads null once its window has been destroyed elsewhere, and deleting null does
    // nothing.
    delete zoom_;
    delete properties_;
}

void TrayApp::Start(bool trayAvailable) {
    controller_.Start();
    RebuildMenu();  // for hosts that ask before they announce the menu opening
    // Without a notification area nothing of camtray could be seen or
    // reached (Qt chooses the kind of icon once): say so and end.
    if (!controller_.Ended() && !trayAvailable) {
        view_.ShowNotice(Tr(controller_.Language(), Text::NoTrayHost));
        controller_.EndWithFailure();
    }
}

void TrayApp::RebuildMenu() {
    // Submenus belong to the menu as children, not as actions: clear() leaves them.
    for (QMenu* sub : menu_.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) sub->deleteLater();
    menu_.clear();
    const MenuModel model = controller_.Menu();
    for (size_t i = 0; i < model.Entries.size(); ++i) {
        // Entries of the model are separated from each other in the same way as groups inside a
        // submenu.
        if (i > 0) menu_.addSeparator();
        AddEntry(menu_, model.Entries[i], controller_);
    }
}

void TrayApp::OpenZoom() {
    if (!zoom_) zoom_ = new ZoomWindow(controller_);
    zoom_->show();
    zoom_->raise();
}

void TrayApp::OpenProperties() {
    // While a property window exists, a further request does nothing: the window is neither shown
    // nor raised.
    if (properties_) return;  // one at a time
    properties_ = new PropertyWindow(controller_.Properties(), controller_.CameraName(), controller_.Language());
    properties_->move(30, 30);
    properties_->show();
}

void TrayApp::CloseWindows() {
    if (zoom_) zoom_->close();
    if (properties_) properties_->close();
}

}  // namespace camtray
