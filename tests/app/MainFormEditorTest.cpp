// The editor's tool bar commands on the main window, through its handlers:
// undo and redo against the history, quarter turns, zoom stops, a new page.
#include "MainFormFixture.h"
#include "AppWindows.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "TestProfile.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace mivo;

namespace {
class MainFormEditor : public test::MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        MainForm->show();
        Refresh();
    }
    static QImage Picture(int w, int h, QColor colour = Qt::darkCyan) {
        QImage image(w, h, QImage::Format_BGR888);
        image.fill(colour);
        return image;
    }
    static bool Enabled(const char* button) { return MainForm->ToolButton(button)->isEnabled(); }
};
}  // namespace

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
    EXPECT_EQ(f->PictureState.EditStepCount(), 1);
    EXPECT_EQ(f->MainPicture().pixelColor(0, 0), QColor(Qt::darkCyan));
    EXPECT_FALSE(Enabled("ImgBar_Undo"));
    EXPECT_TRUE(Enabled("ImgBar_Redo"));
    f->ImgBar_RedoClick();
    Refresh();
    EXPECT_EQ(f->MainPicture().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(f->PictureState.EditStepCount(), 2);
}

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

TEST_F(MainFormEditor, ZoomStopsAtOwnSizeAndAtTheFit) {
    TMainForm* f = MainForm;
    const QSize panel = f->Panel1->size();
    const QSize picture(panel.width() * 9 / 4, panel.height() * 9 / 4);
    ShowPicture(Picture(picture.width(), picture.height()));
    f->EditorImage_BtnClick();
    const QSize fitted = f->Image1->size();
    f->ImgBar_ZoomOutClick();
    EXPECT_EQ(f->Image1->size(), fitted);
    for (int i = 0; i < 20; ++i) {
        f->ImgBar_ZoomInClick();
        ASSERT_LE(f->Image1->width(), picture.width());
        ASSERT_LE(f->Image1->height(), picture.height());
    }
    EXPECT_EQ(f->Image1->size(), picture);
    for (int i = 0; i < 20; ++i) f->ImgBar_ZoomOutClick();
    EXPECT_EQ(f->Image1->size(), fitted);
    f->ImgBar_OriginalFitClick();
    EXPECT_EQ(f->Image1->size(), picture);
    f->ImgBar_ZoomFitClick();
    EXPECT_EQ(f->Image1->size(), fitted);
}

TEST_F(MainFormEditor, NewPageAsksForUnsavedWorkAndWritesNoFile) {
    TMainForm* f = MainForm;
    ShowUnsavedPicture(Picture(300, 200));
    f->EditorImage_BtnClick();
    const QStringList before = QDir::current().entryList(QDir::Files);
    TMessageBoxDlg::QueueAnswer(kMsgCancel);
    f->ImgBar_NewFileClick();
    ASSERT_EQ(TMessageBoxDlg::ShownLog().size(), 1u);
    EXPECT_EQ(f->MainPicture().size(), QSize(640, 480));
    EXPECT_EQ(f->MainPicture().pixelColor(10, 10), QColor(Qt::white));
    EXPECT_EQ(f->PictureState.EditStepCount(), 1);
    EXPECT_FALSE(f->PictureChanged());
    EXPECT_EQ(QDir::current().entryList(QDir::Files), before);
}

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
    EXPECT_NE(f->MainPicture().pixelColor(59, 49), QColor(Qt::red));    // the first band is gone
    // A click that does not move records nothing.
    QTest::mouseClick(f->Image1, Qt::LeftButton, {}, {150, 150});
    Refresh();
    EXPECT_EQ(f->PictureState.EditStepCount(), 2);
    f->ImgBar_UndoClick();
    Refresh();
    EXPECT_EQ(f->MainPicture().pixelColor(60, 20), QColor(Qt::white));
    EXPECT_EQ(f->PictureState.EditStepCount(), 1);
}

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
    f->ImgBar_CopyClick(true);
    Refresh();
    EXPECT_EQ(f->MainPicture().pixelColor(20, 20), QColor(Qt::white));
    EXPECT_EQ(f->PictureState.EditStepCount(), 2);
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(20, 20));
    f->ImgBar_PasteClick();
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
    drag({20, 20}, {35, 35});
    ASSERT_NE(f->RichEdit_TextOut, nullptr);
    EXPECT_FALSE(f->RichEdit_TextOut->isVisible());
    drag({20, 20}, {80, 60});
    ASSERT_TRUE(f->RichEdit_TextOut->isVisible());
    EXPECT_EQ(f->RichEdit_TextOut->geometry().topLeft(), f->Image1->pos() + QPoint(20, 20));
    f->RichEdit_TextOut->setPlainText("Mivo mark wider than the box");
    EXPECT_GT(f->RichEdit_TextOut->width(), 60);
    EXPECT_EQ(f->PictureState.EditStepCount(), 1);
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
