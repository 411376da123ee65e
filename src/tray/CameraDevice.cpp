/*
 * Locates the camera under a sysfs tree and tells whether it is streaming. Find scans
 * "<root>/class/video4linux" in numeric node order and takes the first capture node whose name
 * matches. It then follows that node's device link to its USB interface and checks the sibling
 * video-streaming interfaces for a non-zero alternate setting. Only attribute files are read.
 */
#include "CameraDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace camtray {

namespace {

// Empty when unreadable, so a missing attribute simply fails the comparisons below.
QString ReadAttribute(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.read(4096)).trimmed();
}

// "video10" gives 10. Sorting by this number puts video2 before video10, which a name sort would
// not.
int NodeNumber(const QString& entry) { return entry.mid(int(qstrlen("video"))).toInt(); }

// Whether a streaming interface of the USB device holding `interfaceDir`
// has an alternate setting other than 0.
bool StreamingActive(const QString& interfaceDir) {
    if (interfaceDir.isEmpty()) return false;
    // The interface's parent is the USB device; its interfaces are the entries named after the
    // device followed by ':'.
    const QDir usbDevice = QFileInfo(interfaceDir).dir();
    const QString prefix = usbDevice.dirName() + u':';
    for (const QString& entry : usbDevice.entryList({prefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString dir = usbDevice.filePath(entry);
        // Compared without case because the class is written in hex.
        if (ReadAttribute(dir + QStringLiteral("/bInterfaceClass")).compare(u"0e", Qt::CaseInsensitive) != 0) continue;
        if (ReadAttribute(dir + QStringLiteral("/bInterfaceSubClass")) != u"02") continue;
        bool ok = false;
        const int alt = ReadAttribute(dir + QStringLiteral("/bAlternateSetting")).toInt(&ok);
        if (ok && alt != 0) return true;
    }
    return false;
}

}  // namespace

DeviceState SysfsCameraDevice::Find(const QString& name) {
    const QString wanted = name.left(kNameMatchLength);
    // An empty name never matches any camera.
    if (wanted.isEmpty()) return {};
    const QDir classDir(root_ + QStringLiteral("/class/video4linux"));
    QStringList entries = classDir.entryList({QStringLiteral("video*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(entries.begin(), entries.end(),
              [](const QString& a, const QString& b) { return NodeNumber(a) < NodeNumber(b); });
    for (const QString& entry : entries) {
        const QString dir = classDir.filePath(entry);
        if (ReadAttribute(dir + QStringLiteral("/name")).left(kNameMatchLength) != wanted) continue;
        if (ReadAttribute(dir + QStringLiteral("/index")) != u"0") continue;
        DeviceState state;
        state.Present = true;
        state.Node = QStringLiteral("/dev/") + entry;
        // The canonical path resolves the device link. It is empty when the link is missing, which
        // reads as not capturing.
        state.Capturing = StreamingActive(QFileInfo(dir + QStringLiteral("/device")).canonicalFilePath());
        return state;
    }
    return {};
}

}  // namespace camtray
