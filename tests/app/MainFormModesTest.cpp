// The main window's modes, driven through its real handlers.
#include "MainFormFixture.h"
#include "AppWindows.h"
#include "Globalvar.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "TestProfile.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;

namespace {
// Uses the fixture's default constructor, unlike the measure fixture, which passes
// Camera::Plugged; the first test below relies on there being no camera.
class MainFormModes : public test::MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        // The window is shown and laid out before each test, so Visible(), BarShown() and geometry
        // checks read real widget states rather than those of a never-shown window.
        MainForm->show();
        Refresh();
    }
    // A solid picture whose size picks the case: 200 x 150 fits the 400 x 300 view 1:1, while 640
    // x 480 or 1280 x 960 must be shrunk to fit.
    static QImage Picture(int w, int h) {
        QImage image(w, h, QImage::Format_BGR888);
        image.fill(Qt::darkCyan);
        return image;
    }
};
}  // namespace

TEST_F(MainFormModes, NoCameraShowsOnlyPlayAndExit) {
    TMainForm* f = MainForm;
    EXPECT_FALSE(Visible(f->Connect_Btn));
    EXPECT_FALSE(Visible(f->CaptureImage_Btn));
    EXPECT_FALSE(Visible(f->RecordVideo_Btn));
    EXPECT_FALSE(Visible(f->SaveImage_Btn));
    EXPECT_FALSE(Visible(f->EditorImage_Btn));
    EXPECT_TRUE(Visible(f->PlayVideo_Btn));
    EXPECT_TRUE(Visible(f->Exit_Btn));
    // A hidden button reads as disabled through its grey picture.
    EXPECT_TRUE(Visible(f->MainButtonGrays[0]));
    // Without a camera the mode tool bar stays hidden, and only opening a file is offered in the
    // menu.
    EXPECT_FALSE(BarShown("ChangeMode_ToolBar"));
    EXPECT_FALSE(f->MenuItem("SaveFile")->isEnabled());
    EXPECT_FALSE(f->MenuItem("VideoFormat")->isEnabled());
    EXPECT_TRUE(f->MenuItem("OpenFile")->isEnabled());
    EXPECT_TRUE(Visible(f->LogoImage_RW));
}

// Showing a picture adds the buttons that work on it, while save waits for a change.
TEST_F(MainFormModes, APictureAddsEditorDeleteFiltersAndPrinter) {
    TMainForm* f = MainForm;
    ShowPicture(Picture(640, 480));
    Refresh();
    for (QPushButton* b : {f->EditorImage_Btn, f->DelViewVideo_Btn, f->ImageProcess_Btn, f->PrinterImage_Btn})
        EXPECT_TRUE(Visible(b)) << b->objectName().toStdString();
    // Merely showing a picture does not mark it changed, so there is nothing to save yet.
    EXPECT_FALSE(Visible(f->SaveImage_Btn));  // not changed
    EXPECT_TRUE(f->MenuItem("SaveFile")->isEnabled());
    EXPECT_FALSE(Visible(f->LogoImage_RW));
    // 640 x 480 has the view's 4:3 aspect, so it fills the whole 400 x 300 view.
    EXPECT_EQ(f->Image1->geometry(), QRect(0, 0, 400, 300));
}

// Entering one mode leaves the other, each time with its tool bars swapped.
TEST_F(MainFormModes, EditorAndFiltersExcludeEachOther) {
    TMainForm* f = MainForm;
    ShowPicture(Picture(200, 150));
    f->EditorImage_BtnClick();
    Refresh();
    EXPECT_TRUE(MainForm->State.ImageEditing);
    EXPECT_TRUE(BarShown("ToolBar_ImageEdit1"));
    EXPECT_TRUE(BarShown("ToolBar_ImageEdit2"));
    EXPECT_EQ(f->ToolBar("ToolBar_ImageEdit2")->pos(), QPoint(400, 392));
    // A 200 x 150 picture is shown 1:1, so the drawing tools are offered.
    EXPECT_TRUE(f->ToolButton("ImgBar_Sketch")->isEnabled());

    f->ImageProcess_BtnClick();
    Refresh();
    EXPECT_TRUE(MainForm->State.ImageProcessing);
    EXPECT_FALSE(MainForm->State.ImageEditing);
    EXPECT_FALSE(BarShown("ToolBar_ImageEdit1"));
    EXPECT_TRUE(BarShown("ToolBar_ImageProcess"));

    f->EditorImage_BtnClick();
    Refresh();
    EXPECT_TRUE(MainForm->State.ImageEditing);
    EXPECT_FALSE(MainForm->State.ImageProcessing);
    EXPECT_FALSE(BarShown("ToolBar_ImageProcess"));
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());  // nothing changed, nothing asked
}

// 1280 x 960 is shown shrunk, so drawing would not map 1:1 onto the picture's pixels; only
// OriginalFit stays enabled to get there.
TEST_F(MainFormModes, DrawingToolsWaitForOriginalFitOnAShrunkPicture) {
    TMainForm* f = MainForm;
    ShowPicture(Picture(1280, 960));
    f->EditorImage_BtnClick();
    Refresh();
    for (const char* tool : {"ImgBar_Sketch", "ImgBar_Line", "ImgBar_Rect", "ImgBar_Ellipse", "ImgBar_SelectRang",
                             "ImgBar_Text"})
        EXPECT_FALSE(f->ToolButton(tool)->isEnabled()) << tool;
    EXPECT_TRUE(f->ToolButton("ImgBar_OriginalFit")->isEnabled());
}

// A filter result makes leaving ask; the queued Cancel answers that question.
TEST_F(MainFormModes, LeavingFiltersAsksAndCancelRestoresTheOriginal) {
    TMainForm* f = MainForm;
    const QImage original = Picture(320, 240);
    ShowPicture(original);
    f->ImageProcess_BtnClick();
    QImage filtered = original;
    filtered.fill(Qt::gray);
    // Stands in for a filter run: the result goes into PictureState, and ShowMainPicture puts it
    // on screen.
    f->PictureState.ShowFilterResult(filtered); f->ShowMainPicture();

    // The answer is queued before the click because the handler asks while it runs and takes the
    // next queued answer.
    MainForm->Answers.Messages.Queue(kMsgCancel);
    f->ImageProcess_BtnClick();
    Refresh();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Icon, kIconQuestion);
    EXPECT_EQ(f->MainPicture(), original);
    EXPECT_FALSE(f->PictureChanged());
    EXPECT_FALSE(Visible(f->SaveImage_Btn));
}

// The queued Ok keeps the filtered picture and makes it the new starting point.
TEST_F(MainFormModes, LeavingFiltersWithOkKeepsTheFilteredPictureAsChanged) {
    TMainForm* f = MainForm;
    ShowPicture(Picture(320, 240));
    f->ImageProcess_BtnClick();
    QImage filtered = Picture(320, 240);
    filtered.fill(Qt::gray);
    f->PictureState.ShowFilterResult(filtered); f->ShowMainPicture();

    MainForm->Answers.Messages.Queue(kMsgOk);
    f->ImageProcess_BtnClick();
    Refresh();
    EXPECT_EQ(f->MainPicture(), filtered);
    // The filtered picture becomes the original, so later filters start from it rather than from
    // the first picture.
    EXPECT_EQ(f->PictureState.OriginalBitmap(), filtered);
    EXPECT_TRUE(f->PictureChanged());
    EXPECT_TRUE(Visible(f->SaveImage_Btn));
}

// A file that does not exist in the profile folder makes the player fail with an error message.
TEST_F(MainFormModes, AFailedPlayerShowsTheMessageAndChangesNothing) {
    TMainForm* f = MainForm;
    MainForm->Answers.Messages.Queue(kMsgOk);
    f->PlayerVideoCom(profile.Path() + "/missing.avi");
    Refresh();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Icon, kIconError);
    EXPECT_FALSE(MainForm->State.Playing);
    EXPECT_FALSE(BarShown("MideaPlay_ToolBar"));
    EXPECT_TRUE(Visible(f->LogoPanel));
}

// The mode bar starts in Compare, and its two device and scene modes are hidden.
TEST_F(MainFormModes, TheModeToolBarStartsWithCompareAndOffersFourModes) {
    TMainForm* f = MainForm;
    EXPECT_TRUE(f->ToolButton("ChangeModeTB_Compare")->isChecked());
    EXPECT_FALSE(f->ToolItemActions.value("ChangeModeTB_DeviceCtrl")->isVisible());
    EXPECT_FALSE(f->ToolItemActions.value("ChangeModeTB_SceneCtrl")->isVisible());
    EXPECT_EQ(f->ToolBar("ChangeMode_ToolBar")->geometry(), QRect(300, 392, 100, 29));
}

// A one-colour picture lets each filter's result be checked on a single pixel.
TEST_F(MainFormModes, FiltersRunFromTheUnfilteredPictureAndLeavingAsks) {
    TMainForm* f = MainForm;
    QImage original(4, 3, QImage::Format_BGR888);
    original.fill(QColor(10, 200, 255));  // red 10, green 200, blue 255
    ShowPicture(original);
    f->ImageProcess_BtnClick();

    f->ToolButton("ImaPro_Complement_Btn")->click();
    // The complement of (10, 200, 255) is (255 - 10, 255 - 200, 255 - 255) = (245, 55, 0).
    EXPECT_EQ(f->MainPicture().pixelColor(0, 0), QColor(245, 55, 0));
    EXPECT_TRUE(f->StrengthBar()->isEnabled());
    EXPECT_TRUE(f->PictureState.ImageModified());

    // Switching goes back to the original first: grey of (10, 200, 255) is 149.
    f->ToolButton("ImaPro_GrayLevel_Btn")->click();
    EXPECT_FALSE(f->ToolButton("ImaPro_Complement_Btn")->isChecked());
    EXPECT_EQ(f->MainPicture().pixelColor(0, 0), QColor(149, 149, 149));
    // The grey level filter takes no strength, so its bar is disabled.
    EXPECT_FALSE(f->StrengthBar()->isEnabled());

    // Pressing it again shows the unfiltered picture.
    f->ToolButton("ImaPro_GrayLevel_Btn")->click();
    EXPECT_EQ(f->MainPicture(), original);
    EXPECT_FALSE(f->PictureState.ImageModified());

    f->ToolButton("ImaPro_Binary_Btn")->click();
    // Binary starts with its strength bar at 127; moving it to 255 re-runs the filter at once, and
    // this pixel then comes out black.
    EXPECT_EQ(f->StrengthBar()->value(), 127);
    f->StrengthBar()->setValue(255);
    EXPECT_EQ(f->MainPicture().pixelColor(0, 0), QColor(0, 0, 0));
    // Leaving with a filtered picture asks once; Cancel both restores the original and still
    // leaves the filter mode.
    MainForm->Answers.Messages.Queue(kMsgCancel);
    f->ToolButton("ImaPro_Exit_Btn")->click();
    EXPECT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_EQ(f->MainPicture(), original);
    EXPECT_FALSE(MainForm->State.ImageProcessing);
}

// With no filter applied, leaving has nothing to lose, so no question is asked.
TEST_F(MainFormModes, LeavingFiltersUntouchedAsksNothing) {
    ShowPicture(Picture(8, 8));
    MainForm->ImageProcess_BtnClick();
    MainForm->ToolButton("ImaPro_Exit_Btn")->click();
    EXPECT_TRUE(MainForm->Answers.MessagesShown.empty());
    EXPECT_FALSE(MainForm->State.ImageProcessing);
}
