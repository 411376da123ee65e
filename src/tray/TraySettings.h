#pragma once
// camtray's settings: read only, never written, read anew on every tick.
// The machine-wide file camtray/camtray.ini is found through the XDG
// configuration search (the user's ~/.config first, then /etc/xdg). It holds
// one section per key of the camera driver's settings:
//
//   [SOFTWARE/Nexolv/Camvue/VND2UVC]
//   InstanceIndex=1
//   ii0001=SYSTEM/CurrentControlSet/Control/Class/{...}/0000/Settings
//   DisplaySelection=0
//   [SYSTEM/CurrentControlSet/Control/Class/{...}/0000]
//   DriverDesc=USB Microscope Camera
//   [SYSTEM/CurrentControlSet/Control/Class/{...}/0000/Settings]
//   ButtonFunc=0
#include "TrayIni.h"

#include <QString>
#include <optional>

namespace camtray {

inline constexpr char kMainSection[] = "SOFTWARE/Nexolv/Camvue/VND2UVC";
inline constexpr int kMaxInstance = 9999;

// Where the settings come from: the file, or memory in tests.
class SettingsSource {
public:
    virtual ~SettingsSource() = default;
    // The settings as they are now; called once per tick.
    virtual IniData Read() = 0;
};

// The file found by the XDG configuration search.
class IniFileSettings : public SettingsSource {
public:
    IniData Read() override;
    static QString Locate();  // empty when no file is found
};

// What one tick needs of the settings. A value that cannot be read is empty.
struct CameraSettings {
    std::optional<quint32> InstanceIndex;
    std::optional<quint32> DisplaySelection;
    QString InstanceSection;  // the first readable instance's settings section
    std::optional<quint32> ButtonFunc;
    QString DriverDesc;  // the camera name
};

// Reads the values a tick uses; values that are there but cannot be read
// are described in `data`'s problems.
CameraSettings ReadCameraSettings(IniData& data);

// A driver's path as the instance value gives it ("\Registry\MACHINE\A\B"
// or "A/B") as the name of its section ("A/B").
QString SectionOfPath(const QString& path);

}  // namespace camtray
