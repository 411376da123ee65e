#include "EdidFixture.h"
#include "MonitorSize.h"
#include "ScaleMath.h"

#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;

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

TEST(MonitorSize, ScreenMillimetresPerLogicalPixel) {
    struct Case {
        int mode;
        double detected_cm, typed_cm;
        int screenWidth;
        double expected;
    };
    const Case cases[] = {
        {0, 52, 30, 1920, 520.0 / 1920},   // stored as 0.27083334 in single precision
        {0, 52, 30, 1280, 520.0 / 1280},   // 1920 device pixels at 150 %: logical width
        {1, 52, 30.07, 1920, 300.0 / 1920},  // typed by hand, whole millimetres
        {0, 0, 30, 1920, 0},               // not detected: the user types the width
        {0, 52, 30, 0, 0},
    };
    for (const Case& c : cases) {
        RulerScaleControl scale;
        scale.MonitorWidthMode = c.mode;
        scale.DetectedWidthCM = c.detected_cm;
        scale.MonitorWidthEditCM = c.typed_cm;
        CalculateScreenSize(scale, c.screenWidth);
        EXPECT_DOUBLE_EQ(scale.ScreenMMPerPixel, c.expected) << c.mode << " " << c.screenWidth;
    }
    RulerScaleControl scale;
    scale.DetectedWidthCM = 52;
    CalculateScreenSize(scale, 1920);
    EXPECT_EQ(static_cast<float>(scale.ScreenMMPerPixel), 0.27083334f);
}
