#pragma once
// The monitor's physical size, from the identification block (EDID) that the
// kernel exposes for each display connector under /sys/class/drm. No widgets:
// the folder is a parameter, so tests use fixture folders.
#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace mivo {

inline const QString kDrmFolder = QStringLiteral("/sys/class/drm");

struct MonitorInfo {
    QString Connector;  // the connector's folder name, e.g. "card0-HDMI-A-1"
    int WidthCM = 0;    // bytes 21 and 22 of the block, as the monitor reports them
    int HeightCM = 0;
    QString Name;    // the product name descriptor, if any
    QString Serial;  // the serial string descriptor, else the numeric serial ("" for 0)
};

// A valid base block: at least 128 bytes, the fixed header, a zero checksum.
std::optional<MonitorInfo> ParseEdid(const QByteArray& edid);

// Every connector whose status reads "connected" and whose edid is a valid
// base block, in name order. A missing folder gives none.
std::vector<MonitorInfo> EnumMonitorDevices(const QString& drmFolder = kDrmFolder);

struct DetectedSize {
    int WidthCM = 0;  // 0: not known, measure the monitor by hand
    int HeightCM = 0;
};

// The size of the monitor a window is on. The monitor is found by the name and
// serial the window system read from the same block (QScreen::model() and
// serialNumber()); when none matches, the first valid connector is taken.
// Sizes that cannot be a real monitor's give "not known": a projector's 0 × 0,
// an aspect ratio kept in one byte with the other 0, under 10 cm, or a pitch
// outside 0.05–2 mm per logical pixel of a screen screenWidth pixels wide.
DetectedSize DisplayWithDeviceInfo(const std::vector<MonitorInfo>& monitors, const QString& model,
                                   const QString& serial, int screenWidth);

}  // namespace mivo
