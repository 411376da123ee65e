// The Window menu's sizes and the image viewer, on two screens side by side:
// 1280 x 800 at ratio 1 and 1920 x 1080 (logical) at ratio 2 to its right
// (screens.json, read by the offscreen platform).
#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "AppTexts.h"
#include "ComponentMouse.h"
#include "Globalvar.h"
#include "ImageView.h"
#include "MainFormFixture.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"
#include "WaitFor.h"
#include "WindowLayout.h"

namespace mivo::test {
namespace {

// Indexes into QGuiApplication::screens(), in the order the two screens are listed there.
constexpr int kLeft = 0;
constexpr int kRight = 1;

class WindowSizes : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        // Every test here depends on both screens. Without them the remaining checks would be
        // meaningless, so the setup stops at once.
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "screens.json not read";
        // With no capture size, By Resolution starts from nothing stored. The tests that need a
        // size set it themselves.
        MainForm->VideoCameraDS1->Session().FormatWidth = MainForm->VideoCameraDS1->Session().FormatHeight = 0;
    }
    // The available geometry, not the whole screen: the area that windows may cover.
    static QRect Area(int screen) { return QGuiApplication::screens()[screen]->availableGeometry(); }
    // Shows the main window on a screen, as the user would have put it there.
    static void ShowOn(int screen) {
        // The 40-pixel offset keeps the whole top-left corner inside the chosen screen, so the
        // window belongs to it. FormActivate then runs after the move, and the assert fails fast
        // if the window went to the other screen.
        MainForm->move(Area(screen).topLeft() + QPoint(40, 40));
        MainForm->show();
        QCoreApplication::processEvents();
        MainForm->FormActivate();
        ASSERT_EQ(MainForm->screen(), QGuiApplication::screens()[screen]);
    }
    static void Choose(const char* item) {
        // Events are processed after the trigger, so the resizes and moves the menu handler queues
        // are done before any geometry is read.
        MainForm->MenuItem(QLatin1String(item))->trigger();
        QCoreApplication::processEvents();
    }
    // The central widget's size, that is, the client area without title bar and frame.
    static QSize Client() { return MainForm->centralWidget()->size(); }
    static QRect Video() { return MainForm->VideoCameraDS1->geometry(); }
    static bool Checked(const char* item) { return MainForm->MenuItem(QLatin1String(item))->isChecked(); }
    static bool Centred(int screen) {
        const QRect frame = MainForm->frameGeometry();
        // Uses the same CentredInside as the program, so this checks where the window was put, not
        // the centring arithmetic. That arithmetic is covered in the WindowLayout tests.
        return frame.topLeft() == CentredInside(Area(screen), frame.size());
    }
};

// Worked example for the client heights: 640x480 gives 480 + 60 button rows + 29 band = 569, and
// 1024x768 gives 857. At 1280 wide the tool bars sit right of the buttons, so there is no band:
// 800 + 60 = 860.
TEST_F(WindowSizes, EachFixedSizeTakesItsVideoAndIsCentredOnTheWindowsOwnScreen) {
    ShowOn(kRight);
    const struct {
        const char* Item;
        int Mode;
        QSize Video, Client;
    } cases[] = {
        {"N640_480_Screen", kSize640x480, {640, 480}, {720, 569}},  // the tool bars' band: 29 rows
        {"N800_600_Screen", kSize800x600, {800, 600}, {800, 689}},
        {"N1024_768_Screen", kSize1024x768, {1024, 768}, {1024, 857}},
        {"N1280_800_Screen", kSize1280x800, {1280, 800}, {1280, 860}},
    };
    // Taken before any enlarged size, so the return to Normal can be compared with the original
    // slot.
    const QPoint exitNormal = MainForm->Exit_Btn->pos();
    for (const auto& c : cases) {
        Choose(c.Item);
        EXPECT_EQ(MainForm->WindowModeIndex, c.Mode) << c.Item;
        EXPECT_TRUE(MainForm->LargeView);
        EXPECT_TRUE(Checked(c.Item));
        EXPECT_EQ(Client(), c.Client) << c.Item;
        // The video sits at the bottom of the client area, for example y = 569 − 480 = 89 for
        // 640x480.
        EXPECT_EQ(Video(), QRect(QPoint(0, c.Client.height() - c.Video.height()), c.Video)) << c.Item;
        EXPECT_TRUE(Centred(kRight)) << c.Item;
        EXPECT_TRUE(Visible(MainForm->CoverPanel));
        EXPECT_EQ(MainForm->CoverPanel->size(), c.Client);
    }
    // The active size again: only its item is checked, the window stays put.
    MainForm->move(MainForm->pos() + QPoint(10, 10));
    const QRect moved = MainForm->frameGeometry();
    Choose("N1280_800_Screen");
    EXPECT_EQ(MainForm->frameGeometry(), moved);

    Choose("NNormal_Screen");
    EXPECT_EQ(MainForm->WindowModeIndex, kSizeNormal);
    EXPECT_FALSE(MainForm->LargeView);
    // Normal is the 800x553 client with the 400x300 video at y 64.
    EXPECT_EQ(Client(), QSize(800, 553));
    EXPECT_EQ(Video(), QRect(0, 64, 400, 300));
    EXPECT_EQ(MainForm->Exit_Btn->pos(), exitNormal);
    EXPECT_FALSE(Visible(MainForm->CoverPanel));
    // The Return-to-main button belongs to the enlarged sizes only.
    EXPECT_FALSE(Visible(MainForm->ReturnToMainBtn));
    EXPECT_TRUE(Centred(kRight));
}

// At 640x480 the client is 720 wide: nine 80-pixel slots, so slot 8 is at x 640 and Exit hangs
// under it at (640, 60). Below 1200 the mode tool bars sit over the video at y 60.
TEST_F(WindowSizes, ButtonsAndToolBarsFollowTheWindowsWidth) {
    ShowOn(kLeft);
    Choose("N640_480_Screen");
    // Nine slots in the top row, Exit under the ninth (return to normal).
    EXPECT_EQ(MainForm->Connect_Btn->pos(), QPoint(0, 0));
    EXPECT_EQ(MainForm->PlayVideo_Btn->pos(), QPoint(240, 0));
    EXPECT_EQ(MainForm->FloatFlipButtons[0]->pos(), QPoint(320, 0));
    EXPECT_EQ(MainForm->ReturnToMainBtn->pos(), QPoint(640, 0));
    EXPECT_EQ(MainForm->Exit_Btn->pos(), QPoint(640, 60));
    EXPECT_EQ(MainForm->MainButtonGrays[9]->pos(), QPoint(640, 60));
    EXPECT_EQ(MainForm->ToolBar("Cross_ToolBar")->pos(), QPoint(0, 60));
    EXPECT_EQ(MainForm->ToolBar("ChangeMode_ToolBar")->pos(), QPoint(400, 60));
    // The buttons of the main picture are gone.
    Refresh();
    EXPECT_FALSE(Visible(MainForm->SaveImage_Btn));
    EXPECT_FALSE(Visible(MainForm->MainButtonGrays[2]));

    ShowOn(kRight);
    // 1280x960 fits only on the right screen. The row of ten slots ends at 800, so Exit is slot 9
    // at 720. The mode bars start at x 800, and the mode choice sits under them at the bar's
    // height because the client is under 1304 wide.
    Choose("N1280_960_Screen");
    EXPECT_EQ(MainForm->Exit_Btn->pos(), QPoint(720, 0));
    EXPECT_EQ(MainForm->ToolBar("Cross_ToolBar")->pos(), QPoint(800, 0));
    const int barHeight = MainForm->ToolBar("ChangeMode_ToolBar")->height();
    EXPECT_EQ(MainForm->ToolBar("ChangeMode_ToolBar")->pos(), QPoint(800, barHeight));

    Choose("NNormal_Screen");
    // Normal gives back the fixed places below the video and the grey button in slot 2.
    EXPECT_EQ(MainForm->ToolBar("Cross_ToolBar")->pos(), QPoint(0, 364));
    EXPECT_EQ(MainForm->ToolBar("ChangeMode_ToolBar")->pos(), QPoint(300, 392));
    EXPECT_EQ(MainForm->MainButtonGrays[2]->pos(), QPoint(160, 0));
    EXPECT_TRUE(Visible(MainForm->MainButtonGrays[2]));
}

// The left screen holds 1280x800 but not 1280x960. The right screen (1920x1080) holds 1280x960 but
// not 1600x1200. Going back to the left screen disables 1280x960 again, so the offer is worked out
// anew on each activation.
TEST_F(WindowSizes, TheSizesOfferedFollowTheScreenTheWindowIsOn) {
    ShowOn(kLeft);
    EXPECT_TRUE(MainForm->MenuItem("N1280_800_Screen")->isEnabled());
    EXPECT_FALSE(MainForm->MenuItem("N1280_960_Screen")->isEnabled());
    EXPECT_FALSE(MainForm->MenuItem("N1600_1200_Screen")->isEnabled());
    ShowOn(kRight);
    EXPECT_TRUE(MainForm->MenuItem("N1280_960_Screen")->isEnabled());
    EXPECT_FALSE(MainForm->MenuItem("N1600_1200_Screen")->isEnabled());
    ShowOn(kLeft);
    EXPECT_FALSE(MainForm->MenuItem("N1280_960_Screen")->isEnabled());
}

TEST_F(WindowSizes, NoToolBarCoversThePictureAtAnySize) {
    // The ruler's "0" and the labels sit in the picture's top rows.
    const char* const bars[] = {"Compare_ToolBar",       "Cross_ToolBar",        "VideoCtrl_ToolBar",
                                "DrawRuler_ToolBar",     "SceneControl_ToolBar", "MideaPlay_ToolBar",
                                "DeviceControl_ToolBar", "ChangeMode_ToolBar"};
    const struct {
        int Screen;
        const char* Item;
    } cases[] = {
        {kRight, "N640_480_Screen"},  {kRight, "N800_600_Screen"},  {kRight, "N1024_768_Screen"},
        {kRight, "N1280_800_Screen"}, {kRight, "N1280_960_Screen"}, {kRight, "NFull_Screen"},
        {kRight, "NFull_Screen_4_3"}, {kLeft, "N640_480_Screen"},   {kLeft, "N1024_768_Screen"},
        {kLeft, "NFull_Screen"},      {kLeft, "NFull_Screen_4_3"},  {kLeft, "NBy_Resolution"},
    };
    // A 1024x768 capture gives By Resolution a size, so it enters an enlarged mode.
    MainForm->VideoCameraDS1->Session().FormatWidth = 1024;
    MainForm->VideoCameraDS1->Session().FormatHeight = 768;
    for (const auto& c : cases) {
        ShowOn(c.Screen);
        // Sizes the current screen does not offer are skipped rather than forced.
        if (!MainForm->MenuItem(QLatin1String(c.Item))->isEnabled()) continue;
        // Normal first, so each size is entered from the same state and not from the previous
        // enlarged one.
        Choose("NNormal_Screen");
        Choose(c.Item);
        ASSERT_TRUE(MainForm->LargeView) << c.Item;
        const QRect video = Video();
        EXPECT_FALSE(video.isEmpty()) << c.Item;
        // The picture must lie fully inside the client area, not only clear of the bars.
        EXPECT_TRUE(QRect(QPoint(0, 0), Client()).contains(video)) << c.Item;
        for (const char* bar : bars)
            EXPECT_FALSE(MainForm->ToolBar(QLatin1String(bar))->geometry().intersects(video))
                << c.Item << " on screen " << c.Screen << ": " << bar;
        // Nor does a button of the enlarged row.
        for (const QWidget* button : MainForm->centralWidget()->findChildren<QPushButton*>()) {
            // Only visible buttons placed directly on the central widget form the enlarged row.
            // Buttons nested in tool bars or panels are left to the tool bar check above.
            if (!button->isVisibleTo(MainForm) || button->parentWidget() != MainForm->centralWidget()) continue;
            EXPECT_FALSE(button->geometry().intersects(video))
                << c.Item << " on screen " << c.Screen << ": " << button->objectName().toStdString();
        }
    }
}

TEST_F(WindowSizes, ASizeAsLargeAsTheScreenKeepsTheTitleBarOnIt) {
    ShowOn(kLeft);
    ASSERT_TRUE(MainForm->MenuItem("N1280_800_Screen")->isEnabled());
    Choose("N1280_800_Screen");
    // The frame is larger than the 1280x800 area, so the window goes to the area's top-left rather
    // than a negative centred position that would hide the title bar.
    EXPECT_EQ(MainForm->frameGeometry().topLeft(), Area(kLeft).topLeft());
}

TEST_F(WindowSizes, FullScreenFillsTheAreaWithTheWholeVideoInSight) {
    ShowOn(kRight);
    Choose("NFull_Screen");
    EXPECT_TRUE(MainForm->isMaximized());
    EXPECT_EQ(MainForm->frameGeometry(), Area(kRight));
    // Full screen uses the whole client width and everything below the 60-pixel button row.
    EXPECT_EQ(Video(), QRect(0, 60, Client().width(), Client().height() - 60));
    // Its own maximising does not toggle it back.
    QCoreApplication::processEvents();
    EXPECT_EQ(MainForm->WindowModeIndex, kSizeFullScreen);
    EXPECT_TRUE(Checked("NFull_Screen"));

    Choose("NFull_Screen_4_3");
    EXPECT_EQ(MainForm->WindowModeIndex, kSizeFullScreen43);
    // Under the button row, 4:3 and centred.
    const int height = Client().height() - 60;
    // The 4:3 width is the height times 1.33333, truncated, and the video is centred. For example,
    // a 776-high client gives height 716, width 954 and x = (1280 − 954) / 2 = 163.
    const int width = int(float(height) * 1.33333f);
    EXPECT_EQ(Video(), QRect((Client().width() - width) / 2, 60, width, height));
}

TEST_F(WindowSizes, TheTitleBarsMaximiseEntersFullScreenAndRestoreComesBack) {
    ShowOn(kLeft);
    const struct {
        const char* Item;
        int Mode;
    } cases[] = {{"NNormal_Screen", kSizeNormal}, {"N640_480_Screen", kSize640x480}};
    for (const auto& c : cases) {
        Choose(c.Item);
        const QSize client = Client();
        // A maximise from the window manager is treated as choosing full screen.
        MainForm->setWindowState(Qt::WindowMaximized);  // as the window manager does
        QCoreApplication::processEvents();
        EXPECT_EQ(MainForm->WindowModeIndex, kSizeFullScreen) << c.Item;
        EXPECT_EQ(Video(), QRect(0, 60, Client().width(), Client().height() - 60));
        // Minimising and coming back changes nothing.
        MainForm->setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
        MainForm->setWindowState(Qt::WindowMaximized);
        EXPECT_EQ(MainForm->WindowModeIndex, kSizeFullScreen) << c.Item;
        MainForm->setWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents();
        EXPECT_EQ(MainForm->WindowModeIndex, c.Mode) << c.Item;
        // Restoring gives back the exact client size of the mode chosen before the maximise.
        EXPECT_EQ(Client(), client) << c.Item;
        EXPECT_FALSE(MainForm->isMaximized());
    }
}

// Switching between the two full screens must not overwrite the size remembered for a restore.
// That remembered size here is 800x600, with client 800 + 60 + 29.
TEST_F(WindowSizes, RestoreAfterSwitchingBetweenTheFullScreensReturnsToTheSizeBefore) {
    ShowOn(kLeft);
    Choose("N800_600_Screen");
    Choose("NFull_Screen");
    Choose("NFull_Screen_4_3");
    Choose("NFull_Screen");
    MainForm->setWindowState(Qt::WindowNoState);  // the title bar's restore
    QCoreApplication::processEvents();
    EXPECT_EQ(MainForm->WindowModeIndex, kSize800x600);
    EXPECT_FALSE(MainForm->isMaximized());
    EXPECT_EQ(Client(), QSize(800, 689));
}

// A 1600x1200 capture goes full screen and 640x480 maps to the fixed 640x480 mode. 1024x768 stays
// in By Resolution. In each case the menu item itself stays checked, and the video is at y 89,
// below 60 button rows and the 29-row band.
TEST_F(WindowSizes, ByResolutionTakesTheCaptureSize) {
    ShowOn(kRight);
    const struct {
        QSize Capture;
        int Mode;
        QRect Video;
    } cases[] = {
        {{1600, 1200}, kSizeFullScreen, {}},
        {{640, 480}, kSize640x480, {0, 89, 640, 480}},
        {{1024, 768}, kSizeByResolution, {0, 89, 1024, 768}},
    };
    for (const auto& c : cases) {
        Choose("NNormal_Screen");
        MainForm->VideoCameraDS1->Session().FormatWidth = c.Capture.width();
        MainForm->VideoCameraDS1->Session().FormatHeight = c.Capture.height();
        Choose("NBy_Resolution");
        EXPECT_EQ(MainForm->WindowModeIndex, c.Mode) << c.Capture.width();
        EXPECT_TRUE(Checked("NBy_Resolution")) << c.Capture.width();
        if (c.Mode != kSizeFullScreen) EXPECT_EQ(Video(), c.Video) << c.Capture.width();
    }
    // The last case is left in place: 1024 wide with 768 + 60 + 29 rows.
    EXPECT_EQ(Client(), QSize(1024, 857));
    EXPECT_TRUE(Centred(kRight));

    // Chosen again it stays, until the capture graph is rebuilt at another size.
    MainForm->VideoCameraDS1->Session().FormatWidth = 800;
    MainForm->VideoCameraDS1->Session().FormatHeight = 600;
    Choose("NBy_Resolution");
    EXPECT_EQ(Video(), QRect(0, 89, 1024, 768));
    MainForm->Measure().ResizePending = true;
    Choose("NBy_Resolution");
    EXPECT_EQ(Video(), QRect(0, 89, 800, 600));
    EXPECT_EQ(Client(), QSize(800, 689));
}

TEST_F(WindowSizes, ShortcutsChooseSizesButTheHiddenDeviceControlSizeStaysOff) {
    ShowOn(kLeft);
    // Key clicks reach the shortcuts only once the window is active, so the test waits for that
    // first.
    QApplication::setActiveWindow(MainForm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainForm));
    // Ctrl+D belongs to the hidden device control size. It must neither change the mode nor set
    // stays-on-top.
    QTest::keyClick(MainForm, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(MainForm->WindowModeIndex, kSizeNormal);
    EXPECT_FALSE(MainForm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTest::keyClick(MainForm, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(MainForm->WindowModeIndex, kSize800x600);
    QTest::keyClick(MainForm, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(MainForm->WindowModeIndex, kSizeNormal);
}

// ---- the normal size's video on the simulated camera ----------------------------------------

class NormalSizeVideo : public MainFormFixture {
protected:
    // Unlike WindowSizes, this fixture starts with the simulated camera plugged in.
    NormalSizeVideo() : MainFormFixture(Camera::Plugged) {}
    static TVideoCameraDS* Camera() { return MainForm->VideoCameraDS1; }
    // Picks the JPEG format of the given size; if several match, the last one listed wins. It
    // waits until frames arrive at that size before refreshing, so the view's geometry is read
    // only after the new format is running.
    static void RunFormat(int width, int height) {
        std::optional<VideoFormat> chosen;
        for (const VideoFormat& f : Camera()->GetVideoFormats())
            if (f.width == width && f.height == height && f.mediaType == QLatin1String("image/jpeg")) chosen = f;
        ASSERT_TRUE(chosen) << width << "x" << height;
        ASSERT_TRUE(Camera()->ApplyVideoFormat(*chosen));
        ASSERT_TRUE(test::WaitFor([&] { return Camera()->GetStreamImage().size() == QSize(width, height); }));
        Refresh();
    }
    // The 0.1 mm ticks of the rulers at the top and the left, in window pixels.
    static std::pair<std::vector<int>, std::vector<int>> Ticks() {
        const QImage& overlay = Camera()->VideoWindow->OverlayBitmap();
        auto red = [&](int x, int y) { return (overlay.pixel(x, y) & 0xFFFFFF) == 0xFF0000; };
        std::vector<int> across, down;
        for (int x = 15; x < overlay.width(); ++x)
            if (red(x, 3) && red(x, 7)) across.push_back(x);
        for (int y = 15; y < overlay.height(); ++y)
            if (red(3, y) && red(7, y)) down.push_back(y);
        return {across, down};
    }
};

// A 16:9 picture in the 400 x 300 view is letterboxed rather than squeezed
// to 4:3: the rulers' ticks are as far apart on both axes, and lines drawn
// with the mouse still read true.
TEST_F(NormalSizeVideo, AWidePictureKeepsItsAspectAndTheMeasurementFollows) {
    ShowConnected();
    ASSERT_TRUE(MainForm->State.CameraConnected);
    ASSERT_TRUE(test::WaitFor([] { return !Camera()->GetStreamImage().isNull(); }));
    RunFormat(640, 480);
    // 640x480 is already 4:3, so it fills the 400x300 view.
    EXPECT_EQ(Camera()->geometry(), QRect(0, 64, 400, 300));
    RunFormat(1280, 720);
    // 1280x720 scaled to 400 wide is 225 high. It is centred in 300: 64 + (300 − 225) / 2 = 101.
    EXPECT_EQ(Camera()->geometry(), QRect(0, 101, 400, 225));

    MainForm->ToolButton("ChangeModeTB_Draw")->click();
    Refresh();
    // The ruler is shown at the top and left with origin 0, so Ticks finds marks on both axes.
    MainForm->Measure().hideRuler = false;
    MainForm->Measure().scale.HorizontalPosition = 1;  // top
    MainForm->Measure().scale.VerticalPosition = 1;    // left
    MainForm->Measure().scale.HorizontalOrigin = 0;
    MainForm->Measure().scale.VerticalOrigin = 0;
    MainForm->MenuItem("ST_Line")->trigger();
    Refresh();
    const auto [across, down] = Ticks();
    // The overlay matches the letterboxed video, not the 400x300 place.
    EXPECT_EQ(Camera()->VideoWindow->OverlayBitmap().size(), QSize(400, 225));
    ASSERT_GE(across.size(), 2u);
    ASSERT_GE(down.size(), 2u);
    // Equal spacing within a pixel on both axes shows the picture was scaled by one factor, not
    // squeezed.
    EXPECT_NEAR(across[1] - across[0], down[1] - down[0], 1);

    // Through the program's own mapping: 100 picture pixels both ways are
    // 0.100 mm on the simulated micrometer at 1280 wide.
    const double f = 1280.0 / Camera()->width();
    ASSERT_DOUBLE_EQ(720.0 / Camera()->height(), f);
    auto window = [&](double x, double y) { return QPointF(x / f - 0.5, y / f - 0.5); };
    const struct {
        QPointF From, To;
    } lines[] = {{{700.5, 300.5}, {700.5, 400.5}}, {{300.5, 500.5}, {400.5, 500.5}}};
    for (const auto& line : lines) {
        test::DragMouse(Camera(), window(line.From.x(), line.From.y()), window(line.To.x(), line.To.y()));
        Refresh();
        // Each line is 100 picture pixels long. The tolerance grows by f thousandths, here 0.0005
        // + 0.0032 mm.
        EXPECT_NEAR(MainForm->Measure().info.LineLength, 0.100, 0.0005 + f / 1000) << line.From.x();
    }

    // An enlarged size and back keeps the letterbox; the 4:3 format fills the view again.
    MainForm->RunWindowSize(kSize800x600);
    MainForm->RunWindowSize(kSizeNormal);
    Refresh();
    EXPECT_EQ(Camera()->geometry(), QRect(0, 101, 400, 225));
    RunFormat(640, 480);
    EXPECT_EQ(Camera()->geometry(), QRect(0, 64, 400, 300));
}

// ---- the image viewer --------------------------------------------------------------------

class ImageViewer : public WindowSizes {
protected:
    // One solid colour in which red differs from blue, so a grey filter's effect shows in any
    // pixel.
    static QImage Picture(int width, int height) {
        QImage picture(width, height, QImage::Format_BGR888);
        picture.fill(QColor(20, 120, 220));
        return picture;
    }
    static void Snapshot(const QImage& picture) {
        // In an enlarged size, the captured picture is opened in the viewer, and events are
        // processed so it is shown before the checks.
        MainForm->PictureState.TakeSnapshot(picture);
        MainForm->CaptureImageCom();
        QCoreApplication::processEvents();
    }
    // The whole frame, title bar included, must lie in the screen's available area.
    static bool InsideArea(const QRect& frame, int screen) { return Area(screen).contains(frame); }
};

TEST_F(ImageViewer, ASnapshotInAnEnlargedSizeOpensItAtThePicturesSizeOnTheSameScreen) {
    ShowOn(kRight);
    Choose("N800_600_Screen");
    Snapshot(Picture(640, 480));
    ASSERT_TRUE(MainForm->ImageViewForm->isVisible());
    // The scroll box is the picture plus 4 pixels each way when it fits, as ImageViewScrollSize
    // gives for 640x480.
    EXPECT_EQ(MainForm->ImageViewForm->ScrollBox1->size(), QSize(644, 484));
    EXPECT_TRUE(InsideArea(MainForm->ImageViewForm->frameGeometry(), kRight));
    // Handed over in memory: the same pixels, no work file.
    EXPECT_EQ(MainForm->ImageViewForm->ImageViewMap->Picture().constBits(), MainForm->MainPicture().constBits());
    EXPECT_FALSE(QFile::exists(MainForm->Folders.ViewerWorkFile));

    // Its menu speaks the main window's language.
    MainForm->UpdateInterface(QStringLiteral("German"));
    // The viewer's items take the same texts as the main window's corresponding menu item and
    // button hint.
    EXPECT_EQ(MainForm->ImageViewForm->MenuItem("Open_Image")->text(), MainForm->MenuItem("OpenFile")->text());
    EXPECT_EQ(MainForm->ImageViewForm->MenuItem("Image_Process")->text(), MainForm->ImageProcess_Btn->toolTip());

    // Normal closes it, asking first about the unsaved snapshot.
    MainForm->Answers.Messages.Queue(kMsgCancel);
    Choose("NNormal_Screen");
    EXPECT_FALSE(MainForm->ImageViewForm->isVisible());
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Text, Texts().MessgeBoxData[QStringLiteral("WhetherSaveImage_MsgBox")]);
}

TEST_F(ImageViewer, APictureLargerThanTheScreenScrollsInsideIt) {
    const struct {
        int Screen;
        QSize Picture;
    } cases[] = {{kLeft, {2048, 1536}}, {kLeft, {1280, 1000}}, {kRight, {2592, 1944}}};
    for (const auto& c : cases) {
        ShowOn(c.Screen);
        Choose("N640_480_Screen");
        Snapshot(Picture(c.Picture.width(), c.Picture.height()));
        ASSERT_TRUE(MainForm->ImageViewForm->isVisible());
        EXPECT_TRUE(InsideArea(MainForm->ImageViewForm->frameGeometry(), c.Screen)) << c.Picture.width();
        EXPECT_GT(MainForm->ImageViewForm->ScrollBox1->verticalScrollBar()->maximum(), 0) << c.Picture.width();
        // Each round ends back at Normal with the save question declined, so the next picture
        // opens a new viewer.
        MainForm->Answers.Messages.Queue(kMsgCancel);
        Choose("NNormal_Screen");
    }
}

TEST_F(ImageViewer, ClosingAsksAndAWantedSaveThatFailsKeepsItOpen) {
    ShowOn(kLeft);
    Choose("N800_600_Screen");
    Snapshot(Picture(320, 240));
    // Asked to save, the user agrees, but the file dialog then returns an empty name, so the save
    // fails and the viewer must stay.
    MainForm->Answers.Messages.Queue(kMsgOk);       // save it
    MainForm->Answers.Files.Queue({QString(), 1});  // ... but the save dialog is cancelled
    MainForm->ImageViewForm->MenuItem("Exit_Image")->trigger();
    EXPECT_TRUE(MainForm->ImageViewForm->isVisible());
    MainForm->Answers.Messages.Queue(kMsgCancel);  // let it go
    // A second close asks again. Cancel lets it go, which makes two questions in all.
    MainForm->ImageViewForm->close();
    EXPECT_FALSE(MainForm->ImageViewForm->isVisible());
    EXPECT_EQ(MainForm->Answers.MessagesShown.size(), 2u);
}

TEST_F(ImageViewer, FiltersRunFromTheViewerShowTheirResultInIt) {
    ShowOn(kLeft);
    Choose("N800_600_Screen");
    Snapshot(Picture(320, 240));
    Refresh();
    ASSERT_TRUE(MainForm->ImageViewForm->MenuItem("Image_Process")->isEnabled());
    MainForm->ImageViewForm->MenuItem("Image_Process")->trigger();
    QToolBar* filters = MainForm->ToolBar("ToolBar_ImageProcess");
    // While the viewer is open the filter tool bar lives in its cool bar, not in the main window.
    EXPECT_EQ(filters->parentWidget(), MainForm->ImageViewForm->CoolBar1);
    EXPECT_TRUE(filters->isVisible());
    MainForm->ToolButton("ImaPro_GrayLevel_Btn")->click();
    const QImage& shown = MainForm->ImageViewForm->ImageViewMap->Picture();
    // The filter works on the shared buffer in place, so the viewer shows the result without a
    // copy.
    EXPECT_EQ(shown.constBits(), MainForm->MainPicture().constBits());
    EXPECT_EQ(shown.pixelColor(0, 0).red(), shown.pixelColor(0, 0).blue());  // grey
    Refresh();
    // Filter mode is already on, so it cannot be entered a second time.
    EXPECT_FALSE(MainForm->ImageViewForm->MenuItem("Image_Process")->isEnabled());

    // Back to normal: the filter tool bar comes home and the filter mode ends.
    MainForm->Answers.Messages.Queue(kMsgCancel);  // the filtered picture is not kept
    MainForm->Answers.Messages.Queue(kMsgCancel);  // nor saved
    Choose("NNormal_Screen");
    EXPECT_EQ(filters->parentWidget(), MainForm->centralWidget());
    EXPECT_FALSE(MainForm->State.ImageProcessing);
    EXPECT_FALSE(filters->isVisibleTo(MainForm));
}

TEST_F(ImageViewer, AViewerNoScreenShowsComesBackBesideTheMainWindow) {
    ShowOn(kLeft);
    Choose("N640_480_Screen");
    Snapshot(Picture(320, 240));
    // Far outside both screens.
    MainForm->ImageViewForm->move(-3000, 5000);
    Snapshot(Picture(320, 240));
    // The next snapshot brings the viewer back into the main window's screen area rather than
    // leaving it where nobody can see it.
    EXPECT_TRUE(InsideArea(MainForm->ImageViewForm->frameGeometry(), kLeft));
    EXPECT_EQ(MainForm->ImageViewForm->ImageViewMap->Picture().constBits(), MainForm->MainPicture().constBits());
}

TEST_F(ImageViewer, ThePartInViewIsPaintedOnePicturePixelPerPixelInItsColours) {
    QImage picture(300, 200, QImage::Format_BGR888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixelColor(x, y, QColor(x % 256, y, (x + y) % 256));
    TImageViewMap map(nullptr);
    map.SetPicture(picture);
    EXPECT_EQ(map.size(), picture.size());
    // Worked example: view point (0, 0) must hold picture pixel (120, 50), whose colour is (120,
    // 50, 170).
    const QRect part(120, 50, 90, 70);  // scrolled away from the picture's origin
    const QImage shown = map.grab(part).toImage();
    ASSERT_EQ(shown.size(), part.size());
    for (const QPoint p : {QPoint(0, 0), QPoint(89, 69), QPoint(45, 10)})
        EXPECT_EQ(shown.pixelColor(p), picture.pixelColor(part.topLeft() + p)) << p.x() << "," << p.y();
}

TEST_F(ImageViewer, AStaleWorkFileGoesAtCreationAndAtTheEnd) {
    const QString file = MainForm->Folders.ViewerWorkFile;
    auto writeStale = [&] {
        QFile stale(file);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // Any contents will do: the check is only whether the file exists.
        stale.write("BM");
    };
    writeStale();
    // Creating a viewer removes the leftover work file.
    auto* viewer = new TImageViewForm(MainForm, file);
    EXPECT_FALSE(QFile::exists(file));
    writeStale();
    // Destroying the viewer removes the file written after it was created.
    delete viewer;
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
}  // namespace mivo::test
