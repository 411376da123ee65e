// The sysfs camera finder on a tree built like the kernel's: class links to
// video4linux devices below USB interfaces, with the streaming interface's
// alternate setting telling whether the camera captures.
#include "CameraDevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace camtray;

namespace {

// Builds a throwaway copy of the parts of sysfs the finder reads, under a QTemporaryDir that is
// deleted with the object, so each test starts from its own empty tree.
class FakeSysfs {
public:
    // The class directory exists from the start, so a tree with no cameras still has the place
    // where the finder looks for nodes.
    FakeSysfs() { QDir(root()).mkpath(QStringLiteral("class/video4linux")); }
    QString root() const { return dir_.path(); }

    // A UVC camera on USB port `port` with a capture node and a metadata node.
    void AddCamera(const QString& port, const QString& name, int captureNode, int streamingAlt) {
        // Every camera hangs under the same bus directory, so each call needs its own port; the
        // port also names the interfaces, e.g. "1-3:1.0" and "1-3:1.1".
        const QString usb = root() + QStringLiteral("/devices/pci0000:00/usb1/") + port;
        AddInterface(usb, port + QStringLiteral(":1.0"), "0e", "01", 0);
        // Only the second interface gets the caller's alternate setting, and it is the one
        // SetAlternate rewrites later; the first always stays at 0.
        AddInterface(usb, port + QStringLiteral(":1.1"), "0e", "02", streamingAlt);
        // Both nodes hang under the first interface with the same name, numbered captureNode and
        // captureNode + 1 with index 0 and 1: AddCamera("1-3", ..., 2, 0) makes video2 and video3.
        AddNode(usb + u'/' + port + QStringLiteral(":1.0"), captureNode, name, 0);
        AddNode(usb + u'/' + port + QStringLiteral(":1.0"), captureNode + 1, name, 1);
    }
    // The port fills both %1 places, giving ".../usb1/1-1/1-1:1.1/bAlternateSetting"; the camera's
    // other files stay as they are.
    void SetAlternate(const QString& port, int alt) {
        Write(root() + QStringLiteral("/devices/pci0000:00/usb1/%1/%1:1.1/bAlternateSetting").arg(port), QByteArray::number(alt));
    }

private:
    // ASSERT_TRUE in a void helper only returns from Write, not from the test; the trailing
    // newline copies the way sysfs attribute files end.
    static void Write(const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
        f.write(text + '\n');
    }
    void AddInterface(const QString& usb, const QString& iface, const char* cls, const char* sub, int alt) {
        QDir().mkpath(usb + u'/' + iface);
        Write(usb + u'/' + iface + QStringLiteral("/bInterfaceClass"), cls);
        Write(usb + u'/' + iface + QStringLiteral("/bInterfaceSubClass"), sub);
        Write(usb + u'/' + iface + QStringLiteral("/bAlternateSetting"), QByteArray::number(alt));
    }
    void AddNode(const QString& iface, int n, const QString& name, int index) {
        const QString node = iface + QStringLiteral("/video4linux/video%1").arg(n);
        QDir().mkpath(node);
        Write(node + QStringLiteral("/name"), name.toUtf8());
        Write(node + QStringLiteral("/index"), QByteArray::number(index));
        // The device link points back at the interface and the class link points at the node, both
        // absolute paths inside the temporary tree, so the finder can go from class/video4linux to
        // the USB interface as it would in /sys.
        QFile::link(iface, node + QStringLiteral("/device"));
        QFile::link(node, root() + QStringLiteral("/class/video4linux/video%1").arg(n));
    }
    QTemporaryDir dir_;
};

}  // namespace

// "USB Microscope Camera 5MP" is 25 characters, so its first 24 are "USB Microscope Camera 5M",
// which both microscopes share; of video10 and video2 the lower wins. "Webcam 2" keeps all 8 of
// its characters and so does not match "Webcam". The match is case-sensitive, and an empty name
// finds nothing.
TEST(SysfsCameraDevice, FindsTheCaptureNodeByTheFirstTwentyFourCharactersOfTheName) {
    FakeSysfs sys;
    sys.AddCamera("1-2", "Webcam", 0, 0);
    sys.AddCamera("1-1", "USB Microscope Camera 5MP: Microscope", 10, 0);
    sys.AddCamera("1-3", "USB Microscope Camera 5MP: second", 2, 0);
    // The root replaces /sys, so the finder reads only the fake tree.
    SysfsCameraDevice device(sys.root());

    const struct {
        const char* name;
        bool present;
        const char* node;
    } cases[] = {
        {"USB Microscope Camera 5MP", true, "/dev/video2"},  // lowest number of the two
        {"USB Microscope Camera 5MP other text", true, "/dev/video2"},
        {"Webcam", true, "/dev/video0"},
        {"Webcam 2", false, ""},
        {"webcam", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One device object serves every case, and the tree does not change between them.
        const DeviceState s = device.Find(QString::fromUtf8(c.name));
        EXPECT_EQ(s.Present, c.present);
        EXPECT_EQ(s.Node, QString::fromUtf8(c.node));
    }
}

// The same device object is asked again after each change of the file, so the answer follows the
// alternate setting as it is now: 0 means not capturing and 3 means capturing. The other camera
// streams at 1 all along and must not count for "Cam".
TEST(SysfsCameraDevice, CapturesWhileTheStreamingInterfaceUsesAnAlternateSetting) {
    FakeSysfs sys;
    sys.AddCamera("1-1", "Cam", 0, 0);
    sys.AddCamera("1-4", "Other", 2, 1);  // another camera streaming says nothing of ours
    SysfsCameraDevice device(sys.root());
    EXPECT_FALSE(device.Find("Cam").Capturing);
    sys.SetAlternate("1-1", 3);
    EXPECT_TRUE(device.Find("Cam").Capturing);
    sys.SetAlternate("1-1", 0);  // stopped, or a bulk-transfer camera
    EXPECT_FALSE(device.Find("Cam").Capturing);
}

TEST(SysfsCameraDevice, NoTreeMeansNoCamera) {
    // A root that does not exist is expected to give a camera that is absent, not an error.
    SysfsCameraDevice device(QStringLiteral("/nonexistent/sys"));
    EXPECT_FALSE(device.Find("Cam").Present);
}
