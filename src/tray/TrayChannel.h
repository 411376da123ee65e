#pragma once
// The message channel between camtray and the programs that talk to it, on
// the D-Bus session bus. camtray owns the well-known name below while it runs
// (a second camtray finds it taken and ends). A program announces itself by
// calling Announce on camtray's object; from then on camtray sends it
// PageUpdate(code) after it changed a camera property: 0 for a property,
// or the direction code of a pan step (1 left, 3 up, 5 right, 7 down).
// PageUpdate goes to the announced caller alone, not to the whole bus.
//
// Plain C strings, so a program without Qt DBus can include this too.

namespace camtray::channel {

inline constexpr char kBusName[] = "com.corvanta.Mivo.CamTray";
inline constexpr char kObjectPath[] = "/com/corvanta/Mivo/CamTray";
inline constexpr char kInterface[] = "com.corvanta.Mivo.CamTray";
inline constexpr char kAnnounce[] = "Announce";      // method, no arguments
inline constexpr char kPageUpdate[] = "PageUpdate";  // signal, one int32

}  // namespace camtray::channel
