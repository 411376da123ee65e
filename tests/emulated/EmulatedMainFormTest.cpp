// The main window on the emulated UVC camera (scripts/with-emulated-camera
// runs this program): the snapshot button through evdev while the window is
// minimised, a camera that stops sending frames, and a read error, through
// the program's real handlers and camera engine.
#include "MainFormFixture.h"
#include "AppTexts.h"
#include "AppWindows.h"
#include "CalibrateWindow.h"
#include "MeasureRecords.h"
#include "RulerDialogs.h"
#include "Globalvar.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "MicrometerMarks.h"
#include "VideoCameraDS.h"
#include "VideoFormatDlg.h"
#include "WaitFor.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "EmulatedDevice.h"

using namespace mivo;
using namespace mivo::test;
using test::ReadBack;
using test::SendToCamera;
using test::WaitFor;

namespace {

// The row of the micrometer's base line: the row with the most dark pixels.
int BaseRow(const QImage& picture) {
    int best = 0, bestCount = -1;
    for (int y = 0; y < picture.height(); ++y) {
        int count = 0;
        for (int x = 0; x < picture.width(); ++x) count += qGray(picture.pixel(x, y)) < 130;
        if (count > bestCount) best = y, bestCount = count;
    }
    return best;
}

QStringList& Warnings() {
    static QStringList warnings;
    return warnings;
}

class EmulatedMainForm : public test::MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        Warnings().clear();
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { Warnings() << m; });
        MainForm->show();
        Refresh();
    }
    void TearDown() override {
        qInstallMessageHandler(previous_);
        MainFormFixture::TearDown();
    }
    void ConnectCamera() {
        ASSERT_TRUE(WaitFor([] { return MainForm->State.DevicePresent; }));
        MainForm->Connect_BtnClick();
        ASSERT_TRUE(MainForm->State.CameraConnected);
        ASSERT_TRUE(WaitFor([] {
            QImage frame;
            return MainForm->VideoCameraDS1->VideoSnapShot(frame) && !frame.isNull();
        }));
        Refresh();
    }
    static QToolButton* Button(const char* name) { return MainForm->ToolButton(QLatin1String(name)); }
    static void Click(const char* name) {
        Button(name)->click();
        Refresh();
    }
    QtMessageHandler previous_ = nullptr;
};

}  // namespace

// The user presses the camera's button, and, seeing nothing happen (the save
// question of the unsaved picture is behind the minimised window), presses
// it again. The question is never asked over itself, and the second press
// brings its picture once the first question is answered.
TEST_F(EmulatedMainForm, ButtonPressedTwiceWhileMinimisedTakesBothPicturesAskingOnceEach) {
    ConnectCamera();
    if (MainForm->MenuItem("AutoSave")->isChecked()) MainForm->MenuItem("AutoSave")->trigger();
    QImage unsaved(64, 48, QImage::Format_BGR888);
    unsaved.fill(qRgb(1, 2, 3));
    MainForm->PictureState.TakeSnapshot(unsaved);
    MainForm->ShowMainPicture();
    MainForm->showMinimized();

    int asked = 0;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        if (!MainForm->MessageBoxDlg->isVisible()) return;
        if (++asked == 1) {
            EXPECT_EQ(SendToCamera(QStringLiteral("click")), QStringLiteral("ok"));
            QTest::qWait(1600);  // the gallery timer comes round three times
        }
        MainForm->MessageBoxDlg->CancelBtn->click();  // not saved
    });
    answerer.start(50);
    ASSERT_EQ(SendToCamera(QStringLiteral("click")), QStringLiteral("ok"));
    EXPECT_TRUE(WaitFor([&] { return asked == 2 && !MainForm->MessageBoxDlg->isVisible(); }, 10000)) << asked;
    QTest::qWait(1100);
    answerer.stop();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(Warnings().join('\n').contains(QStringLiteral("Recursive"))) << Warnings().join('\n').toStdString();
    // The second press's picture is in the view, unsaved.
    EXPECT_EQ(MainForm->MainPicture().size(), QSize(640, 480));
    EXPECT_EQ(MainForm->MainPicture().cacheKey(), MainForm->VideoCameraDS1->Session().StillButtonPicture.cacheKey());
    EXPECT_TRUE(MainForm->PictureChanged());
}

// The camera sends nothing for a while: a notice over the picture says so,
// the program goes on answering, and the notice goes when frames come back.
TEST_F(EmulatedMainForm, AStallShowsANoticeUntilFramesComeBack) {
    ConnectCamera();
    QLabel* notice = MainForm->StallNotice;
    EXPECT_FALSE(notice->isVisible());
    ASSERT_EQ(SendToCamera(QStringLiteral("stall 5000")), QStringLiteral("ok"));
    EXPECT_TRUE(WaitFor([&] { return notice->isVisible(); }, 4500));
    EXPECT_EQ(notice->text(), Texts().LabelCaptionData["CameraStalled_Lab"]);
    EXPECT_TRUE(MainForm->State.CameraConnected);
    EXPECT_TRUE(WaitFor([&] { return !notice->isVisible(); }, 6000));
    EXPECT_TRUE(MainForm->State.CameraConnected);
}

// A read error stops the camera: the window returns to the logo, which says
// what happened (no question to answer), and Connect starts the camera again.
TEST_F(EmulatedMainForm, AReadErrorReturnsToTheLogoSayingTheCameraStopped) {
    ConnectCamera();
    MainForm->Answers.Messages.Queue(kMsgOk);  // a message box would be answered, not wait
    ASSERT_EQ(SendToCamera(QStringLiteral("eio")), QStringLiteral("ok"));
    ASSERT_TRUE(WaitFor([] { return !MainForm->State.CameraConnected; }));
    Refresh();
    EXPECT_TRUE(Visible(MainForm->LogoPanel));
    EXPECT_EQ(MainForm->DeviceStateLabel->text(), Texts().LabelCaptionData["CameraStopped_Lab"]);
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());
    EXPECT_FALSE(MainForm->StallNotice->isVisible());
    ConnectCamera();
}

// The video control tool bar: each bar writes its control on the camera (read
// back by another process) and the exposure button switches the camera's
// automatic exposure off and on.
TEST_F(EmulatedMainForm, VideoControlBarsWriteTheCameraControls) {
    ConnectCamera();
    Click("ChangeModeTB_VideoCtrl");
    for (const char* b : {"VideoCtrlTB_Brightness", "VideoCtrlTB_Contrast", "VideoCtrlTB_Exposure"}) {
        ASSERT_TRUE(Button(b)->isEnabled()) << b;
        Click(b);
    }
    EXPECT_TRUE(WaitFor([] { return ReadBack("auto_exposure").startsWith(QStringLiteral("auto_exposure: 1 ")); }))
        << ReadBack("auto_exposure").toStdString();
    const struct {
        const char* bar;
        int position;
        const char* control;
    } bars[] = {{"VideoCtrlTB_BrightnessTKB", -20, "brightness"}, {"VideoCtrlTB_ExposureTKB", 400, "exposure_time_absolute"}};
    for (const auto& b : bars) {
        MainForm->TrackBar(QLatin1String(b.bar))->setValue(b.position);
        const QString wanted = QStringLiteral("%1: %2").arg(QLatin1String(b.control)).arg(b.position);
        EXPECT_TRUE(WaitFor([&] { return ReadBack(b.control) == wanted; })) << ReadBack(b.control).toStdString();
    }
    MainForm->TrackBar(QStringLiteral("VideoCtrlTB_ContrastTKB"))->setValue(60);
    EXPECT_TRUE(WaitFor([] { return ReadBack("contrast") != QStringLiteral("contrast: 32"); }));
    Click("VideoCtrlTB_Exposure");
    EXPECT_TRUE(WaitFor([] { return ReadBack("auto_exposure").startsWith(QStringLiteral("auto_exposure: 3 ")); }))
        << ReadBack("auto_exposure").toStdString();
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());
}

// Run beside a camera without exposure time (--without-control 0x009a0902):
// its button stays disabled, the others work.
TEST_F(EmulatedMainForm, WithoutExposureTimeTheExposureButtonStaysDisabled) {
    ConnectCamera();
    Click("ChangeModeTB_VideoCtrl");
    EXPECT_FALSE(Button("VideoCtrlTB_Exposure")->isEnabled());
    EXPECT_TRUE(Button("VideoCtrlTB_Brightness")->isEnabled());
    EXPECT_TRUE(Button("VideoCtrlTB_Contrast")->isEnabled());
}

// The Video Format dialog switches between the camera's uncompressed and
// MJPG formats and sizes; the live picture follows, measured on its frames:
// the size, and the micrometer's 101 marks over 1 mm at 500 px per mm for a
// 640-wide frame.
TEST_F(EmulatedMainForm, VideoFormatDialogSwitchesFormatsAndThePictureFollows) {
    ConnectCamera();
    const struct {
        const char* caption;
        QSize size;
    } choices[] = {{"MJPG 1280 x 1024, 30 fps", {1280, 1024}},
                   {"YUY2 1280 x 720, 15 fps", {1280, 720}},
                   {"MJPG 640 x 480, 30 fps", {640, 480}},
                   {"YUY2 640 x 480, 30 fps", {640, 480}}};
    for (const auto& c : choices) {
        bool found = false;
        QStringList offered;
        MainForm->VideoCameraDS1->Answers.VideoFormat = [&](TVideoFormatDlg& dlg) {
            for (int i = 0; i < dlg.FormatList->count(); ++i) offered << dlg.FormatList->item(i)->text();
            const auto items = dlg.FormatList->findItems(QLatin1String(c.caption), Qt::MatchExactly);
            if (items.isEmpty()) return false;
            dlg.FormatList->setCurrentItem(items.front());
            found = true;
            return true;
        };
        MainForm->MenuItem(QStringLiteral("VideoFormat"))->trigger();
        MainForm->VideoCameraDS1->Answers.VideoFormat = nullptr;
        ASSERT_TRUE(found) << c.caption << " among " << offered.join(',').toStdString();
        CameraEngine& engine = MainForm->VideoCameraDS1->Engine();
        const auto now = engine.GrabbedFrames();
        ASSERT_TRUE(WaitFor([&] { return engine.GrabbedFrames() >= now + 3 && engine.GrabFrame().size() == c.size; }))
            << c.caption << ' ' << engine.GrabFrame().width();
        const QImage frame = engine.GrabFrame();
        const std::vector<double> marks = test::MarkCentres(frame, BaseRow(frame) - 5 * c.size.width() / 640);
        ASSERT_EQ(marks.size(), 101u) << c.caption;
        EXPECT_NEAR(marks.back() - marks.front(), 500.0 * c.size.width() / 640, 2.0) << c.caption;
        EXPECT_TRUE(MainForm->State.CameraConnected);
    }
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());
}

// The camera is unplugged while live: the window returns to the logo saying
// the camera is gone; plugged in again, it is found and Connect starts it.
TEST_F(EmulatedMainForm, UnplugWhileLiveAndReplugReconnects) {
    ConnectCamera();
    ASSERT_EQ(SendToCamera(QStringLiteral("unplug")), QStringLiteral("ok"));
    EXPECT_TRUE(WaitFor([] { return !MainForm->State.DevicePresent; }));
    Refresh();
    EXPECT_FALSE(MainForm->State.CameraConnected);
    EXPECT_EQ(MainForm->DeviceStateLabel->text(), Texts().LabelCaptionData["DeviceNotToFound_Lab"]);
    ASSERT_EQ(SendToCamera(QStringLiteral("replug")), QStringLiteral("ok"));
    EXPECT_TRUE(WaitFor([] {
        Refresh();
        return MainForm->State.DevicePresent;
    }));
    EXPECT_EQ(MainForm->DeviceStateLabel->text(), Texts().LabelCaptionData["DeviceToFound_Lab"]);
    ConnectCamera();
}

// The camera is unplugged while the calibration window shows it (the window
// has opened the camera itself, the main picture is stopped): the window
// closes without a question and the main window says the camera is gone.
TEST_F(EmulatedMainForm, UnplugDuringCalibrationClosesTheWindowAndTellsTheCameraIsGone) {
    ConnectCamera();
    bool windowLive = false, closed = false;
    MainForm->Answers.Calibration = [&](TCalibrateWindow& w) {
        windowLive = WaitFor([&] { return w.VideoCameraDS1->Session().GraphConnected && !w.CoverPanel->isVisible(); });
        EXPECT_EQ(SendToCamera(QStringLiteral("unplug")), QStringLiteral("ok"));
        closed = WaitFor([&] { return !w.isVisible(); });
    };
    MainForm->Measure().scale.DetectedWidthCM = 52;  // no question about the monitor's width
    MainForm->Answers.Messages.Queue(kMsgOk);       // a message box would be answered, not wait
    MainForm->SetRulerDlg->show();
    MainForm->SetRulerDlg->SemiAutomaticBtn->click();
    MainForm->Answers.Calibration = nullptr;
    EXPECT_TRUE(windowLive);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(MainForm->Measure().scale.Calibrating);
    EXPECT_TRUE(WaitFor([] { return !MainForm->State.DevicePresent; }));
    MainForm->SetRulerDlg->hide();
    Refresh();
    EXPECT_FALSE(MainForm->State.CameraConnected);
    EXPECT_EQ(MainForm->DeviceStateLabel->text(), Texts().LabelCaptionData["DeviceNotToFound_Lab"]);
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());

    ASSERT_EQ(SendToCamera(QStringLiteral("replug")), QStringLiteral("ok"));  // for the cases after this one
}

// Left off: a limit of the emulation, not of the program. Once a calibration
// window has run (its camera component watches the devices with a second
// device monitor), the main window's engine hears no more unplug or plug-in.
// A plain GStreamer program shows the same beside the emulated camera: with a
// second device monitor started, the first hears no uevent while the second
// hears them all. The preload hands a uevent to the newest udev listener
// only; the kernel hands it to every listener.
TEST_F(EmulatedMainForm, DISABLED_HotPlugIsStillHeardAfterACalibration) {
    ConnectCamera();
    MainForm->Answers.Calibration = [&](TCalibrateWindow& w) {
        WaitFor([&] { return w.VideoCameraDS1->Session().GraphConnected; });
    };
    MainForm->Measure().scale.DetectedWidthCM = 52;
    MainForm->SetRulerDlg->show();
    MainForm->SetRulerDlg->SemiAutomaticBtn->click();
    MainForm->Answers.Calibration = nullptr;
    MainForm->SetRulerDlg->hide();
    ASSERT_EQ(SendToCamera(QStringLiteral("unplug")), QStringLiteral("ok"));
    EXPECT_TRUE(WaitFor([] { return !MainForm->State.DevicePresent; }))
        << MainForm->VideoCameraDS1->Engine().Devices().size() << " camera(s) still listed";
    ASSERT_EQ(SendToCamera(QStringLiteral("replug")), QStringLiteral("ok"));
    EXPECT_TRUE(WaitFor([] {
        Refresh();
        return MainForm->State.DevicePresent;
    }));
}
