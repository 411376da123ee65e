/*
 * Answers both the device and driver interfaces from public fields that tests set directly. Find
 * depends only on Present and Name. Get, Set and TriggerStill act only while Present and after
 * SetNode has given a non-empty node.
 */
#include "FakeCamera.h"

namespace camtray {

FakeCamera::FakeCamera() {
    // Effects 0 to 26 inclusive, 27 in all.
    for (int e = 0; e <= 26; ++e) EffectsOffered.push_back(e);
    // Capabilities 1 | 2 | 4 = 7.
    Values[{PropSet::A, prop::kCapabilities}] = prop::kCapPropertyPages | prop::kCapEffects | prop::kCapZoom;
    Values[{PropSet::A, prop::kWidth}] = 640;
    Values[{PropSet::A, prop::kStillSize}] = 5;
    Values[{PropSet::B, prop::kFaceTracking}] = 1;
    ControlInfo brightness;
    brightness.Id = 1;
    brightness.Name = QStringLiteral("Brightness");
    brightness.Minimum = -64;
    brightness.Maximum = 64;
    ControlInfo flip;
    flip.Id = 2;
    flip.Name = QStringLiteral("Horizontal Flip");
    flip.Type = ControlInfo::Boolean;
    flip.Maximum = 1;
    ControlInfo light;
    light.Id = 3;
    light.Name = QStringLiteral("Power Line Frequency");
    light.Type = ControlInfo::Menu;
    light.Maximum = 2;
    light.Value = 1;
    light.MenuItems = {{0, QStringLiteral("Disabled")}, {1, QStringLiteral("50 Hz")}, {2, QStringLiteral("60 Hz")}};
    ControlList = {brightness, flip, light};
}

DeviceState FakeCamera::Find(const QString& name) {
    // Only the first 24 characters are compared. "USB Microscope Camera" has 21, so the whole name
    // must match.
    if (!Present || name.isEmpty() || Name.left(kNameMatchLength) != name.left(kNameMatchLength)) return {};
    return DeviceState{true, Capturing, QStringLiteral("/dev/video0")};
}

int FakeCamera::Get(PropSet set, int id) {
    if (!Present || node_.isEmpty()) return prop::kNoCamera;
    const auto it = Values.find({set, id});
    // An unset property reads as 0, the way a refusing driver answers.
    return it == Values.end() ? 0 : it->second;
}

void FakeCamera::Set(PropSet set, int id, int value) {
    if (!Present || node_.isEmpty()) return;
    // Every accepted write is logged, pan steps included.
    Writes.push_back({set, id, value});
    // Pan steps are moves, not values to read back.
    if (!(set == PropSet::B && (id == prop::kPanLeft || id == prop::kPanUp || id == prop::kPanRight || id == prop::kPanDown)))
        Values[{set, id}] = value;
}

bool FakeCamera::TriggerStill() {
    // Each accepted still raises the count by one.
    if (!Present || node_.isEmpty() || !StillsOffered) return false;
    ++Stills;
    return true;
}

bool FakeCamera::SetControl(unsigned id, int value) {
    // Unlike Get and Set, this ignores presence and node. An unknown id returns false, and a known
    // one changes what Controls returns next.
    for (ControlInfo& c : ControlList) {
        if (c.Id != id) continue;
        c.Value = value;
        return true;
    }
    return false;
}

}  // namespace camtray
