// The camera's snapshot button: finding its input device in a fake sysfs
// tree, and reading key events from a pipe standing in for the device.
#include "SnapshotButton.h"

#include "WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <linux/input.h>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace mivo;

namespace {

// A key capability text with the given keys set, words as wide as a long.
QString KeyBits(std::initializer_list<int> keys) {
    // Words are as wide as a long, so on a 64-bit build there are KEY_MAX / 64 + 1 of them, and
    // key k sets bit k % 64 of word k / 64. For example, KEY_CAMERA (212) sets bit 20 of word 3,
    // and the text comes out as "100000 0 0 0".
    const int bits = int(sizeof(long) * 8);
    std::vector<qulonglong> words(KEY_MAX / bits + 1, 0);
    for (int k : keys) words[k / bits] |= 1ull << (k % bits);
    while (words.size() > 1 && words.back() == 0) words.pop_back();
    QStringList text;
    // The highest word is written first, so the last number in the text holds keys 0 to bits - 1,
    // the order KeyCapabilityHas reads.
    for (auto it = words.rbegin(); it != words.rend(); ++it) text << QString::number(*it, 16);
    return text.join(QLatin1Char(' '));
}

// A sysfs tree: USB devices 1-1 (a camera) and 1-2 (another camera), each
// with a video interface and an input device.
class FakeSys {
public:
    // The two cameras are told apart by their USB device folders, 1-1 and 1-2; video9 has no USB
    // device above it.
    FakeSys() {
        Mkdir("devices/usb1/1-1/1-1:1.0/video4linux/video0");
        Write("devices/usb1/1-1/idVendor", "c0de");
        Mkdir("devices/usb1/1-2/1-2:1.0/video4linux/video2");
        Write("devices/usb1/1-2/idVendor", "1111");
        Mkdir("class/video4linux");
        Mkdir("class/input");
        Link("class/video4linux/video0/device", "devices/usb1/1-1/1-1:1.0");
        Link("class/video4linux/video2/device", "devices/usb1/1-2/1-2:1.0");
        Mkdir("devices/platform/video9");  // not a USB device
        Link("class/video4linux/video9/device", "devices/platform/video9");
    }
    // An input device under the given device folder with the given keys.
    void AddInput(const QString& event, const QString& under, std::initializer_list<int> keys) {
        // mid(5) strips the "event" prefix, so event7 gets the folder input7. Then
        // class/input/event7/device links back to it, so it can be found from the input side.
        const QString input = under + QStringLiteral("/input/input") + event.mid(5);
        Mkdir(input + QStringLiteral("/capabilities"));
        Write(input + QStringLiteral("/capabilities/key"), KeyBits(keys));
        Link(QStringLiteral("class/input/") + event + QStringLiteral("/device"), input);
    }
    QString Root() const { return dir.path(); }

private:
    // A failing ASSERT here only returns from this helper, while the test itself goes on.
    void Mkdir(const QString& p) { ASSERT_TRUE(QDir(dir.path()).mkpath(p)); }
    void Write(const QString& p, const QString& text) {
        QFile f(dir.path() + QLatin1Char('/') + p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written with a trailing newline, as a sysfs attribute is read.
        f.write(text.toLatin1() + '\n');
    }
    void Link(const QString& link, const QString& target) {
        const QString l = dir.path() + QLatin1Char('/') + link;
        // QFile::link does not create the link's parent folders, so they are made first; the
        // targets are absolute paths inside the temporary folder.
        QDir().mkpath(QFileInfo(l).path());
        ASSERT_TRUE(QFile::link(dir.path() + QLatin1Char('/') + target, l));
    }
    QTemporaryDir dir;
};

}  // namespace

// The button of a video node is an input device under the same USB device (1-1 for video0) that
// has the camera key, even under another interface; "/dev" is prefixed to the returned event name.
TEST(SnapshotButtonNode, IsTheCameraKeyDeviceOfTheSameUsbDevice) {
    FakeSys sys;
    sys.AddInput("event3", "devices/usb1/1-2/1-2:1.0", {KEY_CAMERA});    // the other camera's
    sys.AddInput("event4", "devices/usb1/1-1/1-1:1.3", {KEY_VOLUMEUP});  // ours, but no camera key
    sys.AddInput("event7", "devices/usb1/1-1/1-1:1.0", {KEY_CAMERA});    // ours
    sys.AddInput("event8", "devices/platform/video9", {KEY_CAMERA});
    const struct {
        const char* node;
        const char* want;
    } cases[] = {
        {"/dev/video0", "/dev/input/event7"},
        {"/dev/video2", "/dev/input/event3"},
        {"/dev/video9", ""},            // not on USB
        {"/dev/video5", ""},            // no such node
        {"/dev/simulated-video1", ""},  // not a video node
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindSnapshotButtonNode(QString::fromLatin1(c.node), sys.Root(), QStringLiteral("/dev")),
                  QString::fromLatin1(c.want))
            << c.node;
}

// No input device was added, so there is nothing to match.
TEST(SnapshotButtonNode, CameraWithoutButtonHasNone) {
    FakeSys sys;
    EXPECT_TRUE(FindSnapshotButtonNode(QStringLiteral("/dev/video0"), sys.Root()).isEmpty());
}

TEST(KeyCapability, ReadsBitsFromTheLastWordUp) {
    EXPECT_TRUE(KeyCapabilityHas(QStringLiteral("10 0 0 0"), 196, 64));  // 3 * 64 + 4
    EXPECT_FALSE(KeyCapabilityHas(QStringLiteral("10 0 0 0"), 4, 64));
    EXPECT_TRUE(KeyCapabilityHas(QStringLiteral("100000 0 0 0"), KEY_CAMERA, 64));
    // With 32-bit words, 212 = 6 * 32 + 20, so seven words are needed.
    EXPECT_TRUE(KeyCapabilityHas(QStringLiteral("100000 0 0 0 0 0 0"), KEY_CAMERA, 32));
    // One word covers only keys 0 to 63, so key 212 reads as absent.
    EXPECT_FALSE(KeyCapabilityHas(QStringLiteral("100000"), KEY_CAMERA, 64));  // too short
    EXPECT_FALSE(KeyCapabilityHas(QString(), KEY_CAMERA, 64));
}

namespace {
input_event Event(int type, int code, int value) {
    // The event's time stays zero; the parser is expected to look only at type, code and value.
    input_event e{};
    e.type = __u16(type);
    e.code = __u16(code);
    e.value = value;
    return e;
}
}  // namespace

TEST(InputEvents, OnlyCameraKeyPressesCountAcrossPartialReads) {
    // Only KEY_CAMERA with value 1 counts: the first and the last event. The repeat (2), the
    // release (0), another key and an EV_MSC event carrying KEY_CAMERA as its value don't count.
    const input_event events[] = {
        Event(EV_KEY, KEY_CAMERA, 1),   Event(EV_SYN, SYN_REPORT, 0),        Event(EV_KEY, KEY_CAMERA, 2),  // repeat
        Event(EV_KEY, KEY_CAMERA, 0),                                                                       // release
        Event(EV_KEY, KEY_VOLUMEUP, 1), Event(EV_MSC, MSC_SCAN, KEY_CAMERA), Event(EV_KEY, KEY_CAMERA, 1),
    };
    const char* bytes = reinterpret_cast<const char*>(events);
    // The chunks are all at once, one event, 5 bytes and 1 byte, so events split over Feed calls
    // must still be put back together.
    for (std::size_t chunk : {sizeof events, sizeof(input_event), std::size_t(5), std::size_t(1)}) {
        InputEventParser parser;
        int presses = 0;
        for (std::size_t at = 0; at < sizeof events; at += chunk)
            presses += parser.Feed(bytes + at, std::min(chunk, sizeof events - at));
        EXPECT_EQ(presses, 2) << chunk;
    }
}

TEST(InputEvents, ReaderEmitsPressesAndStopsWhenTheDeviceGoes) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    SnapshotButtonReader reader(fds[0]);
    ASSERT_TRUE(reader.IsOpen());
    int presses = 0;
    QObject::connect(&reader, &SnapshotButtonReader::Pressed, [&] { ++presses; });
    const input_event press[] = {Event(EV_KEY, KEY_CAMERA, 1), Event(EV_SYN, SYN_REPORT, 0)};
    const char* bytes = reinterpret_cast<const char*>(press);
    // Ten bytes are less than one input_event, so no press may be signalled until the rest
    // arrives.
    ASSERT_EQ(::write(fds[1], bytes, 10), 10);  // half an event first
    ASSERT_FALSE(test::WaitFor([&] { return presses > 0; }, 100));
    ASSERT_EQ(::write(fds[1], bytes + 10, sizeof press - 10), ssize_t(sizeof press - 10));
    ASSERT_TRUE(test::WaitFor([&] { return presses == 1; }));
    ::close(fds[1]);  // the device is gone
    // Closing the write end gives the reader end of file, which it takes as the device being gone.
    EXPECT_TRUE(test::WaitFor([&] { return !reader.IsOpen(); }));
    EXPECT_EQ(presses, 1);
}

TEST(InputEvents, MissingNodeOpensNothing) {
    SnapshotButtonReader reader(QStringLiteral("/nonexistent/event99"));
    EXPECT_FALSE(reader.IsOpen());
}
