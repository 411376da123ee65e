/*
 * Finds the input-event device that carries a USB camera's snapshot button and reports its
 * presses. FindSnapshotButtonNode walks sysfs from a /dev/video node up to the USB device that
 * owns it. It then picks the first event device under the same USB device whose key capabilities
 * include KEY_CAMERA. SnapshotButtonReader opens that node without blocking and watches it with a
 * QSocketNotifier. On each wakeup it reads until the device has nothing left, and InputEventParser
 * turns the bytes into whole input_event records and counts the presses. The reader emits Pressed
 * once per press and closes itself at end of stream or on a read error.
 */
#include "SnapshotButton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <linux/input.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace mivo {
namespace {

// Empty when the file cannot be opened.
QString ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).trimmed();
}

// The USB device a sysfs device directory belongs to: the nearest ancestor
// (itself included) that has an idVendor file. Empty when none.
QString UsbDeviceOf(const QString& sysDevice, const QString& sysRoot) {
    // Canonical paths resolve sysfs symlinks. The walk stops at the root or once the path leaves
    // it.
    QString dir = QFileInfo(sysDevice).canonicalFilePath();
    const QString root = QFileInfo(sysRoot).canonicalFilePath();
    while (!dir.isEmpty() && dir != root && dir.startsWith(root)) {
        if (QFileInfo::exists(dir + QStringLiteral("/idVendor"))) return dir;
        const int slash = int(dir.lastIndexOf(QLatin1Char('/')));
        if (slash <= 0) break;
        dir.truncate(slash);
    }
    return {};
}

}  // namespace

bool KeyCapabilityHas(const QString& text, int key, int bitsPerWord) {
    // Words are hex, the most significant first. For example, with 64-bit words, text "1 0" and
    // key 64: index 1 picks words[0] = "1", bit 0 is set, so the result is true.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int index = key / bitsPerWord;  // from the end: the last word holds bits 0..
    if (key < 0 || index >= words.size()) return false;
    bool ok = false;
    const qulonglong word = words[words.size() - 1 - index].toULongLong(&ok, 16);
    return ok && ((word >> (key % bitsPerWord)) & 1u);
}

QString FindSnapshotButtonNode(const QString& videoNode, const QString& sysRoot, const QString& devRoot) {
    const QString videoName = QFileInfo(videoNode).fileName();
    // Only /dev/video* nodes are looked up.
    if (!videoNode.startsWith(QStringLiteral("/dev/")) || !videoName.startsWith(QStringLiteral("video"))) return {};
    const QString usb =
        UsbDeviceOf(sysRoot + QStringLiteral("/class/video4linux/") + videoName + QStringLiteral("/device"), sysRoot);
    if (usb.isEmpty()) return {};
    const QDir inputs(sysRoot + QStringLiteral("/class/input"));
    for (const QString& event :
         inputs.entryList({QStringLiteral("event*")}, QDir::AllEntries | QDir::System, QDir::Name)) {
        const QString device = inputs.filePath(event) + QStringLiteral("/device");
        if (UsbDeviceOf(device, sysRoot) != usb) continue;
        if (!KeyCapabilityHas(ReadText(device + QStringLiteral("/capabilities/key")), KEY_CAMERA)) continue;
        return devRoot + QStringLiteral("/input/") + event;
    }
    return {};
}

int InputEventParser::Feed(const char* data, std::size_t size) {
    // Keeps any partial record for the next call. For example, with 24-byte records, 30 bytes
    // parse one record and keep 6.
    pending_.insert(pending_.end(), data, data + size);
    int presses = 0;
    std::size_t at = 0;
    for (; at + sizeof(input_event) <= pending_.size(); at += sizeof(input_event)) {
        input_event ev;
        std::memcpy(&ev, pending_.data() + at, sizeof ev);
        // Only value 1 (press) counts; releases (0) and autorepeats (2) do not.
        if (ev.type == EV_KEY && ev.code == KEY_CAMERA && ev.value == 1) ++presses;
    }
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(at));
    return presses;
}

SnapshotButtonReader::SnapshotButtonReader(const QString& node, QObject* parent) : QObject(parent) {
    // If open fails, fd_ stays −1, Watch does nothing, and the reader stays silent.
    fd_ = ::open(QFile::encodeName(node).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    Watch();
}

SnapshotButtonReader::SnapshotButtonReader(int fd, QObject* parent) : QObject(parent), fd_(fd) {
    // An adopted descriptor is made non-blocking, so the read loop can stop on EAGAIN.
    if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    Watch();
}

SnapshotButtonReader::~SnapshotButtonReader() { Close(); }

void SnapshotButtonReader::Watch() {
    if (fd_ < 0) return;
    // The notifier is a child of this reader and is deleted again in Close.
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SnapshotButtonReader::ReadEvents);
}

// User-interface thread, woken by the notifier.
void SnapshotButtonReader::ReadEvents() {
    // Room for 64 records per read. The loop drains the device until it has nothing left.
    char buffer[64 * sizeof(input_event)];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            for (int presses = parser_.Feed(buffer, std::size_t(n)); presses > 0; --presses) emit Pressed();
            // A slot connected to Pressed may have called Close, so fd_ is checked again before
            // reading on.
            if (fd_ < 0) return;  // a listener closed us
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        Close();  // end of stream or the device is gone (ENODEV)
        return;
    }
}

void SnapshotButtonReader::Close() {
    // The notifier goes before the descriptor is closed, so it never watches a closed fd. Close
    // can be called more than once.
    delete notifier_;
    notifier_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace mivo
