// The geometry of the window sizes and the image viewer, and the platform
// the program asks for.
#include <gtest/gtest.h>

#include "PlatformChoice.h"
#include "WindowLayout.h"

namespace mivo {
namespace {

TEST(WindowLayout, SizesAreOfferedOnlyWhereTheScreenHoldsTheirVideo) {
    // 640, 800, 1024, 1280x800, 1280x960, 1600
    const struct {
        QSize Screen;
        std::array<bool, kFixedSizeCount> Enabled;
    } cases[] = {
        {{1280, 800}, {true, true, true, true, false, false}},
        // 1920 x 1080 at 150 %: 1280 x 720 logical pixels
        {{1280, 720}, {true, true, false, false, false, false}},
        {{1920, 1080}, {true, true, true, true, true, false}},
        {{1600, 1200}, {true, true, true, true, true, true}},
        {{1024, 767}, {true, true, false, false, false, false}},
        {{639, 480}, {false, false, false, false, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnabledWindowSizes(c.Screen), c.Enabled) << c.Screen.width() << "x" << c.Screen.height();
}

TEST(WindowLayout, ButtonSlotsFillTheTopRowAndHangBelowItsLastSlot) {
    const struct {
        int ClientWidth, OuterWidth;
        int TopRow;
    } cases[] = {
        {720, 726, 9},     // 640*480: Exit under the ninth slot
        {800, 806, 10},    // 800*600
        {1024, 1030, 10},  // ten at most
        {400, 406, 5},     // a narrow window
        {1280, 640, 10},   // from 1280 client pixels always one row
        {40, 46, 1},       // never fewer than one in the row
    };
    for (const auto& c : cases) {
        const std::array<QPoint, 10> places = MainButtonSlots(c.ClientWidth, c.OuterWidth);
        for (int i = 0; i < 10; ++i) {
            const QPoint expected =
                i < c.TopRow ? QPoint(80 * i, 0) : QPoint(80 * (c.TopRow - 1), 60 * (i - c.TopRow + 1));
            EXPECT_EQ(places[i], expected) << "client " << c.ClientWidth << ", slot " << i;
        }
    }
}

TEST(WindowLayout, ModeToolBarsGoRightOfTheButtonsOnlyWhereThereIsRoom) {
    const QSize changeMode(100, 29);
    const struct {
        int ClientWidth;
        QPoint ModeBars, ChangeModeBar;
    } cases[] = {
        {720, {0, 60}, {400, 60}},  // over the video
        {1024, {0, 60}, {400, 60}},
        {1199, {0, 60}, {400, 60}},
        {1200, {800, 0}, {800, 29}},  // right of the buttons, the mode choice under them
        {1303, {800, 0}, {800, 29}},
        {1304, {800, 0}, {1200, 0}},  // side by side
        {1600, {800, 0}, {1200, 0}},
        {300, {0, 60}, {400, 60}},  // narrower than the button row: never outside the window
    };
    for (const auto& c : cases) {
        const ToolBarPlaces places = ModeToolBarPlaces(c.ClientWidth, changeMode);
        EXPECT_EQ(places.ModeBars, c.ModeBars) << c.ClientWidth;
        EXPECT_EQ(places.ChangeModeBar, c.ChangeModeBar) << c.ClientWidth;
    }
}

TEST(WindowLayout, TheToolBarBandMovesThePictureDownAndGrowsTheWindowWhileThereIsRoom) {
    EXPECT_EQ(ToolBarBand(720, 29), 29);
    EXPECT_EQ(ToolBarBand(1199, 29), 29);
    EXPECT_EQ(ToolBarBand(1200, 29), 0);  // the bars sit right of the buttons
    const struct {
        QSize Video, Client;
        int Band, Room;
        QSize BandedClient;
        QRect BandedVideo;
    } cases[] = {
        {{640, 480}, {720, 540}, 29, 1000, {720, 569}, {0, 89, 640, 480}},
        {{1024, 768}, {1024, 828}, 29, 840, {1024, 840}, {0, 89, 1024, 751}},  // the picture gives up 17 rows
        {{1024, 768}, {1024, 828}, 29, 700, {1024, 828}, {0, 89, 1024, 739}},  // already too high: no taller
        {{1280, 800}, {1280, 860}, 0, 860, {1280, 860}, {0, 60, 1280, 800}},
    };
    for (const auto& c : cases) {
        const BandedLayout banded = WithToolBarBand(c.Video, c.Client, c.Band, c.Room);
        EXPECT_EQ(banded.Client, c.BandedClient) << c.Video.width() << " room " << c.Room;
        EXPECT_EQ(banded.Video, c.BandedVideo) << c.Video.width() << " room " << c.Room;
    }
    EXPECT_EQ(FullScreenVideo({1024, 740}, false, 29), QRect(0, 89, 1024, 651));
}

TEST(WindowLayout, FullScreenVideoStaysInsideTheClientArea) {
    const struct {
        QSize Client;
        bool FourThree;
        QRect Video;
    } cases[] = {
        {{1280, 776}, false, {0, 60, 1280, 716}},  // the bottom row is not hidden
        {{1280, 776}, true, {163, 60, 954, 716}},  // under the buttons: 716 * 4 / 3, centred
        {{1920, 1017}, true, {322, 60, 1275, 957}},
        {{800, 1000}, true, {0, 60, 800, 600}},    // a tall area: as wide as it, still 4:3
        {{400, 40}, false, {0, 60, 400, 0}},
        {{400, 40}, true, {200, 60, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FullScreenVideo(c.Client, c.FourThree), c.Video) << c.Client.width() << "x" << c.Client.height();
    // 4:3 under the tool bars' band too.
    EXPECT_EQ(FullScreenVideo({1024, 740}, true, 29), QRect(78, 89, 867, 651));
}

TEST(WindowLayout, TheNormalVideoKeepsThePicturesAspect) {
    const QRect place(0, 64, 400, 300);
    const struct {
        QSize Picture;
        QRect Video;
    } cases[] = {
        {{640, 480}, {0, 64, 400, 300}},
        {{2592, 1944}, {0, 64, 400, 300}},
        {{1280, 720}, {0, 101, 400, 225}},  // letterboxed
        {{1920, 1080}, {0, 101, 400, 225}},
        {{1280, 1024}, {12, 64, 375, 300}},  // pillarboxed
        {{640, 512}, {12, 64, 375, 300}},
        {{300, 900}, {150, 64, 100, 300}},
        {{0, 0}, {0, 64, 400, 300}},  // no picture yet: the whole place
        {{640, 0}, {0, 64, 400, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedVideo(place, c.Picture), c.Video) << c.Picture.width() << "x" << c.Picture.height();
}

TEST(WindowLayout, ByResolutionFollowsTheCaptureAndTheRoomOnTheScreen) {
    const QSize room(1280, 776);
    const struct {
        QSize Capture;
        WindowSizeMode Mode;
        QSize Video, Client;
    } cases[] = {
        {{1600, 1200}, kSizeFullScreen, {}, {}},
        {{2592, 1944}, kSizeFullScreen, {}, {}},
        {{640, 480}, kSize640x480, {640, 480}, {720, 540}},
        {{320, 240}, kSize640x480, {640, 480}, {720, 540}},
        {{0, 0}, kSize640x480, {640, 480}, {720, 540}},  // no capture reported yet
        {{800, 600}, kSizeByResolution, {800, 600}, {800, 660}},
        {{640, 512}, kSizeByResolution, {640, 512}, {720, 572}},
        {{1600, 900}, kSizeByResolution, {1280, 716}, {1280, 776}},   // too wide: the room
        {{1280, 1024}, kSizeByResolution, {1280, 716}, {1280, 776}},  // too high: the room
    };
    for (const auto& c : cases) {
        const ResolutionChoice choice = ChooseByResolution(c.Capture, room);
        EXPECT_EQ(choice.Mode, c.Mode) << c.Capture.width() << "x" << c.Capture.height();
        if (c.Mode == kSizeFullScreen) continue;
        EXPECT_EQ(choice.Video, c.Video) << c.Capture.width() << "x" << c.Capture.height();
        EXPECT_EQ(choice.Client, c.Client) << c.Capture.width() << "x" << c.Capture.height();
    }
    // 640 wide only gets the wider window where the screen has room for it.
    EXPECT_EQ(ChooseByResolution({640, 600}, {700, 776}).Client, QSize(640, 660));
}

TEST(WindowLayout, WindowsAreCentredButKeepTheirTitleBarOnTheScreen) {
    const QRect first(0, 0, 1280, 800);
    const QRect second(1280, 0, 1920, 1080);
    const struct {
        QRect Area;
        QSize Frame;
        QPoint TopLeft;
    } cases[] = {
        {first, {806, 600}, {237, 100}},
        {second, {806, 600}, {1280 + 557, 240}},
        {first, {1286, 890}, {0, 0}},                     // 1280*800 on a 1280 x 800 screen
        {QRect(0, 30, 1280, 770), {1280, 900}, {0, 30}},  // below a panel at the top
    };
    for (const auto& c : cases) EXPECT_EQ(CentredInside(c.Area, c.Frame), c.TopLeft);
}

TEST(WindowLayout, AWindowIsMovedJustInsideTheArea) {
    const QRect area(1280, 0, 1920, 1080);
    const struct {
        QRect Frame;
        QPoint TopLeft;
    } cases[] = {
        {{1400, 100, 800, 600}, {1400, 100}},  // inside already
        {{2900, 700, 800, 600}, {2400, 480}},  // beyond the right and bottom
        {{100, -50, 800, 600}, {1280, 0}},     // left of it and above
        {{1500, 200, 2500, 1200}, {1280, 0}},  // larger than the area: its top-left
    };
    for (const auto& c : cases) EXPECT_EQ(MovedInside(c.Frame, area), c.TopLeft) << c.Frame.x() << "," << c.Frame.y();
}

TEST(WindowLayout, TheViewerScrollsOnlyWhatTheScreenCannotHold) {
    const int bar = 16;
    const struct {
        QSize Picture, Room, Box;
    } cases[] = {
        {{640, 480}, {1264, 900}, {644, 484}},
        {{2048, 1536}, {1264, 900}, {1264, 900}},  // both ways
        {{1280, 1000}, {1272, 920}, {1272, 920}},
        {{1000, 900}, {1272, 880}, {1020, 880}},  // too high: room for the vertical bar
        {{1300, 400}, {1272, 900}, {1272, 420}},  // too wide: room for the horizontal bar
        {{1260, 900}, {1272, 880}, {1272, 880}},  // the vertical bar makes it too wide too
        {{0, 0}, {1272, 880}, {4, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImageViewScrollSize(c.Picture, c.Room, bar), c.Box) << c.Picture.width() << "x" << c.Picture.height();
}

TEST(PlatformChoice, XcbOnlyForAWaylandSessionWithXWaylandAndNoChoiceOfTheUser) {
    const struct {
        std::optional<QByteArray> Platform;
        QByteArray Session, Wayland, Display;
        QByteArray Chosen;
    } cases[] = {
        {std::nullopt, "wayland", "wayland-0", ":0", "xcb"},
        {std::nullopt, "", "wayland-0", ":1", "xcb"},
        {std::nullopt, "Wayland", "", ":0", "xcb"},
        {std::nullopt, "wayland", "wayland-0", "", ""},  // no XWayland
        {std::nullopt, "x11", "", ":0", ""},
        {QByteArray("wayland"), "wayland", "wayland-0", ":0", ""},  // the user's choice stands
        {QByteArray(""), "wayland", "wayland-0", ":0", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseQtPlatform({c.Platform, c.Session, c.Wayland, c.Display}), c.Chosen)
            << c.Session.constData() << " " << c.Display.constData();
}

}  // namespace
}  // namespace mivo
