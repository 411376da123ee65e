#pragma once
// Settings kept for each camera (no widgets): its format, its image
// properties, the orientation and the active scale set, restored when that
// camera is connected again, also after a restart or a replug.
//
// A camera is known by its vendor, product and serial number, read from its
// device path ("usb#vid_xxxx&pid_xxxx#<serial>#<node>"); a camera without a
// serial number is known by its whole device path (then the port it is
// plugged into counts too). The settings live in "CameraSettings.ini" in the
// user data folder, one section per camera; the file is replaced only once
// the new one is written whole.
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace mivo {

inline const QString kCameraSettingsFileName = QStringLiteral("CameraSettings.ini");

// The key of a camera: "vid_xxxx&pid_xxxx#<serial>" (lower-case ids, the
// serial as it is), or the device path when it has no serial or no ids.
QString CameraSettingsKey(const QString& devicePath);

struct CameraSettingsRecord {
    // The capture format; Width 0: none remembered.
    int Width = 0;
    int Height = 0;
    QString MediaType;
    QString PixelFormat;
    int FpsNum = 0;
    int FpsDen = 1;
    // Image property values by property number (brightness, contrast,
    // exposure); a property not set by the user is absent.
    QMap<int, int> Properties;
    bool ExposureManual = false;
    int Flip = 3;
    QString ScaleSet;  // the active scale set's name; empty: none
    bool operator==(const CameraSettingsRecord&) const = default;
};

class CameraSettingsStore {
public:
    // Reads the file (a missing or unreadable one gives no records).
    void Load(const QString& file);
    // Writes every record; false with *error when the file could not be written.
    bool Save(const QString& file, QString* error = nullptr) const;
    std::optional<CameraSettingsRecord> Find(const QString& key) const;
    void Put(const QString& key, const CameraSettingsRecord& record) { records_.insert(key, record); }
    int Size() const { return int(records_.size()); }

private:
    QMap<QString, CameraSettingsRecord> records_;
};

}  // namespace mivo
