#pragma once
// camtray's behaviour without widgets: the 500 ms tick, the menu and its
// commands, the zoom window's operations. It talks to the settings, the
// camera and the driver through their interfaces, shows its state through a
// TrayView and tells the announced peer about property changes.
// Runs on the user-interface thread only.
#include "CameraDevice.h"
#include "DriverProperties.h"
#include "TrayRules.h"
#include "TraySettings.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <array>

namespace camtray {

// The notification-area icon, seen from the controller.
class TrayView {
public:
    virtual ~TrayView() = default;
    // `add`: the icon is new (first tick); otherwise it changes.
    virtual void ShowIcon(bool connected, const QString& toolTip, bool add) = 0;
    virtual void ShowBalloon(const QString& title) = 0;
    virtual void RemoveIcon() = 0;
    // Tells the user what keeps camtray from working, where a desktop user
    // sees it even without the icon.
    virtual void ShowNotice(const QString& text) = 0;
};

// The program that announced itself, if any.
class PeerChannel {
public:
    virtual ~PeerChannel() = default;
    virtual void PageUpdate(int code) = 0;
};

// What the zoom window shows.
struct ZoomView {
    bool Checked = false;       // "Enable Zoom"
    bool CheckEnabled = true;
    bool SliderEnabled = false;
    int Position = 86;          // track bar, 0 at "Zoom In"
    std::array<bool, 4> ArrowEnabled{};  // by Arrow
};

class TrayController : public QObject {
    Q_OBJECT
public:
    TrayController(SettingsSource& settings, CameraDevice& device, DriverProperties& properties, TrayView& view,
                   PeerChannel* peer, Lang lang, QObject* parent = nullptr);

    void Start();  // the first tick now, then every 500 ms
    void EndWithFailure();  // ends as when settings are missing, status 1
    void Tick();
    Lang Language() const { return lang_; }
    QString CameraName() const { return settings_.DriverDesc; }
    bool Capturing() const { return capturing_; }
    // The program's exit status once it has ended: 1 when it could not start
    // for want of settings, else 0.
    int ExitCode() const { return exitCode_; }
    bool Ended() const { return ended_; }

    // Reads in a row without a readable display selection after which
    // camtray ends. An editor that rewrites the file leaves it empty for a
    // moment: one such read keeps the settings read last.
    static constexpr int kBadReadsToEnd = 2;
    DriverProperties& Properties() { return properties_; }

    MenuModel Menu();
    void Command(int command);

    // The zoom window
    void ZoomOpened();
    void ZoomClosed();
    ZoomView ReadZoom();
    void EnableZoom(bool on);
    void MoveZoom(int position);
    void Pan(Arrow arrow);

    static constexpr int kPanStep = 1;  // one step of the camera's own size

signals:
    void QuitRequested();
    void CloseWindowsRequested();
    void CloseZoomRequested();
    void ZoomRequested();
    void PropertyWindowRequested();

private:
    void Quit();
    void Report(const QStringList& problems);
    void Notify(int code);

    SettingsSource& source_;
    CameraDevice& device_;
    DriverProperties& properties_;
    TrayView& view_;
    PeerChannel* peer_;
    Lang lang_;
    QTimer timer_;
    TickMemory memory_;
    CameraSettings settings_;
    bool capturing_ = false;
    bool ended_ = false;
    bool hadSettings_ = false;  // a read with a readable display selection was seen
    int badReads_ = 0;          // reads in a row without one, since then
    int exitCode_ = 0;
    QStringList lastProblems_;
};

}  // namespace camtray
