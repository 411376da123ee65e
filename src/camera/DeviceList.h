#pragma once
// Which of the machine's video capture devices are our microscope cameras.
// A camera is recognised by a vendor/product pair inside its device path
// ("vid_xxxx", "pid_xxxx", lower-case hex). Pure logic: no widgets, no
// GStreamer types, so it is tested headless.
#include <QList>
#include <QMap>
#include <QString>

#include <array>

namespace mivo {

inline constexpr int kMaxDevices = 32;
inline constexpr int kMaxIdPairs = 32;
// Name listed for a device that reports none.
inline const QString kDefaultFriendlyName = QStringLiteral("USB Video Device");
// File under Sys/ where users add pairs, one "vid_xxxx pid_xxxx" a line.
inline const QString kIdPairFileName = QStringLiteral("CameraIds.txt");

struct IdPair {
    QString vendorId;   // "vid_" + 4 hex digits
    QString productId;  // "pid_" + 4 hex digits
    bool operator==(const IdPair&) const = default;
};

// Our own microscope camera: entry 0 of the pair table.
IdPair CameraIdPair();

// The pairs of a pair file's text: lines "vid_xxxx pid_xxxx" (any case, any
// blanks or a comma between); blank lines and lines starting with '#' or ';'
// are skipped, malformed lines are ignored. Identifiers come back lower case.
QList<IdPair> ParseIdPairs(const QString& text);

// Entry 0, then the pairs of <sysFolder>/CameraIds.txt that are not already in
// the table, at most kMaxIdPairs in all. A missing file, or one over
// kMaxTextFileBytes, adds nothing.
QList<IdPair> LoadIdPairTable(const QString& sysFolder);

// One enumerated video capture device, as the engine reports it.
struct CaptureDevice {
    QString friendlyName;  // empty when the device has none
    QString devicePath;    // empty when none could be built
    bool operator==(const CaptureDevice&) const = default;
};

// The device path of a device from its udev-style properties
// ("device.vendor.id", "device.product.id", "device.serial", "device.path",
// "device.bus"): "usb#vid_xxxx&pid_xxxx#<serial>#<node>" with lower-case hex.
// Without a vendor or product id the path carries no pair (it is the node
// alone, or empty without a node), so the device is never accepted.
QString DevicePathFromProperties(const QMap<QString, QString>& properties);

// The tables of one device search, by enumeration index.
struct DeviceTables {
    std::array<QString, kMaxDevices> FriendlyNameList{};
    std::array<QString, kMaxDevices> DevicePathList{};
    std::array<int, kMaxDevices> MatchedDevices{};
    int DeviceCount = 0;
    bool HasDevice = false;
    int SelectedDevice = 0;

    DeviceTables() { MatchedDevices.fill(-1); }
    // Indices of the accepted devices, in index order.
    QList<int> Accepted() const;
};

// Records at most kMaxDevices devices (the rest are ignored), then marks every
// device whose lower-cased path holds both identifiers of a pair. The last
// accepted device becomes SelectedDevice; SelectedDevice keeps its value when
// nothing matches. Entries beyond the new DeviceCount keep their old texts.
// Returns HasDevice: whether any pair matched any device.
bool SearchDevices(const QList<CaptureDevice>& devices, const QList<IdPair>& pairs, DeviceTables& tables);

}  // namespace mivo
