// Measuring with the mouse on the real pipeline of the simulated camera:
// sub-pixel mouse events on the live and the frozen picture, the history,
// resizing, and the measured picture saved, copied and read back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>

#include "AppTexts.h"
#include "ColorDialogs.h"
#include "ComponentMouse.h"
#include "FileDialogs.h"
#include "Globalvar.h"
#include "MainForm.h"
#include "MainFormFixture.h"
#include "MeasureRecords.h"
#include "MeasureRender.h"
#include "MessageBox.h"
#include "Micrometer.h"
#include "MicrometerMarks.h"
#include "ScaleMath.h"
#include "SimulatedCamera.h"
#include "TestProfile.h"
#include "VideoCameraDS.h"
#include "VideoWindow.h"
#include "WaitFor.h"
#include "WindowLayout.h"

using namespace mivo;
using namespace mivo::test;
using test::MarkCentres;
using test::WaitFor;

namespace {

constexpr unsigned kPen = 0x00AA00;  // 0x00BBGGRR
constexpr QRgb kPenRgb = 0x00AA00;   // green either way

bool IsPen(const QImage& image, int x, int y) {
    return image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == kPenRgb;
}

class MainFormMeasureMouse : public test::MainFormFixture {
protected:
    MainFormMeasureMouse() : MainFormFixture(Camera::Plugged) {}
    void SetUp() override {
        MainFormFixture::SetUp();
        ShowConnected();
        ASSERT_TRUE(MainForm->State.CameraConnected);
        ASSERT_TRUE(WaitFor([] { return !Camera()->GetStreamImage().isNull(); }));
        Click("ChangeModeTB_Draw");
        MainForm->Measure().draw.PenColor = kPen;
        MainForm->Measure().hideRuler = true;  // the rulers stay out of the pixels looked at
    }
    static TVideoCameraDS* Camera() { return MainForm->VideoCameraDS1; }
    static void Click(const char* button) {
        MainForm->ToolButton(button)->click();
        Refresh();
    }
    static void Choose(const char* style) {
        MainForm->MenuItem(style)->trigger();
        Refresh();
    }
    static void Mouse(QEvent::Type type, const QPointF& at, Qt::MouseButton button = Qt::LeftButton) {
        test::SendMouse(Camera(), type, at, button);
    }
    // The mouse moved with no button held.
    static void Hover(const QPointF& at) { test::SendMouse(Camera(), QEvent::MouseMove, at, Qt::NoButton); }
    static void Drag(const QPointF& from, const QPointF& to) {
        test::DragMouse(Camera(), from, to);
        Refresh();
    }
    static const QImage& Overlay() { return Camera()->VideoWindow->OverlayBitmap(); }
};

}  // namespace

TEST_F(MainFormMeasureMouse, OneMillimetreMeasuredOnTheLivePicture) {
    Choose("ST_Line");
    // 400 x 300 shows the 640 x 480 picture of 1.28 mm: 1 mm is 312.5 window pixels.
    const QPointF from(40.25, 150.25), to(352.75, 150.25);
    Drag(from, to);
    EXPECT_NEAR(MainForm->Measure().info.LineLength, 1.0, 1e-9);
    EXPECT_FALSE(MainForm->Measure().draw.Dragging);
    // On the overlay, over the live picture, the line lies where the mouse went.
    const QImage overlay = Overlay();
    ASSERT_EQ(overlay.size(), QSize(400, 300));
    EXPECT_TRUE(IsPen(overlay, 41, 150));
    EXPECT_TRUE(IsPen(overlay, 352, 150));
    EXPECT_FALSE(IsPen(overlay, 200, 148));
    // Dragged past the window's edge, the line stops at the picture's edge.
    Drag(QPointF(200, 20), QPointF(520.3, -40));
    EXPECT_EQ(MainForm->Measure().draw.X2, 640);
    EXPECT_EQ(MainForm->Measure().draw.Y2, 0);
    EXPECT_TRUE(IsPen(Overlay(), 399, 0) || IsPen(Overlay(), 398, 0) || IsPen(Overlay(), 399, 1));
    // A press and release on one pixel draws nothing and keeps the last shape.
    Mouse(QEvent::MouseButtonPress, QPointF(100.1, 100.1));
    Mouse(QEvent::MouseButtonRelease, QPointF(100.4, 100.3));
    EXPECT_FALSE(MainForm->Measure().draw.Dragging);
    // The edge line is still shown: it crosses column 300 near row 10.
    EXPECT_TRUE(IsPen(Overlay(), 300, 9) || IsPen(Overlay(), 300, 10) || IsPen(Overlay(), 300, 11));
}

TEST_F(MainFormMeasureMouse, RightClicksAndPressesWithoutAPictureDoNothing) {
    Choose("ST_Line");
    Mouse(QEvent::MouseButtonPress, QPointF(10, 10), Qt::RightButton);
    EXPECT_FALSE(MainForm->Measure().draw.Dragging);
    EXPECT_FALSE(Camera()->Frozen);
    // While calibrating it stops and resumes the picture.
    MainForm->Measure().scale.Calibrating = true;
    Mouse(QEvent::MouseButtonPress, QPointF(10, 10), Qt::RightButton);
    EXPECT_TRUE(Camera()->Frozen);
    Mouse(QEvent::MouseButtonPress, QPointF(10, 10), Qt::RightButton);
    EXPECT_FALSE(Camera()->Frozen);
    MainForm->Measure().scale.Calibrating = false;
    MainForm->Connect_BtnClick();  // disconnects: no picture
    Refresh();
    Mouse(QEvent::MouseButtonPress, QPointF(10, 10));
    EXPECT_FALSE(MainForm->Measure().draw.Dragging);
}

TEST_F(MainFormMeasureMouse, FrozenShapesSurviveUndoRedoAndResizingAndAreSavedOnTheMarks) {
    Click("DrawRulerTB_LockFrame");
    ASSERT_TRUE(Camera()->Frozen);
    ASSERT_TRUE(MainForm->MeasureFrozen());
    Click("DrawRulerTB_Overlap");
    ASSERT_TRUE(Camera()->OverlapMode);
    Choose("ST_Line");
    const QImage frozen = Camera()->StillImage->Picture();
    ASSERT_EQ(frozen.size(), QSize(640, 480));
    // A line from mark 0 to mark 100 of the micrometer, one row above its base.
    const int row = 480 / 2 - 4;
    const std::vector<double> marks = MarkCentres(frozen, row);
    ASSERT_GE(marks.size(), 101u);
    const double first = marks.front(), last = marks[100];
    const double y = row + 0.5 - 20;  // above the marks, so the line is not lost in them
    auto window = [](double px, double py) { return QPointF(px / 1.6 - 0.5, py / 1.6 - 0.5); };
    Drag(window(first, y), window(last, y));
    EXPECT_NEAR(MainForm->Measure().info.LineLength, 1.0, 0.01);
    Choose("ST_Rectangle");
    Drag(window(first, 300), window(last, 400));
    Choose("ST_2PointsCircle");
    Drag(window(100, 100), window(200, 100));
    EXPECT_TRUE(Camera()->CanUndo());

    Click("DrawRulerTB_Undo");
    Click("DrawRulerTB_Undo");
    EXPECT_EQ(Camera()->History.Shown().size(), 1u);
    Camera()->resize(800, 600);  // the component's every resize redraws
    Refresh();
    Camera()->resize(400, 300);
    Refresh();
    Click("DrawRulerTB_Redo");
    Click("DrawRulerTB_Redo");
    EXPECT_EQ(Camera()->History.Shown().size(), 3u);
    EXPECT_FALSE(Camera()->CanRedo());
    // The redo steps are back on the layer at their place.
    const QImage layer = Camera()->MeasureImage->Picture();
    ASSERT_EQ(layer.size(), QSize(400, 300));
    EXPECT_TRUE(IsPen(layer, int(first / 1.6) + 2, int(300 / 1.6)));

    // A colour chosen after the last shape stays chosen through the save.
    MainForm->Answers.Colors.Queue(0x0000FFu);
    Click("DrawRulerTB_SetColor");
    const unsigned chosen = MainForm->Measure().draw.PenColor;
    EXPECT_EQ(chosen, 0x0000FFu);

    QTemporaryDir dir;
    const QString file = dir.filePath("measured.bmp");
    MainForm->Answers.Files.Queue({file, 1});
    Click("DrawRulerTB_SaveImage");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(MainForm->Measure().draw.PenColor, chosen);
    EXPECT_EQ(MainForm->Measure().clickCount, 0);
    // Linked to its file and not changed.
    EXPECT_EQ(MainForm->PictureState.File(), file);
    EXPECT_FALSE(MainForm->PictureChanged());

    // Read back by Qt's own reader: the line runs from mark 0 to mark 100.
    const QImage saved(file);
    ASSERT_EQ(saved.size(), QSize(640, 480));
    const int savedRow = int(y);
    EXPECT_TRUE(IsPen(saved, int(first) + 1, savedRow));
    EXPECT_TRUE(IsPen(saved, int(last) - 1, savedRow));
    EXPECT_FALSE(IsPen(saved, int(first) - 3, savedRow));
    EXPECT_FALSE(IsPen(saved, int(last) + 3, savedRow));
    // The rectangle's edges at the marks' columns, at picture size.
    EXPECT_TRUE(IsPen(saved, int(first), 350));  // the pixel holding the point
    // Everywhere away from the shapes the saved picture is the frozen one.
    EXPECT_EQ(saved.pixel(600, 50), frozen.convertToFormat(QImage::Format_RGB32).pixel(600, 50));
}

TEST_F(MainFormMeasureMouse, LabelsFollowTheScaleSetAfterItChanges) {
    Click("DrawRulerTB_LockFrame");
    Choose("ST_Line");
    Drag(QPointF(40, 100), QPointF(352.5, 100));
    EXPECT_NEAR(MainForm->Measure().info.LineLength, 1.0, 0.01);
    const QImage before = Camera()->SaveDrawImage();
    SetSpans(MainForm->Measure().scale, 256, 192);  // twice the span: twice the length
    MainForm->DrawRulersAfresh();
    const QImage after = Camera()->SaveDrawImage();
    EXPECT_NE(before, after);  // the label changed with the set
    const MeasureInfo m = MeasureShape(*Camera()->LoneShape, QSize(640, 480), MainForm->Measure().scale);
    EXPECT_NEAR(m.LineLength, 2.0, 0.02);
}

TEST_F(MainFormMeasureMouse, AThreePointCircleFollowsTheMouseWithoutTheButtonOverAFrozenPicture) {
    Click("DrawRulerTB_LockFrame");
    Choose("ST_3PointsCircle");
    Drag(QPointF(100, 200), QPointF(190, 200));
    ASSERT_EQ(MainForm->Measure().clickCount, 1);
    const QImage placed = Camera()->MeasureImage->Picture();
    Hover(QPointF(170, 260));
    const QImage following = Camera()->MeasureImage->Picture();
    EXPECT_NE(following, placed);
    EXPECT_TRUE(IsPen(following, 180, 230) || IsPen(following, 181, 230) || IsPen(following, 179, 230));
    Mouse(QEvent::MouseButtonPress, QPointF(170, 260));
    Mouse(QEvent::MouseButtonRelease, QPointF(170, 260));
    EXPECT_EQ(MainForm->Measure().clickCount, 0);
    EXPECT_GT(MainForm->Measure().info.Circumference, 0);
}

TEST_F(MainFormMeasureMouse, UndoWaitsWhileAShapeIsHalfBuiltAndUnpluggingClearsADrag) {
    Click("DrawRulerTB_Overlap");
    Choose("ST_Line");
    Drag(QPointF(20, 20), QPointF(200, 20));
    EXPECT_TRUE(MainForm->ToolButton("DrawRulerTB_Undo")->isEnabled());
    Choose("ST_3PointsAngle");
    Drag(QPointF(20, 50), QPointF(200, 50));  // the first arm
    EXPECT_EQ(MainForm->Measure().clickCount, 1);
    EXPECT_FALSE(MainForm->ToolButton("DrawRulerTB_Undo")->isEnabled());
    // A three-point angle follows the mouse without the button: unplugged now.
    EXPECT_TRUE(MainForm->Measure().draw.Dragging);
    UnplugSimulatedCamera(cameraId);
    ASSERT_TRUE(WaitFor([] { return !MainForm->State.DevicePresent; }));
    Refresh();
    EXPECT_FALSE(MainForm->Measure().draw.Dragging);
    EXPECT_EQ(MainForm->Measure().clickCount, 0);
    EXPECT_FALSE(Camera()->History.CanUndo());
}

TEST_F(MainFormMeasureMouse, AFailedGrabChangesNothingAndAnUnwrittenSaveLeavesTheMeasuredPictureUnsaved) {
    Choose("ST_Line");
    Drag(QPointF(20, 20), QPointF(200, 20));
    const QImage shown(8, 8, QImage::Format_BGR888);
    ShowPicture(shown);
    MainForm->Connect_BtnClick();  // disconnected: nothing to grab
    Refresh();
    MainForm->Answers.Messages.Queue(kMsgOk);
    MainForm->Save_ImageFileWithScale();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_EQ(MainForm->Answers.MessagesShown.back().Text, Texts().MessgeBoxData["CannotSnapShot_MsgBox"]);
    EXPECT_EQ(MainForm->MainPicture().cacheKey(), shown.cacheKey());

    MainForm->Connect_BtnClick();
    Refresh();
    ASSERT_TRUE(WaitFor([] { return !Camera()->GetStreamImage().isNull(); }));
    Click("ChangeModeTB_Draw");
    MainForm->Answers.Files.Queue({});  // the save is cancelled
    MainForm->Save_ImageFileWithScale();
    EXPECT_EQ(MainForm->MainPicture().size(), QSize(640, 480));
    EXPECT_TRUE(MainForm->PictureState.File().isEmpty());
    EXPECT_TRUE(MainForm->PictureChanged());
    // Copying asks about the unsaved picture first, then fills the clipboard.
    MainForm->Answers.ClearMessages();
    MainForm->Answers.Messages.Queue(kMsgCancel);
    Click("DrawRulerTB_CopyImage");
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_EQ(MainForm->Answers.MessagesShown.back().Text, Texts().MessgeBoxData["WhetherSaveImage_MsgBox"]);
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(640, 480));
}

TEST_F(MainFormMeasureMouse, APictureThatDoesNotDecodeIsNamedAndNothingFreezes) {
    QTemporaryDir dir;
    const QString file = dir.filePath("broken.jpg");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    MainForm->Answers.Files.Queue({file, 2});
    MainForm->Answers.Messages.Queue(kMsgOk);
    Click("DrawRulerTB_LoadImage");
    EXPECT_FALSE(MainForm->ToolButton("DrawRulerTB_LoadImage")->isChecked());
    EXPECT_FALSE(MainForm->MeasureFrozen());
    EXPECT_FALSE(Camera()->Frozen);
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_TRUE(MainForm->Answers.MessagesShown.back().Text.contains("broken.jpg"));
}

TEST_F(MainFormMeasureMouse, EveryFlipModeFreezesAndSavesThePictureAsShown) {
    for (int mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        Camera()->SetFlipMode(mode);
        Click("DrawRulerTB_LockFrame");
        ASSERT_TRUE(Camera()->Frozen);
        MainForm->Measure().hideRuler = true;  // releasing showed them again
        QImage grabbed;
        ASSERT_TRUE(Camera()->VideoSnapShot(grabbed, 0));  // the paused frame, turned as shown
        EXPECT_EQ(Camera()->StillImage->Picture().convertToFormat(QImage::Format_RGB32),
                  grabbed.convertToFormat(QImage::Format_RGB32));
        // Without shapes or rulers the measured picture is the frozen one.
        EXPECT_EQ(Camera()->SaveDrawImage().convertToFormat(QImage::Format_RGB32),
                  grabbed.convertToFormat(QImage::Format_RGB32));
        Click("DrawRulerTB_LockFrame");
        ASSERT_FALSE(Camera()->Frozen);
    }
}

// Frames still on their way through the pausing pipeline (here: the engine
// let run on behind the frozen picture) change nothing that is taken: the
// snapshot and the measured picture are the picture the user froze.
TEST_F(MainFormMeasureMouse, FramesArrivingAfterTheFreezeChangeNothingTaken) {
    Click("DrawRulerTB_LockFrame");
    ASSERT_TRUE(Camera()->Frozen);
    MainForm->Measure().hideRuler = true;
    const QImage frozen = Camera()->StillImage->Picture().convertToFormat(QImage::Format_RGB32);
    CameraEngine& engine = Camera()->Engine();
    const QImage frozenFrame = Camera()->GetStreamImage();
    engine.Resume();
    // Until the stage has drifted: the newest frame differs from the frozen one.
    ASSERT_TRUE(WaitFor([&] { return engine.GrabFrame() != frozenFrame; }, 15000));
    QImage grabbed;
    ASSERT_TRUE(Camera()->VideoSnapShot(grabbed, 0));
    EXPECT_EQ(grabbed.convertToFormat(QImage::Format_RGB32), frozen);
    EXPECT_EQ(Camera()->SaveDrawImage().convertToFormat(QImage::Format_RGB32), frozen);
    Click("DrawRulerTB_LockFrame");
    ASSERT_FALSE(Camera()->Frozen);
}

namespace {

// A row of the picture that crosses all 101 marks, and their centres.
bool MarkRow(const QImage& frame, int& row, std::vector<double>& marks) {
    for (row = frame.height() / 2 + kDriftAmplitude_px; row > frame.height() / 4; --row) {
        marks = MarkCentres(frame, row);
        if (marks.size() == 101) return true;
    }
    return false;
}

}  // namespace

// The stage drifts: a measured picture saved or copied a while after the line
// was drawn from mark 0 shows the frame the line was drawn on, with the line
// still starting at mark 0 (not on a newer frame where mark 0 moved away).
TEST_F(MainFormMeasureMouse, TheSavedLivePictureIsTheFrameTheShapesWereDrawnOn) {
    Choose("ST_Line");
    int row = 0;
    std::vector<double> marks;
    // 400 x 300 shows 640 x 480: a window position w points at (w + 0.5) * 1.6.
    auto window = [](double x, double y) { return QPointF(x / 1.6 - 0.5, y / 1.6 - 0.5); };
    // The line is aimed at the marks of the frame read before the drag; on a
    // slow machine the stage may move while it is drawn, and then it is drawn
    // again.
    bool steady = false;
    int drawnRow = 0;
    for (int attempt = 0; attempt < 5 && !steady; ++attempt) {
        ASSERT_TRUE(MarkRow(Camera()->GetStreamImage(), row, marks));
        Drag(window(marks[0], row + 0.4), window(marks[50], row + 0.4));
        drawnRow = static_cast<int>(MainForm->Measure().draw.Y1);
        int r = 0;
        std::vector<double> after;
        steady = MarkRow(Camera()->GetStreamImage(), r, after) && std::abs(after[0] - marks[0]) < 0.5;
    }
    ASSERT_TRUE(steady);
    // Wait until the stage has moved mark 0 by at least two pixels.
    ASSERT_TRUE(WaitFor(
        [&] {
            int r = 0;
            std::vector<double> now;
            return MarkRow(Camera()->GetStreamImage(), r, now) && std::abs(now[0] - marks[0]) >= 2;
        },
        15000));
    const QImage saved = Camera()->SaveDrawImage();
    ASSERT_FALSE(saved.isNull());
    std::vector<int> line;
    for (int x = 0; x < saved.width(); ++x)
        if (IsPen(saved, x, drawnRow)) line.push_back(x);
    ASSERT_FALSE(line.empty());
    const std::vector<double> savedMarks = MarkCentres(saved, drawnRow - 1);
    ASSERT_EQ(savedMarks.size(), 101u);
    EXPECT_NEAR(line.front() + 0.5, savedMarks[0], 1.0);
}

// The simulated camera at MJPG 1280 x 720 in the window By Resolution: ten
// divisions upright read 0.100 mm, the rulers' ticks are as far apart on both
// axes, and a calibration over 500 pixels typed as 0.05 mm reads back
// 0.050 mm. With MIVO_SHOT_DIR set, the window and the measured picture are
// written there to be looked at.
TEST_F(MainFormMeasureMouse, MeasuringAt1280x720ReadsTrueOnBothAxes) {
    std::optional<VideoFormat> wide;
    for (const VideoFormat& f : Camera()->GetVideoFormats())
        if (f.width == 1280 && f.height == 720 && f.mediaType == QLatin1String("image/jpeg")) wide = f;
    ASSERT_TRUE(wide);
    ASSERT_TRUE(Camera()->ApplyVideoFormat(*wide));
    MainForm->RunWindowSize(kSizeByResolution);
    Refresh();
    ASSERT_TRUE(WaitFor([] { return Camera()->GetStreamImage().size() == QSize(1280, 720); }));
    const QSize client = Camera()->size();
    MainForm->Measure().hideRuler = false;
    MainForm->Measure().scale.HorizontalPosition = 1;  // top
    MainForm->Measure().scale.VerticalPosition = 1;    // left
    MainForm->Measure().scale.HorizontalOrigin = 0;
    MainForm->Measure().scale.VerticalOrigin = 0;
    Choose("ST_Line");
    const double fx = 1280.0 / client.width(), fy = 720.0 / client.height();
    auto window = [&](double x, double y) { return QPointF(x / fx - 0.5, y / fy - 0.5); };

    // Ten divisions are 100 picture pixels (1000 per mm): drawn upright.
    Drag(window(700.5, 300.5), window(700.5, 400.5));
    // Within a window pixel's share of the line.
    EXPECT_NEAR(MainForm->Measure().info.LineLength, 0.100, 0.0005 + fy / 1000);
    const double upright = MainForm->Measure().info.LineLength;

    // The rulers' 0.1 mm ticks, on the layer at the window's size.
    const QImage overlay = Overlay();
    std::vector<int> across, down;
    for (int x = 15; x < overlay.width(); ++x)
        if ((overlay.pixel(x, 3) & 0xFFFFFF) == 0xFF0000 && (overlay.pixel(x, 7) & 0xFFFFFF) == 0xFF0000) across.push_back(x);
    for (int y = 15; y < overlay.height(); ++y)
        if ((overlay.pixel(3, y) & 0xFFFFFF) == 0xFF0000 && (overlay.pixel(7, y) & 0xFFFFFF) == 0xFF0000) down.push_back(y);
    ASSERT_GE(across.size(), 2u);
    ASSERT_GE(down.size(), 2u);
    EXPECT_NEAR((across[1] - across[0]) * fx, (down[1] - down[0]) * fy, 1.0 * std::max(fx, fy));

    const QString shots = qEnvironmentVariable("MIVO_SHOT_DIR");
    if (!shots.isEmpty()) {
        MainForm->grab().save(shots + QStringLiteral("/window_upright.png"));
        Camera()->SaveDrawImage().save(shots + QStringLiteral("/measured_upright.png"));
    }

    // A calibration: 500 picture pixels typed as 0.05 mm.
    SetCalibration(MainForm->Measure().scale, SpansFromCalibration(500, 0.05, {1280, 720}, 1280).pixelsPerMM,
                   {1280, 720});
    Drag(window(100.5, 600.5), window(600.5, 600.5));
    EXPECT_NEAR(MainForm->Measure().info.LineLength, 0.050, 0.05e-3 + 0.05 / 500 * fx);
    if (!shots.isEmpty()) {
        MainForm->grab().save(shots + QStringLiteral("/window_calibrated.png"));
        Camera()->SaveDrawImage().save(shots + QStringLiteral("/measured_calibrated.png"));
        QFile values(shots + QStringLiteral("/values.txt"));
        if (values.open(QIODevice::WriteOnly))
            values.write(QStringLiteral("client %1x%2 upright %3 calibrated %4\n")
                             .arg(client.width())
                             .arg(client.height())
                             .arg(upright, 0, 'f', 4)
                             .arg(MainForm->Measure().info.LineLength, 0, 'f', 4)
                             .toUtf8());
    }
}
