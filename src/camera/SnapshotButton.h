#pragma once
// The camera's own snapshot button on Linux. The UVC driver reports it as
// KEY_CAMERA on an input device (/dev/input/eventN) that belongs to the same
// USB device as the video node. This file finds that input device through
// sysfs and reads its key events. No widgets.
//
// Threads: SnapshotButtonReader lives on the user-interface thread; a
// QSocketNotifier wakes it when the device has events, so Pressed() is
// emitted there.
#include <QObject>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace mivo {

// The input device node of the snapshot button of the USB device that owns
// videoNode ("/dev/video0"): the event device under <sysRoot>/class/input
// whose USB device (the nearest ancestor with an idVendor file) is the video
// node's, and whose key capabilities include KEY_CAMERA. Returned as
// <devRoot>/input/eventN; empty when there is none (not a USB camera, no
// button, not a /dev/video node).
QString FindSnapshotButtonNode(const QString& videoNode, const QString& sysRoot = QStringLiteral("/sys"),
                               const QString& devRoot = QStringLiteral("/dev"));

// Whether a sysfs key capability text ("capabilities/key": hexadecimal words,
// the most significant first, each as wide as the kernel's long) has the
// given key bit.
bool KeyCapabilityHas(const QString& text, int key, int bitsPerWord = int(sizeof(long) * 8));

// Splits a byte stream into struct input_event records (partial records wait
// for the rest) and counts presses of KEY_CAMERA (value 1; repeats and
// releases are not presses).
class InputEventParser {
public:
    // Returns the number of presses completed by these bytes.
    int Feed(const char* data, std::size_t size);

private:
    std::vector<char> pending_;
};

// Reads an input device (or any descriptor giving input_event records) and
// emits Pressed() for each press of KEY_CAMERA. When the descriptor ends or
// fails (the camera was unplugged) it stops quietly.
class SnapshotButtonReader : public QObject {
    Q_OBJECT
public:
    // Opens the node read-only and non-blocking; IsOpen() tells whether that
    // worked. Nothing else happens on failure.
    explicit SnapshotButtonReader(const QString& node, QObject* parent = nullptr);
    // Takes ownership of an open descriptor (tests give a pipe).
    explicit SnapshotButtonReader(int fd, QObject* parent = nullptr);
    ~SnapshotButtonReader() override;
    bool IsOpen() const { return fd_ >= 0; }

signals:
    void Pressed();

private:
    void Watch();
    void ReadEvents();
    void Close();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    InputEventParser parser_;
};

}  // namespace mivo
