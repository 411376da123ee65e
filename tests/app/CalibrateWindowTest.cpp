#include "FileBytes.h"
#include "AppWindows.h"
#include "CalibrateWindow.h"
#include "ComponentMouse.h"
#include "MainFormFixture.h"
#include "MeasureRecords.h"
#include "MeasureRender.h"
#include "Micrometer.h"
#include "MicrometerMarks.h"
#include "RadioGroup.h"
#include "RulerDialogs.h"
#include "ScaleFile.h"
#include "ScaleMath.h"
#include "VideoCameraDS.h"
#include "WaitFor.h"

#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace mivo;
using namespace mivo::test;

namespace {

class CalibrateWindowFlow : public MainFormFixture {
protected:
    CalibrateWindowFlow() : MainFormFixture(Camera::Plugged) {}
    void TearDown() override {
        MainForm->Answers.Calibration = nullptr;
        MainFormFixture::TearDown();
    }
    // Opens the calibration from the ruler settings with the main camera
    // running; `draw` plays the user's part while the window is open.
    void Calibrate(std::function<void(TCalibrateWindow&)> draw) {
        MainForm->Connect_BtnClick();
        ASSERT_TRUE(MainForm->VideoCameraDS1->Session().GraphConnected);
        MainForm->Answers.Calibration = [this, draw](TCalibrateWindow& w) {
            mainWasStopped = !MainForm->VideoCameraDS1->Session().GraphConnected;
            windowConnected = w.VideoCameraDS1->Session().GraphConnected && !w.CoverPanel->isVisible();
            calibratingWhileOpen = w.Measure().scale.Calibrating;
            draw(w);
        };
        MainForm->Measure().scale.DetectedWidthCM = 52;  // no question about the monitor's width
        MainForm->SetRulerDlg->show();
        MainForm->SetRulerDlg->SemiAutomaticBtn->click();
    }
    bool mainWasStopped = false;
    bool windowConnected = false;
    bool calibratingWhileOpen = false;
};

// The micrometer's marks on the window's picture, stopped or live, along the
// first row that crosses all of them (the stage drifts, so the row is looked
// for).
std::vector<double> Marks(TCalibrateWindow& w) {
    TVideoCameraDS* camera = w.VideoCameraDS1;
    QImage frame;
    EXPECT_TRUE(WaitFor([&] {
        frame = camera->Frozen ? camera->StillImage->Picture() : camera->GetStreamImage();
        return !frame.isNull();
    }));
    for (int row = frame.height() / 2 + kDriftAmplitude_px; row > frame.height() / 4; --row) {
        std::vector<double> marks = MarkCentres(frame, row);
        if (marks.size() == 101) return marks;
    }
    ADD_FAILURE() << "no row crosses the 101 marks";
    return std::vector<double>(101, 0.0);
}

// The component shows the 640 x 480 picture at its own size: the pointer at
// a window pixel points at that pixel's centre.
QPointF At(double pictureX, double pictureY) { return {pictureX - 0.5, pictureY - 0.5}; }

// The user drags a line over the picture, as with the mouse.
void DrawLine(TCalibrateWindow& w, const QPointF& from, const QPointF& to,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    DragMouse(w.VideoCameraDS1, from, to, modifiers);
}

}  // namespace

// The 1.28 mm wide picture gives spans of 128 and 96 hundredths whichever
// marks the line joins, so long as the typed length matches them.
TEST_F(CalibrateWindowFlow, ALineDraggedOverTheMarksCalibratesTheSet) {
    SetSpans(MainForm->Measure().scale, 500, 400);  // a set calibrated for another objective
    const RulerScaleControl before = MainForm->Measure().scale;
    const QByteArray fileBefore = ReadAll(MainForm->Folders.ScaleWorkingFile);
    struct Case {
        int first, last;  // marks, 0.01 mm apart
        const char* distance;
    };
    const Case cases[] = {{0, 100, "500.00"}, {0, 20, "100.00"}, {10, 90, "400.00"}};
    Calibrate([&](TCalibrateWindow& w) {
        // The right button stops the picture for a steady line; the lines
        // are drawn on the stopped picture, then on the running one again.
        SendMouse(w.VideoCameraDS1, QEvent::MouseButtonPress, QPointF(10, 10), Qt::RightButton);
        EXPECT_TRUE(w.VideoCameraDS1->Frozen);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.distance);
            if (c.first == 10) SendMouse(w.VideoCameraDS1, QEvent::MouseButtonPress, QPointF(10, 10), Qt::RightButton);
            w.CSpinEdit_RealLength->setValue(c.last - c.first);
            const std::vector<double> marks = Marks(w);
            const double y = 100.5;
            DrawLine(w, At(marks[c.first], y), At(marks[c.last], y));
            EXPECT_EQ(w.ST_Distance->text(), c.distance);
            ASSERT_TRUE(w.Result());
            EXPECT_EQ(w.Result()->horizontal, 128);
            EXPECT_EQ(w.Result()->vertical, 96);
        }
        // The line is on the live picture's overlay, over the marks.
        EXPECT_FALSE(w.VideoCameraDS1->MeasureImage->Picture().isNull());
    });
    EXPECT_TRUE(mainWasStopped);  // one camera, one pipeline
    EXPECT_TRUE(windowConnected);
    EXPECT_TRUE(calibratingWhileOpen);
    EXPECT_FALSE(MainForm->Measure().scale.Calibrating);
    EXPECT_EQ(MainForm->SetRulerDlg->hCSpinEdit->value(), 128);
    EXPECT_EQ(MainForm->SetRulerDlg->vCSpinEdit->value(), 96);
    EXPECT_TRUE(MainForm->SetRulerDlg->SaveBtn->isEnabled());
    // Until the user saves, the active set and its file are as they were.
    EXPECT_EQ(MainForm->Measure().scale.HorizontalLength, before.HorizontalLength);
    EXPECT_EQ(MainForm->Measure().scale.HorizontalPosition, before.HorizontalPosition);
    EXPECT_EQ(ReadAll(MainForm->Folders.ScaleWorkingFile), fileBefore);
    EXPECT_TRUE(WaitFor([] { return MainForm->VideoCameraDS1->Session().GraphConnected; }));
    MainForm->SetRulerDlg->SaveBtn->click();
    EXPECT_EQ(MainForm->Measure().scale.HorizontalLength, 128);
    ScaleList onDisk;
    ASSERT_TRUE(ReadScaleFile(MainForm->Folders.ScaleWorkingFile, onDisk));
    RulerScaleControl read;
    onDisk.Apply(static_cast<int>(onDisk.Names().indexOf(MainForm->Measure().scale.ScaleName)), read);
    EXPECT_EQ(read.HorizontalLength, 128);
    EXPECT_EQ(read.VerticalLength, 96);
    EXPECT_NEAR(MainForm->Measure().scale.HorizontalMM, 1.28, 1.28e-3);
    EXPECT_NEAR(MainForm->Measure().scale.VerticalMM, 0.96, 0.96e-3);
    // Measured with the new set, 500 of the 640 pixels are 1 mm again.
    dsRedoUndoList line;
    line.ShapeType = kShapeLine;
    line.X1 = 70, line.Y1 = 100, line.X2 = 570, line.Y2 = 100;
    EXPECT_NEAR(MeasureShape(line, QSize(640, 480), MainForm->Measure().scale).LineLength, 1.0, 1e-3);
}

TEST_F(CalibrateWindowFlow, CancelAfterCalibratingLeavesTheSetAndItsFile) {
    const RulerScaleControl before = MainForm->Measure().scale;
    const QByteArray fileBefore = ReadAll(MainForm->Folders.ScaleWorkingFile);
    Calibrate([](TCalibrateWindow& w) {
        const std::vector<double> marks = Marks(w);
        DrawLine(w, At(marks[0], 100.5), At(marks[100], 100.5));
    });
    EXPECT_EQ(MainForm->SetRulerDlg->hCSpinEdit->value(), 128);
    MainForm->SetRulerDlg->CancelBtn->click();
    EXPECT_EQ(MainForm->Measure().scale.HorizontalLength, before.HorizontalLength);
    EXPECT_EQ(MainForm->Measure().scale.VerticalLength, before.VerticalLength);
    EXPECT_EQ(ReadAll(MainForm->Folders.ScaleWorkingFile), fileBefore);
}

// The window measures on its own component: its press, its line and the set
// it calibrates stay out of the main picture's measurement, which is as it
// was once the calibration is cancelled.
TEST_F(CalibrateWindowFlow, TheWindowsMeasurementStaysOutOfTheMainOne) {
    MeasureContext& main = MainForm->Measure();
    SetSpans(main.scale, 500, 400);
    main.draw.NoStyle = false;
    main.draw.ShapeType = kShapeEllipse;
    main.draw.PenColor = 0x00AA00;
    main.info.LineLength = 0.5;  // the last shape's length
    main.hideRuler = true;
    const RulerScaleControl scaleBefore = main.scale;
    // The window shows the rulers where the dialog puts them, not where the
    // active set has them.
    const int place = scaleBefore.HorizontalPosition == 3 ? 1 : 3;
    main.scale.DetectedWidthCM = 52;  // no question about the monitor's width
    MainForm->SetRulerDlg->show();
    MainForm->SetRulerDlg->HorizontalPos_RG->Item(place)->click();
    Calibrate([&](TCalibrateWindow& w) {
        const MeasureContext& own = w.Measure();
        EXPECT_EQ(own.scale.HorizontalPosition, place);
        const std::vector<double> marks = Marks(w);
        SendMouse(w.VideoCameraDS1, QEvent::MouseButtonPress, At(marks[0], 100.5));
        EXPECT_TRUE(own.draw.Dragging);
        EXPECT_FALSE(main.draw.Dragging);
        SendMouse(w.VideoCameraDS1, QEvent::MouseButtonRelease, At(marks[0], 100.5));
        DrawLine(w, At(marks[0], 100.5), At(marks[100], 100.5));
        EXPECT_EQ(own.draw.ShapeType, kShapeLine);
        EXPECT_GT(own.draw.CalibrationPixels, 0);
        EXPECT_GT(own.scale.PixelsPerMM, 0);
        EXPECT_FALSE(main.scale.Calibrating);
        EXPECT_EQ(main.scale.PixelsPerMM, 0);
        EXPECT_EQ(main.scale.HorizontalLength, 500);
        EXPECT_EQ(main.scale.HorizontalPosition, scaleBefore.HorizontalPosition);
        EXPECT_EQ(main.draw.ShapeType, kShapeEllipse);
        EXPECT_EQ(main.draw.CalibrationPixels, 0);
        EXPECT_EQ(main.draw.X2, 0);
        EXPECT_TRUE(main.hideRuler);
    });
    EXPECT_TRUE(calibratingWhileOpen);
    EXPECT_EQ(MainForm->SetRulerDlg->hCSpinEdit->value(), 128);
    MainForm->SetRulerDlg->CancelBtn->click();
    EXPECT_EQ(main.scale.HorizontalLength, scaleBefore.HorizontalLength);
    EXPECT_EQ(main.scale.VerticalLength, scaleBefore.VerticalLength);
    EXPECT_EQ(main.scale.PixelsPerMM, 0);
    EXPECT_EQ(main.scale.HorizontalPosition, scaleBefore.HorizontalPosition);
    EXPECT_FALSE(main.scale.Calibrating);
    EXPECT_EQ(main.draw.ShapeType, kShapeEllipse);
    EXPECT_FALSE(main.draw.NoStyle);
    EXPECT_EQ(main.draw.PenColor, 0x00AA00u);
    EXPECT_EQ(main.draw.CalibrationPixels, 0);
    EXPECT_EQ(main.info.LineLength, 0.5);
    EXPECT_TRUE(main.hideRuler);
    EXPECT_EQ(main.clickCount, 0);
}

// Shift snaps the line to the nearer axis; the fixed axis holds it without
// Shift. Either way the length is the held line's.
TEST_F(CalibrateWindowFlow, SnappedLinesAreMeasuredAsDrawn) {
    Calibrate([](TCalibrateWindow& w) {
        const std::vector<double> marks = Marks(w);
        const QPointF start = At(marks[0], 100.5);
        DrawLine(w, start, At(marks[100], 140.5), Qt::ShiftModifier);
        EXPECT_EQ(w.ST_Distance->text(), "500.00");
        w.RG_FixedAxis->Item(1)->click();  // horizontal fixed
        DrawLine(w, start, At(marks[100], 60.5));
        EXPECT_EQ(w.ST_Distance->text(), "500.00");
        w.RG_FixedAxis->Item(2)->click();  // vertical fixed
        DrawLine(w, At(300.5, 50.5), At(340.5, 250.5));
        EXPECT_EQ(w.ST_Distance->text(), "200.00");
        EXPECT_EQ(w.Measure().draw.X2, w.Measure().draw.X1);
    });
}

TEST_F(CalibrateWindowFlow, LinesAndLengthsThatGiveNoSpansAreNotTaken) {
    MainForm->Measure().scale.DetectedWidthCM = 52;
    MainForm->SetRulerDlg->show();
    MainForm->SetRulerDlg->hCSpinEdit->setValue(333);
    Calibrate([](TCalibrateWindow& w) {
        // A vertical drag with the horizontal axis fixed has no length.
        w.RG_FixedAxis->Item(1)->click();
        DrawLine(w, At(300.5, 50.5), At(300.5, 250.5));
        EXPECT_FALSE(w.Result());
        EXPECT_EQ(w.ST_Distance->text(), "0.00");
        w.RG_FixedAxis->Item(0)->click();
        w.CSpinEdit_RealLength->setValue(0);  // a length of 0
        DrawLine(w, At(100.5, 100.5), At(600.5, 100.5));
        EXPECT_FALSE(w.Result());
        w.CSpinEdit_RealLength->setValue(9999);  // spans above 9999
        DrawLine(w, At(100.5, 100.5), At(110.5, 100.5));
        EXPECT_FALSE(w.Result());
    });
    EXPECT_EQ(MainForm->SetRulerDlg->hCSpinEdit->value(), 333);
}

TEST_F(CalibrateWindowFlow, EscapeStopsCalibrating) {
    Calibrate([](TCalibrateWindow& w) {
        DrawLine(w, At(70.5, 100.5), At(570.5, 100.5));
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.VideoCameraDS1->Session().GraphConnected);
        EXPECT_FALSE(w.Measure().scale.Calibrating);
    });
    EXPECT_EQ(MainForm->SetRulerDlg->hCSpinEdit->value(), 128);
}

TEST_F(CalibrateWindowFlow, UnpluggingClosesTheWindow) {
    Calibrate([this](TCalibrateWindow& w) {
        UnplugAllSimulatedCameras();
        EXPECT_TRUE(WaitFor([&w] { return !w.isVisible(); }));
        EXPECT_FALSE(w.Measure().scale.Calibrating);
    });
    EXPECT_TRUE(WaitFor([] { return !MainForm->State.DevicePresent; }));
    EXPECT_FALSE(MainForm->VideoCameraDS1->Session().GraphConnected);
}

// The main picture runs at 1280 x 720: the calibration is made at that format
// and shows it 640 x 360, not stretched to 4:3. 500 picture pixels typed as
// 0.05 mm read back 0.050 mm (not 0.051 from 0.13 mm of hundredths), upright
// as well, and the main picture runs at 1280 x 720 again afterwards.
TEST_F(CalibrateWindowFlow, TheCalibrationIsMadeAtTheMainPicturesFormatAtFullPrecision) {
    MainForm->Connect_BtnClick();
    ASSERT_TRUE(MainForm->VideoCameraDS1->Session().GraphConnected);
    std::optional<VideoFormat> wide;
    for (const VideoFormat& f : MainForm->VideoCameraDS1->GetVideoFormats())
        if (f.width == 1280 && f.height == 720 && (!wide || f.mediaType == QLatin1String("image/jpeg"))) wide = f;
    ASSERT_TRUE(wide);
    ASSERT_TRUE(MainForm->VideoCameraDS1->ApplyVideoFormat(*wide));
    QSize shown, picture;
    QString distance;
    MainForm->Answers.Calibration = [&](TCalibrateWindow& w) {
        shown = w.VideoCameraDS1->size();
        picture = w.Measure().Picture();
        w.CSpinEdit_RealLength->setValue(5);  // 0.05 mm
        // 250 window pixels are 500 picture pixels.
        DrawLine(w, QPointF(20, 100), QPointF(270, 100));
        distance = w.ST_Distance->text();
    };
    MainForm->Measure().scale.DetectedWidthCM = 52;
    MainForm->SetRulerDlg->show();
    MainForm->SetRulerDlg->SemiAutomaticBtn->click();
    EXPECT_EQ(shown, QSize(640, 360));
    EXPECT_EQ(picture, QSize(1280, 720));
    EXPECT_EQ(distance, "250.00");
    EXPECT_EQ(MainForm->SetRulerDlg->hCSpinEdit->value(), 13);
    EXPECT_EQ(MainForm->SetRulerDlg->vCSpinEdit->value(), 7);
    MainForm->SetRulerDlg->SaveBtn->click();
    EXPECT_EQ(MainForm->Measure().scale.CalibratedWidth, 1280);
    for (const QPointF end : {QPointF(541, 201), QPointF(41, 701)}) {
        dsRedoUndoList line;
        line.ShapeType = kShapeLine;
        line.X1 = 41, line.Y1 = 201, line.X2 = end.x(), line.Y2 = end.y();
        EXPECT_NEAR(MeasureShape(line, QSize(1280, 720), MainForm->Measure().scale).LineLength, 0.05, 0.05e-3);
    }
    ASSERT_TRUE(WaitFor([] { return MainForm->VideoCameraDS1->Session().GraphConnected; }));
    const auto after = MainForm->VideoCameraDS1->CurrentVideoFormat();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Size(), QSize(1280, 720));
}
