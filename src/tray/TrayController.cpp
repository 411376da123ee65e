/*
 * Runs camtray's logic without widgets. Each tick reads the settings, looks up the camera and
 * points the driver properties at its node. It then passes these facts to the tick rules, whose
 * result either updates the view or ends the program. Menu gathers driver properties into
 * MenuFacts for BuildMenu. Command, the zoom operations and Pan write properties back and, where
 * the camera changed, tell the peer through Notify. Quit is where every end goes through: it stops
 * the timer, removes the icon and emits QuitRequested, after which Tick does nothing.
 */
#include "TrayController.h"

#include <cstdio>

namespace camtray {

TrayController::TrayController(SettingsSource& settings, CameraDevice& device, DriverProperties& properties,
                               TrayView& view, PeerChannel* peer, Lang lang, QObject* parent)
    : QObject(parent), source_(settings), device_(device), properties_(properties), view_(view), peer_(peer),
      lang_(lang) {
    timer_.setInterval(kTick_ms);
    connect(&timer_, &QTimer::timeout, this, &TrayController::Tick);
}

void TrayController::Start() {
    // The first tick runs at once. The timer starts only if that tick did not already end camtray,
    // so a failed start never ticks again.
    Tick();
    if (!ended_) timer_.start();
}

// Problems of the settings file go to stderr when they change, not twice a second.
void TrayController::Report(const QStringList& problems) {
    // An unchanged list prints nothing. An empty list is stored too, so problems that come back
    // later are printed again.
    if (problems == lastProblems_) return;
    lastProblems_ = problems;
    for (const QString& p : problems) std::fprintf(stderr, "camtray: %s\n", qPrintable(p));
}

void TrayController::Tick() {
    if (ended_) return;
    IniData data = source_.Read();
    const CameraSettings read = ReadCameraSettings(data);
    Report(data.Problems());
    if (read.DisplaySelection) {
        hadSettings_ = true;
        badReads_ = 0;
        settings_ = read;
    } else if (!hadSettings_ || ++badReads_ >= kBadReadsToEnd) {
        settings_ = read;  // the file stays bad (or never was good): the tick ends camtray
    }

    // Without an instance index the camera is not looked up and counts as a default DeviceState.
    // The properties get an empty node whenever no device is present.
    const DeviceState device = settings_.InstanceIndex ? device_.Find(settings_.DriverDesc) : DeviceState{};
    properties_.SetNode(device.Present ? device.Node : QString());
    TickFacts facts;
    facts.InstanceIndexRead = settings_.InstanceIndex.has_value();
    facts.DevicePresent = device.Present;
    facts.Capturing = device.Capturing;
    facts.DisplaySelection = settings_.DisplaySelection;
    facts.CameraName = settings_.DriverDesc;

    const TickResult r = camtray::Tick(facts, memory_, lang_);
    if (r.Quit) {
        // The status is 0 when good settings were once read and have gone, and 1 when none were
        // ever read. The notice names the settings file.
        exitCode_ = hadSettings_ ? 0 : 1;
        view_.ShowNotice(Tr(lang_, hadSettings_ ? Text::SettingsGone : Text::CannotStart).arg(data.File()));
        Quit();
        return;
    }
    // Capturing counts only while the rules also report the camera as connected; Menu reads this
    // flag.
    capturing_ = r.Connected && device.Capturing;
    view_.ShowIcon(r.Connected, r.ToolTip, r.AddIcon);
    for (const QString& title : r.Balloons) view_.ShowBalloon(title);
    if (r.CloseWindows) emit CloseWindowsRequested();
}

void TrayController::EndWithFailure() {
    if (ended_) return;
    exitCode_ = 1;
    Quit();
}

void TrayController::Quit() {
    ended_ = true;
    timer_.stop();
    view_.RemoveIcon();
    emit QuitRequested();
}

void TrayController::Notify(int code) {
    if (peer_) peer_->PageUpdate(code);
}

MenuModel TrayController::Menu() {
    MenuFacts f;
    f.Capturing = capturing_;
    f.Capabilities = properties_.Get(PropSet::A, prop::kCapabilities);
    f.DriverMode = properties_.Get(PropSet::A, prop::kDriverMode);
    // Only a non-negative capabilities value leads to further reads; otherwise the rest of
    // MenuFacts keeps its defaults. The effect, size and zoom values are read only while
    // capturing.
    if (f.Capabilities >= 0) {
        f.FaceTracking = properties_.Get(PropSet::B, prop::kFaceTracking);
        f.Effects = properties_.Effects();
        f.HasStills = properties_.HasStills();
        f.ButtonFunc = settings_.ButtonFunc.value_or(0);
        // Scanner-interface clients do not exist here: TwainOpen stays 0.
        if (capturing_) {
            f.Effect = properties_.Get(PropSet::A, prop::kEffect);
            f.Width = properties_.Get(PropSet::A, prop::kWidth);
            f.ZoomMode = properties_.Get(PropSet::B, prop::kZoomMode);
            f.ZoomBlocked = properties_.Get(PropSet::A, prop::kZoomBlocked);
            f.AllStills = properties_.Get(PropSet::A, prop::kAllStills);
            f.StillSize = properties_.Get(PropSet::A, prop::kStillSize);
        }
    }
    return BuildMenu(f, lang_);
}

// A command number that matches none of the branches below does nothing.
void TrayController::Command(int command) {
    if (command >= cmd::kFirstEffect && command <= cmd::kLastEffect) {
        // The effect index is the command's offset from the first effect command, so kFirstEffect
        // + 2 sets effect 2.
        properties_.Set(PropSet::A, prop::kEffect, command - cmd::kFirstEffect);
        Notify(0);
    } else if (const StillSize* size = StillSizeOfCommand(command)) {
        properties_.Set(PropSet::A, prop::kStillSize, size->Index);
        // The still is triggered after its size is set. This branch sends no PageUpdate.
        properties_.TriggerStill();
    } else if (command == cmd::kOpenPropertyPage) {
        emit PropertyWindowRequested();
    } else if (command == cmd::kZoom) {
        emit ZoomRequested();
    } else if (command == cmd::kFaceTrackingEnable) {
        // Zoom mode 2 toggles: from 2 it goes to 0. Switching to 2 first asks the zoom window to
        // close.
        if (properties_.Get(PropSet::B, prop::kZoomMode) == 2) {
            properties_.Set(PropSet::B, prop::kZoomMode, 0);
        } else {
            emit CloseZoomRequested();
            properties_.Set(PropSet::B, prop::kZoomMode, 2);
        }
        Notify(0);
    } else if (command == cmd::kExit) {
        Quit();
    }
}

void TrayController::ZoomOpened() { properties_.Hold(true); }
void TrayController::ZoomClosed() { properties_.Hold(false); }

ZoomView TrayController::ReadZoom() {
    ZoomView v;
    // Zoom counts as on only in mode 1; mode 2, set by the face-tracking command, counts as off
    // here.
    const bool on = properties_.Get(PropSet::B, prop::kZoomMode) == 1;
    v.Checked = v.SliderEnabled = on;
    // The level is clamped to 0..kMaxZoomLevel before ZoomPosition, so a driver value out of range
    // still gives a slider position. With zoom off the slider shows ZoomPosition(0).
    v.Position = on ? ZoomPosition(std::clamp(properties_.Get(PropSet::B, prop::kZoomLevel), 0, prop::kMaxZoomLevel))
                    : ZoomPosition(0);
    v.CheckEnabled = on || properties_.Get(PropSet::A, prop::kZoomBlocked) <= 0;
    const int orientation = properties_.Get(PropSet::B, prop::kOrientation);
    const int limits = properties_.Get(PropSet::B, prop::kPanLimits);
    for (Arrow a : {Arrow::Right, Arrow::Left, Arrow::Up, Arrow::Down})
        v.ArrowEnabled[size_t(a)] = orientation >= 0 && ArrowEnabled(a, orientation, limits);
    return v;
}

void TrayController::EnableZoom(bool on) {
    properties_.Set(PropSet::B, prop::kZoomMode, on ? 1 : 0);
    Notify(0);
}

void TrayController::MoveZoom(int position) {
    const int level = ZoomLevelAt(std::clamp(position, 0, prop::kMaxZoomLevel));
    // A slider move that lands on the current level writes nothing and sends no PageUpdate.
    if (level == properties_.Get(PropSet::B, prop::kZoomLevel)) return;
    properties_.Set(PropSet::B, prop::kZoomLevel, level);
    Notify(0);
}

void TrayController::Pan(Arrow arrow) {
    // A negative orientation value is used as 0.
    const int orientation = std::max(0, properties_.Get(PropSet::B, prop::kOrientation));
    properties_.Set(PropSet::B, PanCodeFor(arrow, orientation), kPanStep);
    // The peer gets the arrow's direction code instead of 0.
    Notify(ArrowCode(arrow));
}

}  // namespace camtray
