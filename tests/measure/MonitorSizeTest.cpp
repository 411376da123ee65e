#include "MonitorSize.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mivo;

namespace {

struct Edid {
    int widthCM = 52;
    int heightCM = 29;
    QByteArray name = "OFFICE 24";
    QByteArray serial;  // a serial string descriptor when not empty
    quint32 numericSerial = 0;
};

void PutText(QByteArray& b, int offset, unsigned char tag, const QByteArray& text) {
    b[offset + 3] = char(tag);
    QByteArray padded = text.left(13);
    if (padded.size() < 13) padded += '\n';
    while (padded.size() < 13) padded += ' ';
    for (int i = 0; i < 13; ++i) b[offset + 5 + i] = padded[i];
}

// A base block as a monitor sends it, with a correct checksum.
QByteArray MakeEdid(const Edid& e) {
    QByteArray b(128, '\0');
    const char header[] = {0, char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), char(0xFF), 0};
    for (int i = 0; i < 8; ++i) b[i] = header[i];
    for (int i = 0; i < 4; ++i) b[12 + i] = char((e.numericSerial >> (8 * i)) & 0xFF);
    b[18] = 1;
    b[19] = 4;
    b[21] = char(e.widthCM);
    b[22] = char(e.heightCM);
    b[54] = 1;  // the first descriptor holds timings
    if (!e.name.isEmpty()) PutText(b, 72, 0xFC, e.name);
    if (!e.serial.isEmpty()) PutText(b, 90, 0xFF, e.serial);
    unsigned sum = 0;
    for (int i = 0; i < 127; ++i) sum += static_cast<unsigned char>(b[i]);
    b[127] = char((256 - sum % 256) % 256);
    return b;
}

class DrmFolder {
public:
    void Add(const QString& connector, const QByteArray& status, const QByteArray& edid) {
        QDir(dir_.path()).mkpath(connector);
        Write(connector + "/status", status + "\n");
        Write(connector + "/edid", edid);
    }
    QString Path() const { return dir_.path(); }

private:
    void Write(const QString& name, const QByteArray& bytes) {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir_;
};

QByteArray Corrupted(QByteArray b, int index) {
    b[index] = char(b[index] ^ 0x01);
    return b;
}

}  // namespace

TEST(MonitorSize, OnlyConnectedConnectorsWithAValidBlockCount) {
    const QByteArray good = MakeEdid({});
    struct Case {
        const char* what;
        QByteArray status;
        QByteArray edid;
        bool counted;
    };
    const Case cases[] = {
        {"valid", "connected", good, true},
        {"disconnected, empty edid", "disconnected", {}, false},
        {"connected but unknown status word", "unknown", good, false},
        {"under 128 bytes", "connected", good.left(127), false},
        {"wrong header", "connected", Corrupted(good, 1), false},
        {"wrong checksum", "connected", Corrupted(good, 40), false},
        {"extension blocks after the base block", "connected", good + QByteArray(128, '\x02'), true},
    };
    for (const Case& c : cases) {
        DrmFolder drm;
        drm.Add("card0-HDMI-A-1", c.status, c.edid);
        EXPECT_EQ(EnumMonitorDevices(drm.Path()).size(), c.counted ? 1u : 0u) << c.what;
    }
}

TEST(MonitorSize, NoFolderGivesNoMonitorAndAnUnknownSize) {
    const auto monitors = EnumMonitorDevices(QStringLiteral("/nonexistent/drm"));
    EXPECT_TRUE(monitors.empty());
    EXPECT_EQ(DisplayWithDeviceInfo(monitors, {}, {}, 1920).WidthCM, 0);
}

TEST(MonitorSize, ReadsSizeNameAndSerial) {
    const auto withString = ParseEdid(MakeEdid({52, 29, "OFFICE 24", "SN123", 77}));
    ASSERT_TRUE(withString);
    EXPECT_EQ(withString->WidthCM, 52);
    EXPECT_EQ(withString->HeightCM, 29);
    EXPECT_EQ(withString->Name, "OFFICE 24");
    EXPECT_EQ(withString->Serial, "SN123");  // the string wins over the number
    const auto numeric = ParseEdid(MakeEdid({52, 29, "", "", 77}));
    ASSERT_TRUE(numeric);
    EXPECT_EQ(numeric->Serial, "77");
    EXPECT_EQ(numeric->Name, "");
}

// Sizes no real monitor has give "not known", so the user types the width.
TEST(MonitorSize, ImplausibleSizesAreNotKnown) {
    struct Case {
        int widthCM, heightCM, screenWidth, expected;
    };
    const Case cases[] = {
        {52, 29, 1920, 52},  // an ordinary 24-inch monitor
        {0, 0, 1920, 0},     // projector
        {79, 0, 1920, 0},    // 16:9 kept as an aspect ratio, height 0
        {0, 79, 1920, 0},
        {9, 6, 640, 0},      // under 10 cm
        {10, 6, 640, 10},    // pitch 0.156 mm
        {10, 6, 2560, 0},    // pitch 0.039 mm
        {255, 143, 1280, 255},  // pitch 1.99 mm
        {255, 143, 1024, 0},    // pitch 2.49 mm
        {52, 29, 0, 0},         // no screen width
    };
    for (const Case& c : cases) {
        DrmFolder drm;
        drm.Add("card0-DP-1", "connected", MakeEdid({c.widthCM, c.heightCM, "OFFICE 24", {}, 0}));
        const auto size = DisplayWithDeviceInfo(EnumMonitorDevices(drm.Path()), {}, {}, c.screenWidth);
        EXPECT_EQ(size.WidthCM, c.expected) << c.widthCM << "x" << c.heightCM << " at " << c.screenWidth;
        EXPECT_EQ(size.HeightCM, c.expected ? c.heightCM : 0);
    }
}

TEST(MonitorSize, TheWindowsMonitorIsFoundByNameAndSerial) {
    DrmFolder drm;
    drm.Add("card0-DP-1", "connected", MakeEdid({60, 34, "BIG 27", "A1", 0}));
    drm.Add("card0-HDMI-A-1", "connected", MakeEdid({34, 19, "SMALL 15", "B2", 0}));
    drm.Add("card0-HDMI-A-2", "connected", MakeEdid({34, 19, "SMALL 15", "B3", 0}));
    const auto monitors = EnumMonitorDevices(drm.Path());
    ASSERT_EQ(monitors.size(), 3u);
    struct Case {
        const char* model;
        const char* serial;
        int expected;
    };
    const Case cases[] = {
        {"SMALL 15", "B2", 34},
        {"SMALL 15-", "B3", 34},   // the window system's form of a name ended by a line feed
        {"BIG 27", "", 60},        // no serial known: the name decides
        {"SMALL 15", "ZZ", 60},    // wrong serial: no match, the first connector
        {"", "", 60},              // nothing known (a virtual screen): the first connector
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayWithDeviceInfo(monitors, c.model, c.serial, 1920).WidthCM, c.expected) << c.model;
}
