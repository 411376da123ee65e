// The editor's tool bar commands on the main window, through its handlers:
// undo and redo against the history, quarter turns, zoom stops, a new page.
#include "MainFormFixture.h"
#include "AppWindows.h"
#include "MainForm.h"
#include "MessageBox.h"
#include "TestProfile.h"

#include <QDir>
#include <QLabel>
#include <QToolButton>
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
