#include "DialogAnswers.h"
#include "MessageBox.h"
#include "MessageLayout.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace mivo;

TEST(MessageBoxDlg, OneWordWithOkOnlyIsNarrowWithOkCentred) {
    DialogAnswers answers;
    TMessageBoxDlg dlg(answers);
    answers.Messages.Queue(kMsgOk);
    EXPECT_EQ(dlg.Show("Done", "Info", kMsgOkOnly, kIconInfo), kMsgOk);
    EXPECT_EQ(dlg.width(), 190);
    EXPECT_EQ(dlg.OKBtn->x(), 190 / 2 - 75 / 2);
    EXPECT_FALSE(dlg.CancelBtn->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.windowTitle(), "Info");
}

TEST(MessageBoxDlg, IconCodeShowsAtMostOneIcon) {
    DialogAnswers answers;
    TMessageBoxDlg dlg(answers);
    QLabel* icons[] = {dlg.TntImage_Question, dlg.TntImage_Attention, dlg.TntImage_Error, dlg.TntImage_Info};
    for (int code : {0, 1, 2, 3, 5, -1}) {
        answers.Messages.Queue(kMsgCancel);
        EXPECT_EQ(dlg.Show("Text", "Caption", kMsgOkCancel, code), kMsgCancel);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(icons[i]->isVisibleTo(&dlg), i == code) << code << " " << i;
    }
}

TEST(MessageBoxDlg, LongTextWidensTheDialog) {
    DialogAnswers answers;
    TMessageBoxDlg dlg(answers);
    answers.Messages.Queue(kMsgOk);
    const QString text(200, QChar('W'));
    dlg.Show(text, "Caption", kMsgOkCancel, kIconQuestion);
    EXPECT_EQ(dlg.width(), 70 + dlg.TntMessage_Text->width() + 15);
    EXPECT_GT(dlg.CancelBtn->x(), dlg.width() / 2);
    EXPECT_LT(dlg.OKBtn->x(), dlg.width() / 2);
}

// A long message (a reason and a path) wraps into lines: the dialog stays on
// the screen and every line is inside the label.
TEST(MessageBoxDlg, ALongMessageWrapsOnTheScreen) {
    DialogAnswers answers;
    TMessageBoxDlg dlg(answers);
    answers.Messages.Queue(kMsgOk);
    const QString text = QStringLiteral("The recording stopped because it could not be written (No space left on the "
                                        "resource.). The frames recorded before are kept in /home/someone/Corvanta "
                                        "Technology/Mivo-CAM/DATA/Video/Video_20261213053433.avi.");
    dlg.Show(text, "Caption", kMsgOkOnly, kIconError);
    QLabel* label = dlg.TntMessage_Text;
    EXPECT_LE(label->width(), kMessageMaxTextWidth + 20);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_GT(label->height(), 2 * label->fontMetrics().height());  // more than one line
    EXPECT_GE(dlg.OKBtn->y(), label->geometry().bottom());
    EXPECT_EQ(dlg.height(), dlg.OKBtn->y() + 30);
    answers.ClearMessages();
    // A short one afterwards is on one line again.
    answers.Messages.Queue(kMsgOk);
    dlg.Show("Done", "Info", kMsgOkOnly, kIconInfo);
    EXPECT_FALSE(label->wordWrap());
    EXPECT_EQ(dlg.width(), 190);
}

// Answers belong to the window that owns them: a message box of another
// window, with none queued, asks the user for real (closed here as a person
// would) and leaves the first window's answer where it was.
TEST(MessageBoxDlg, AnswersOfOneOwnerAreNotTakenByAnother) {
    DialogAnswers first, second;
    TMessageBoxDlg queued(first), asking(second);
    first.Messages.Queue(kMsgOk);
    bool shown = false;
    QTimer::singleShot(0, &asking, [&] {
        shown = asking.isVisible();
        asking.CancelBtn->click();
    });
    EXPECT_EQ(asking.Show("Asked", "Caption", kMsgOkCancel, kIconQuestion), kMsgCancel);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(second.MessagesShown.empty());
    EXPECT_EQ(queued.Show("Answered", "Caption", kMsgOkCancel, kIconQuestion), kMsgOk);
    ASSERT_EQ(first.MessagesShown.size(), 1u);
    EXPECT_EQ(first.MessagesShown[0].Text, "Answered");
}
