// The editor's tool bar commands on the main window, through its handlers:
// undo and redo against the history, quarter turns, zoom stops, a new page,
// the pen and text dialogs, the text box under the mouse, saving a selection.
#include "MainFormFixture.h"
#include "AppTexts.h"
#include "AppWindows.h"
#include "ColorDialogs.h"
#include "LineWidthDialog.h"
#include "PictureFiles.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "TestProfile.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace mivo;
using namespace mivo::test;

namespace {
// Each test starts with the main window shown and the helpers below at hand. The helpers build
// solid pictures, drive the mouse over the editor and count pixels of one colour.
class MainFormEditor : public test::MainFormFixture {
protected:
    // Showing the window first matters because Qt reports a widget as visible only when all its
    // ancestors are shown. Without it the isVisible checks on the bars, the text box and its spots
    // would fail.
    void SetUp() override {
        MainFormFixture::SetUp();
        MainForm->show();
        Refresh();
    }
    // A white picture in the editor at its own size.
    static void EditWhitePicture(int w = 300, int h = 200) {
        ShowPicture(Picture(w, h, Qt::white));
        MainForm->EditorImage_BtnClick();
        Refresh();
        ASSERT_EQ(MainForm->Image1->size(), QSize(w, h));
    }
    // The handlers see exactly one press, one move straight to the end point and a release at that
    // same point. No intermediate positions are sent.
    static void Drag(QWidget* on, QPoint from, QPoint to) {
        QTest::mousePress(on, Qt::LeftButton, {}, from);
        QTest::mouseMove(on, to);
        QTest::mouseRelease(on, Qt::LeftButton, {}, to);
    }
    // Opens a text box over the picture from `from` to `to` with the text tool.
    static QPlainTextEdit* OpenTextBox(QPoint from, QPoint to) {
        if (!MainForm->ToolButton("ImgBar_Text")->isChecked()) MainForm->ToolButton("ImgBar_Text")->click();
        Drag(MainForm->Image1, from, to);
        return MainForm->RichEdit_TextOut;
    }
    // The eight handles are found by object name, DragSpot1 to DragSpot8, under Panel1. A missing
    // one gives nullptr, which is why the callers test the pointer before isVisible.
    static QWidget* Spot(int i) { return MainForm->Panel1->findChild<QWidget*>(QString("DragSpot%1").arg(i)); }
    // Both bounds are inclusive, like QRect's right and bottom. For example, QRect(10, 20, 61, 1)
    // covers x 10 to 70 on row 20, which is 61 pixels.
    static int CountColour(const QImage& picture, const QRect& area, QColor colour) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += picture.pixelColor(x, y) == colour;
        return n;
    }
    // Format_BGR888 has no alpha, so a filled colour reads back equal to the plain QColor the
    // tests compare with.
    static QImage Picture(int w, int h, QColor colour = Qt::darkCyan) {
        QImage image(w, h, QImage::Format_BGR888);
        image.fill(colour);
        return image;
    }
    static bool Enabled(const char* button) { return MainForm->ToolButton(button)->isEnabled(); }
};
}  // namespace

// A fresh editor starts at one history step. RecordEdit adds a second step holding a red picture,
// and Undo becomes enabled only after a Refresh.
TEST_F(MainFormEditor, UndoAndRedoFollowTheHistory) {
    TMainForm* f = MainForm;
    ShowPicture(Picture(300, 200));
    f->EditorImage_BtnClick();
    Refresh();
    EXPECT_FALSE(Enabled("ImgBar_Undo"));
    EXPECT_FALSE(Enabled("ImgBar_Redo"));
    f->PictureState.RecordEdit(Picture(300, 200, Qt::red));
    Refresh();
    EXPECT_TRUE(Enabled("ImgBar_Undo"));
    f->ImgBar_UndoClick();
    f->ImgBar_UndoClick();  // a second press before the refresh restores nothing
    Refresh();
    // The count is 1 here and back to 2 after Redo, so it follows the current place in the
    // history, not the number of steps stored. The double press above moved back only one step.
    EXPECT_EQ(f->PictureState.EditStepCount(), 1);
    EXPECT_EQ(f->MainPicture().pixelColor(0, 0), QColor(Qt::darkCyan));
    EXPECT_FALSE(Enabled("ImgBar_Undo"));
    EXPECT_TRUE(Enabled("ImgBar_Redo"));
    f->ImgBar_RedoClick();
    Refresh();
    EXPECT_EQ(f->MainPicture().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(f->PictureState.EditStepCount(), 2);
}

// The turn swaps 300×200 into 200×300 and adds a history step. Image1 is resized to the turned
// picture, and Undo is expected to stay disabled at this point.
TEST_F(MainFormEditor, QuarterTurnCountsAsAnEditAndRefits) {
    TMainForm* f = MainForm;
    ShowPicture(Picture(300, 200));
    f->EditorImage_BtnClick();
    f->ImgBar_RotateClick(false);
    Refresh();
    EXPECT_EQ(f->MainPicture().size(), QSize(200, 300));
    EXPECT_EQ(f->PictureState.EditStepCount(), 2);
    EXPECT_EQ(f->Image1->size(), QSize(200, 300));
    EXPECT_FALSE(Enabled("ImgBar_Undo"));
}

// The picture is 9/4 of the panel in each direction; a 400×300 panel, for example, gives 900×675.
// The first Image1 size is the fit, and zooming out there must change nothing, so the fit is the
// lower stop.
TEST_F(MainFormEditor, ZoomStopsAtOwnSizeAndAtTheFit) {
    TMainForm* f = MainForm;
    const QSize panel = f->Panel1->size();
    const QSize picture(panel.width() * 9 / 4, panel.height() * 9 / 4);
    ShowPicture(Picture(picture.width(), picture.height()));
    f->EditorImage_BtnClick();
    const QSize fitted = f->Image1->size();
    f->ImgBar_ZoomOutClick();
    EXPECT_EQ(f->Image1->size(), fitted);
    // Twenty steps must never pass the picture's own size and must end exactly on it. That makes
    // the own size the upper stop, reachable from the fit in at most twenty steps.
    for (int i = 0; i < 20; ++i) {
        f->ImgBar_ZoomInClick();
        ASSERT_LE(f->Image1->width(), picture.width());
        ASSERT_LE(f->Image1->height(), picture.height());
    }
    EXPECT_EQ(f->Image1->size(), picture);
    // Twenty steps out must land exactly on the fitted size again, not on some size in between.
    for (int i = 0; i < 20; ++i) f->ImgBar_ZoomOutClick();
    EXPECT_EQ(f->Image1->size(), fitted);
    f->ImgBar_OriginalFitClick();
    EXPECT_EQ(f->Image1->size(), picture);
    f->ImgBar_ZoomFitClick();
    EXPECT_EQ(f->Image1->size(), fitted);
}

// The picture is marked as unsaved work, so the new page must ask one question. The queued Cancel
// answers it, and the test still expects a fresh 640×480 white page at one step, unchanged.
TEST_F(MainFormEditor, NewPageAsksForUnsavedWorkAndWritesNoFile) {
    TMainForm* f = MainForm;
    ShowUnsavedPicture(Picture(300, 200));
    f->EditorImage_BtnClick();
    // Listing the working directory before and after proves that answering the question wrote no
    // file there.
    const QStringList before = QDir::current().entryList(QDir::Files);
    MainForm->Answers.Messages.Queue(kMsgCancel);
    f->ImgBar_NewFileClick();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_EQ(f->MainPicture().size(), QSize(640, 480));
    EXPECT_EQ(f->MainPicture().pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(f->PictureState.EditStepCount(), 1);
    EXPECT_FALSE(f->PictureChanged());
    EXPECT_EQ(QDir::current().entryList(QDir::Files), before);
}

// The rectangle is drawn from the press to the release point (20,20 to 100,80), using the red pen
// the editor starts with. Pixel (60,20) lies on its top edge, (60,80) on its bottom edge and
// (60,50) inside.
TEST_F(MainFormEditor, ShapesDrawnWithTheMouseAreRecordedAndUndone) {
    TMainForm* f = MainForm;
    ShowPicture(Picture(300, 200, Qt::white));
    f->EditorImage_BtnClick();
    Refresh();
    ASSERT_EQ(f->Image1->size(), QSize(300, 200));
    f->ToolButton("ImgBar_Rect")->click();
    QTest::mousePress(f->Image1, Qt::LeftButton, {}, {20, 20});
    QTest::mouseMove(f->Image1, {60, 50});
    QTest::mouseRelease(f->Image1, Qt::LeftButton, {}, {100, 80});
    Refresh();
    EXPECT_EQ(f->PictureState.EditStepCount(), 2);
    EXPECT_EQ(f->MainPicture().pixelColor(60, 20), QColor(Qt::red));
    EXPECT_EQ(f->MainPicture().pixelColor(60, 50), QColor(Qt::white));  // hollow
    EXPECT_EQ(f->MainPicture().pixelColor(60, 80), QColor(Qt::red));    // the band moved on
    // Pixel (59,49) checks that nothing of the band shown during the move to (60,50) was left
    // behind in the picture.
    EXPECT_NE(f->MainPicture().pixelColor(59, 49), QColor(Qt::red));    // the first band is gone
    // A click that does not move records nothing.
    QTest::mouseClick(f->Image1, Qt::LeftButton, {}, {150, 150});
    Refresh();
    EXPECT_EQ(f->PictureState.EditStepCount(), 2);
    // Undo takes the rectangle back out: the top edge is white again and the history returns to
    // one step.
    f->ImgBar_UndoClick();
    Refresh();
    EXPECT_EQ(f->MainPicture().pixelColor(60, 20), QColor(Qt::white));
    EXPECT_EQ(f->PictureState.EditStepCount(), 1);
}

// A blue 20×20 square fills x and y 10 to 29. Dragging the selection from (10,10) to (30,30)
// covers exactly it, and the clipboard image is 20×20.
TEST_F(MainFormEditor, CutAndPasteThroughTheClipboard) {
    TMainForm* f = MainForm;
    QImage picture = Picture(300, 200, Qt::white);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) picture.setPixelColor(x, y, Qt::blue);
    ShowPicture(picture);
    f->EditorImage_BtnClick();
    Refresh();
    f->ToolButton("ImgBar_SelectRang")->click();
    QTest::mousePress(f->Image1, Qt::LeftButton, {}, {10, 10});
    QTest::mouseMove(f->Image1, {30, 30});
    QTest::mouseRelease(f->Image1, Qt::LeftButton, {}, {30, 30});
    // Passing true makes this a cut: the square turns white and the cut counts as history step 2.
    f->ImgBar_CopyClick(true);
    Refresh();
    EXPECT_EQ(f->MainPicture().pixelColor(20, 20), QColor(Qt::white));
    EXPECT_EQ(f->PictureState.EditStepCount(), 2);
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(20, 20));
    f->ImgBar_PasteClick();
    // After Paste, the drag moves the pasted piece by (100,50). Pixel (110,60) is then blue, and
    // the paste is recorded as step 3.
    QTest::mousePress(f->Image1, Qt::LeftButton, {}, {5, 5});
    QTest::mouseMove(f->Image1, {105, 55});
    QTest::mouseRelease(f->Image1, Qt::LeftButton, {}, {105, 55});
    Refresh();
    EXPECT_EQ(f->MainPicture().pixelColor(110, 60), QColor(Qt::blue));
    EXPECT_EQ(f->PictureState.EditStepCount(), 3);
}

TEST_F(MainFormEditor, TextBoxShowsPastFifteenAndItsTextIsBurntInByTheNextPress) {
    TMainForm* f = MainForm;
    ShowPicture(Picture(300, 200, Qt::white));
    f->EditorImage_BtnClick();
    Refresh();
    f->ToolButton("ImgBar_Text")->click();
    auto drag = [f](QPoint from, QPoint to) {
        QTest::mousePress(f->Image1, Qt::LeftButton, {}, from);
        QTest::mouseMove(f->Image1, to);
        QTest::mouseRelease(f->Image1, Qt::LeftButton, {}, to);
    };
    // A drag of 15 pixels each way leaves the box hidden, while the 60×40 drag below shows it.
    drag({20, 20}, {35, 35});
    ASSERT_NE(f->RichEdit_TextOut, nullptr);
    EXPECT_FALSE(f->RichEdit_TextOut->isVisible());
    drag({20, 20}, {80, 60});
    ASSERT_TRUE(f->RichEdit_TextOut->isVisible());
    // The box sits in Image1's parent, so its position is Image1's position plus the drag start
    // (20,20).
    EXPECT_EQ(f->RichEdit_TextOut->geometry().topLeft(), f->Image1->pos() + QPoint(20, 20));
    // The text is wider than the 60-pixel box, so the box grows to fit it. Typing alone records no
    // history step.
    f->RichEdit_TextOut->setPlainText("Mivo mark wider than the box");
    EXPECT_GT(f->RichEdit_TextOut->width(), 60);
    EXPECT_EQ(f->PictureState.EditStepCount(), 1);
    // The next press outside the box burns the text in as step 2 and hides the box. The scan then
    // looks for ink in rows 20 to 35 from x 20 onward.
    QTest::mouseClick(f->Image1, Qt::LeftButton, {}, {200, 150});
    Refresh();
    EXPECT_EQ(f->PictureState.EditStepCount(), 2);
    EXPECT_FALSE(f->RichEdit_TextOut->isVisible());
    bool inked = false;
    for (int y = 20; y < 36 && !inked; ++y)
        for (int x = 20; x < 120 && !inked; ++x) inked = f->MainPicture().pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(inked);
    // An empty box burns nothing and records nothing.
    QTest::mouseClick(f->Image1, Qt::LeftButton, {}, {200, 150});
    Refresh();
    EXPECT_EQ(f->PictureState.EditStepCount(), 2);
}

TEST_F(MainFormEditor, TextBoxMovesAndResizesWithTheMouseAndItsSpotsFollow) {
    TMainForm* f = MainForm;
    EditWhitePicture();
    // The box opened from (20,20) to (120,80) has its eight spots shown. Spot 1 is at the box's
    // top-left and spot 8 three pixels in from its inclusive bottom-right corner.
    QPlainTextEdit* box = OpenTextBox({20, 20}, {120, 80});
    ASSERT_TRUE(box->isVisible());
    QWidget* area = box->viewport();
    const QRect opened = box->geometry();
    for (int i = 1; i <= 8; ++i) ASSERT_TRUE(Spot(i) && Spot(i)->isVisible()) << i;
    EXPECT_EQ(Spot(1)->pos(), opened.topLeft());
    EXPECT_EQ(Spot(8)->pos(), opened.bottomRight() - QPoint(3, 3));
    // The cursor tells what a press takes hold of.
    QTest::mouseMove(area, {50, 30});
    EXPECT_EQ(area->cursor().shape(), Qt::SizeAllCursor);
    QTest::mouseMove(area, {2, 2});
    EXPECT_EQ(area->cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mouseMove(area, {opened.width() - 2, 30});
    EXPECT_EQ(area->cursor().shape(), Qt::SizeHorCursor);
    // The inside moves the box.
    Drag(area, {50, 30}, {80, 40});
    EXPECT_EQ(box->geometry(), opened.translated(30, 10));
    EXPECT_EQ(Spot(1)->pos(), box->geometry().topLeft());
    // The top-left corner resizes it; the bottom-right corner stays.
    const QRect moved = box->geometry();
    // Dragging the top-left corner from (2,2) to (-8,-13) moves it by (-10,-15). The box grows up
    // and to the left while its bottom-right stays fixed.
    Drag(area, {2, 2}, {-8, -13});
    EXPECT_EQ(box->geometry().topLeft(), moved.topLeft() - QPoint(10, 15));
    EXPECT_EQ(box->geometry().bottomRight(), moved.bottomRight());
    // Its text is burnt in where the box was left.
    box->setPlainText("Mivo");
    // The box geometry is turned into picture coordinates by subtracting Image1's position.
    // Default black text must appear inside it.
    const QRect last = box->geometry().translated(-f->Image1->pos());
    QTest::mouseClick(f->Image1, Qt::LeftButton, {}, {280, 190});
    Refresh();
    EXPECT_EQ(f->PictureState.EditStepCount(), 2);
    EXPECT_GT(CountColour(f->MainPicture(), last, Qt::black), 0);
    // The 20-pixel strip left of the final box covers part of where it was first opened. Finding
    // no black there proves the text lands where the box was left.
    EXPECT_EQ(CountColour(f->MainPicture(), QRect(last.left() - 20, last.top(), 20, last.height()), Qt::black), 0);
    for (int i = 1; i <= 8; ++i) EXPECT_FALSE(Spot(i)->isVisible()) << i;
}

TEST_F(MainFormEditor, TextColourBackgroundAndSizeReachTheBoxAndTheBurnIn) {
    TMainForm* f = MainForm;
    EditWhitePicture();
    f->ToolButton("ImgBar_Text")->click();
    Refresh();
    EXPECT_TRUE(Enabled("ImgBar_TextColor"));
    EXPECT_TRUE(Enabled("ImgBar_TextBgColor"));
    EXPECT_TRUE(Enabled("ImgBar_TextBgTransparent"));
    // As the comments show, the queued values put red in the low byte: 0x0000FF is red and
    // 0xFF0000 is blue. LastColorPreset records the colour a dialog was opened with, black for the
    // text at start.
    MainForm->Answers.Colors.Queue(0x0000FFu);  // red
    f->ToolButton("ImgBar_TextColor")->click();
    EXPECT_EQ(MainForm->Answers.LastColorPreset, 0x000000u);
    MainForm->Answers.Colors.Queue(0xFF0000u);  // blue
    f->ToolButton("ImgBar_TextBgColor")->click();
    // Cancel returns no colour. The preset seen on that opening is the blue just chosen, and the
    // background keeps it.
    MainForm->Answers.Colors.Queue(std::nullopt);  // Cancel keeps blue
    f->ToolButton("ImgBar_TextBgColor")->click();
    EXPECT_EQ(MainForm->Answers.LastColorPreset, 0xFF0000u);
    auto* sizes = qobject_cast<QComboBox*>(f->ToolControls.value("ImgBar_ComboBox_TextSize"));
    ASSERT_NE(sizes, nullptr);
    ASSERT_EQ(sizes->count(), 14);
    EXPECT_EQ(sizes->currentText(), "8");
    sizes->setCurrentText("18");  // 24 pixels, lines 28 apart
    QPlainTextEdit* box = OpenTextBox({20, 20}, {60, 60});
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->font().pixelSize(), 24);
    box->setPlainText("W\nW\nW");
    EXPECT_EQ(box->height(), 3 * 28);
    const QRect filled = box->geometry().translated(-f->Image1->pos());
    // A click without a drag burns the text in and opens no new box. The box's bottom-right inner
    // pixel then shows the blue background, and red glyphs lie inside the box.
    QTest::mouseClick(f->Image1, Qt::LeftButton, {}, {250, 150});  // burns in, opens nothing
    const QImage& picture = f->MainPicture();
    EXPECT_EQ(picture.pixelColor(filled.right() - 1, filled.bottom() - 1), QColor(Qt::blue));
    EXPECT_GT(CountColour(picture, filled, Qt::red), 0);
    // Transparent: only the glyphs change the picture.
    f->ToolButton("ImgBar_TextBgTransparent")->click();
    box = OpenTextBox({150, 20}, {200, 60});
    box->setPlainText("W");
    const QRect clear = box->geometry().translated(-f->Image1->pos());
    QTest::mouseClick(f->Image1, Qt::LeftButton, {}, {250, 150});
    EXPECT_EQ(CountColour(f->MainPicture(), clear, Qt::blue), 0);
    EXPECT_GT(CountColour(f->MainPicture(), clear, Qt::red), 0);
    // The text tool going down again starts with a filled background.
    f->ToolButton("ImgBar_Text")->click();
    f->ToolButton("ImgBar_Text")->click();
    EXPECT_FALSE(f->ToolButton("ImgBar_TextBgTransparent")->isChecked());
}

TEST_F(MainFormEditor, LineStyleAndColourDialogsSetThePen) {
    TMainForm* f = MainForm;
    EditWhitePicture();
    // The colour dialog opens on the red start pen and returns blue. Line style 7 is, per its
    // comment, solid at 8 pixels, and the Cancel after it keeps that.
    MainForm->Answers.Colors.Queue(0xFF0000u);  // blue
    f->ToolButton("ImgBar_Color")->click();
    EXPECT_EQ(MainForm->Answers.LastColorPreset, 0x0000FFu);  // the red pen at start
    MainForm->Answers.LineStyles.Queue(7);                     // solid, 8 pixels
    f->ToolButton("ImgBar_LineSize")->click();
    MainForm->Answers.LineStyles.Queue(std::nullopt);  // Cancel keeps it
    f->ToolButton("ImgBar_LineSize")->click();
    f->ToolButton("ImgBar_Line")->click();
    // The horizontal line runs along y 100. Rows 97, 100 and 103 at x 100 fall within its 8-pixel
    // width, while row 108 lies outside.
    Drag(f->Image1, {20, 100}, {200, 100});
    Refresh();
    for (int y : {97, 100, 103}) EXPECT_EQ(f->MainPicture().pixelColor(100, y), QColor(Qt::blue)) << y;
    EXPECT_EQ(f->MainPicture().pixelColor(100, 108), QColor(Qt::white));
}

TEST_F(MainFormEditor, SelectionSavedToAFileAndAFailedWriteNamed) {
    TMainForm* f = MainForm;
    EditWhitePicture();
    f->ToolButton("ImgBar_SelectRang")->click();
    // The selection from (10,20) to (70,60) saves as a 60×40 part, with its top-left pixel white,
    // so the marquee is not written into the file.
    Drag(f->Image1, {10, 20}, {70, 60});
    Refresh();
    ASSERT_TRUE(Enabled("ImgBar_SelectSave"));
    const QString file = profile.Path() + "/part.bmp";
    MainForm->Answers.Files.Queue({file, 1});
    f->ToolButton("ImgBar_SelectSave")->click();
    QImage saved;
    ASSERT_TRUE(QFileInfo::exists(file));
    ASSERT_TRUE(saved.load(file));
    EXPECT_EQ(saved.size(), QSize(60, 40));
    EXPECT_EQ(saved.pixelColor(0, 0), QColor(Qt::white));  // no marquee in it
    // After saving, Save Selection is disabled, and the main picture stays unlinked to any file.
    EXPECT_FALSE(Enabled("ImgBar_SelectSave"));
    EXPECT_TRUE(f->PictureState.File().isEmpty());  // the picture is not linked to the part
    // A second selection saved into a missing folder fails. One error message must name the file.
    Drag(f->Image1, {10, 20}, {70, 60});
    const QString bad = profile.Path() + "/no-such-folder/part.bmp";
    MainForm->Answers.Files.Queue({bad, 1});
    MainForm->Answers.Messages.Queue(kMsgOk);
    f->ImgBar_SelectSaveClick();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    EXPECT_TRUE(MainForm->Answers.MessagesShown[0].Text.contains("part.bmp"));
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Icon, kIconError);
}

TEST_F(MainFormEditor, DeleteAndExitTakeTheMarqueeOffFirst) {
    TMainForm* f = MainForm;
    EditWhitePicture();
    // Recording an edit makes the picture count as changed, so Exit asks about saving later.
    f->PictureState.RecordEdit(Picture(300, 200, Qt::white));  // a changed picture
    f->ToolButton("ImgBar_SelectRang")->click();
    Drag(f->Image1, {10, 20}, {70, 60});
    const QImage* shown = f->Image1->Picture();
    // The marquee's top row spans x 10 to 70 inclusive, 61 pixels, on the shown picture. Fewer
    // than 61 white pixels there means the marquee is drawn.
    const QRect marqueeTop(10, 20, 61, 1);
    ASSERT_LT(CountColour(*shown, marqueeTop, Qt::white), 61);
    MainForm->Answers.Messages.Queue(kMsgCancel);
    // Delete is answered with Cancel. The marquee must already be gone, all 61 pixels white, and
    // the picture must still be present.
    f->ImgBar_DeleteToolBarClick();
    EXPECT_EQ(CountColour(*shown, marqueeTop, Qt::white), 61);
    EXPECT_FALSE(f->PictureEmpty());
    Drag(f->Image1, {10, 20}, {70, 60});
    MainForm->Answers.Messages.Queue(kMsgCancel);  // do not save
    // Exit asks a second question, the save prompt. Cancel ends editing, leaves the picture
    // changed, and keeps the marquee out of the main picture.
    f->ImgBar_ExitToolBarClick();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 2u);
    EXPECT_EQ(MainForm->Answers.MessagesShown[1].Text, Texts().MessgeBoxData["WhetherSaveImage_MsgBox"]);
    EXPECT_FALSE(MainForm->State.ImageEditing);
    EXPECT_TRUE(f->PictureChanged());  // declined, the edits stay as unsaved work
    EXPECT_EQ(f->MainPicture().pixelColor(10, 20), QColor(Qt::white));
}

TEST_F(MainFormEditor, PasteOfAHugePictureIsRefusedInTheLanguagesWords) {
    TMainForm* f = MainForm;
    EditWhitePicture();
    // At one bit per pixel, 10001 × 10001 pixels take only about 12 MB, yet the picture is over
    // 100 megapixels.
    QImage huge(10001, 10001, QImage::Format_Mono);  // 100.02 megapixels, 12 MB
    ASSERT_FALSE(huge.isNull());
    huge.fill(0);
    QApplication::clipboard()->setImage(huge);
    MainForm->Answers.Messages.Queue(kMsgOk);
    f->ImgBar_PasteClick();
    ASSERT_EQ(MainForm->Answers.MessagesShown.size(), 1u);
    // The expected message fills the language's template with width, height and limit. The
    // non-empty check keeps the comparison from passing on two empty strings.
    const QString expected =
        Texts().MessgeBoxData["PasteTooLarge_MsgBox"].arg(10001).arg(10001).arg(kMaxPasteMegapixels);
    EXPECT_FALSE(Texts().MessgeBoxData["PasteTooLarge_MsgBox"].isEmpty());
    EXPECT_EQ(MainForm->Answers.MessagesShown[0].Text, expected);
    // The refusal adds no history step. Clearing the clipboard keeps the huge image away from
    // later tests.
    EXPECT_EQ(f->PictureState.EditStepCount(), 1);
    QApplication::clipboard()->clear();
}

TEST_F(MainFormEditor, UndoAndRedoKeepTheViewsZoomAndPlace) {
    TMainForm* f = MainForm;
    const QSize panel = f->Panel1->size();
    // The picture is twice the panel and shown at its own size, then panned to (-100,-60). The
    // rectangle's top edge on y 100 passes through (200,100).
    ShowPicture(Picture(panel.width() * 2, panel.height() * 2, Qt::white));
    f->EditorImage_BtnClick();
    f->ImgBar_OriginalFitClick();
    f->Image1->move(-100, -60);  // panned
    Refresh();
    const QRect view = f->Image1->geometry();
    ASSERT_EQ(view.size(), f->MainPicture().size());
    f->ToolButton("ImgBar_Rect")->click();
    Drag(f->Image1, {150, 100}, {250, 160});
    Refresh();
    ASSERT_EQ(f->PictureState.EditStepCount(), 2);
    // Without a Refresh, Undo and Redo must restore the shown pixel while leaving Image1 at the
    // same place and size.
    f->ImgBar_UndoClick();
    EXPECT_EQ(f->Image1->geometry(), view);
    EXPECT_EQ(f->Image1->Picture()->pixelColor(200, 100), QColor(Qt::white));
    f->ImgBar_RedoClick();
    EXPECT_EQ(f->Image1->geometry(), view);
    EXPECT_EQ(f->Image1->Picture()->pixelColor(200, 100), QColor(Qt::red));
}

// An item past the bar's width would hide behind an overflow arrow that has no
// room to open, leaving its command out of reach.
TEST_F(MainFormEditor, EveryItemOfTheEditorBarsFitsItsBar) {
    TMainForm* f = MainForm;
    EditWhitePicture();
    // Separators and actions without a widget are skipped. Every other item must be visible and
    // end within the bar's width.
    for (const char* name : {"ToolBar_ImageEdit1", "ToolBar_ImageEdit2"}) {
        QToolBar* bar = f->ToolBar(name);
        ASSERT_TRUE(bar->isVisible()) << name;
        for (QAction* item : bar->actions()) {
            QWidget* widget = bar->widgetForAction(item);
            if (item->isSeparator() || !widget) continue;
            EXPECT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
            EXPECT_LE(widget->geometry().right(), bar->width()) << widget->objectName().toStdString();
        }
    }
}
