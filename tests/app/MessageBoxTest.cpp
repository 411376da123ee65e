#include "MessageBox.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace mivo;

TEST(MessageBoxDlg, OneWordWithOkOnlyIsNarrowWithOkCentred) {
    TMessageBoxDlg dlg;
    TMessageBoxDlg::QueueAnswer(kMsgOk);
    EXPECT_EQ(dlg.Show("Done", "Info", kMsgOkOnly, kIconInfo), kMsgOk);
    EXPECT_EQ(dlg.width(), 190);
    EXPECT_EQ(dlg.OKBtn->x(), 190 / 2 - 75 / 2);
    EXPECT_FALSE(dlg.CancelBtn->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.windowTitle(), "Info");
    TMessageBoxDlg::ResetSeam();
}

TEST(MessageBoxDlg, IconCodeShowsAtMostOneIcon) {
    TMessageBoxDlg dlg;
    QLabel* icons[] = {dlg.TntImage_Question, dlg.TntImage_Attention, dlg.TntImage_Error, dlg.TntImage_Info};
    for (int code : {0, 1, 2, 3, 5, -1}) {
        TMessageBoxDlg::QueueAnswer(kMsgCancel);
        EXPECT_EQ(dlg.Show("Text", "Caption", kMsgOkCancel, code), kMsgCancel);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(icons[i]->isVisibleTo(&dlg), i == code) << code << " " << i;
    }
    TMessageBoxDlg::ResetSeam();
}

TEST(MessageBoxDlg, LongTextWidensTheDialog) {
    TMessageBoxDlg dlg;
    TMessageBoxDlg::QueueAnswer(kMsgOk);
    const QString text(200, QChar('W'));
    dlg.Show(text, "Caption", kMsgOkCancel, kIconQuestion);
    EXPECT_EQ(dlg.width(), 70 + dlg.TntMessage_Text->width() + 15);
    EXPECT_GT(dlg.CancelBtn->x(), dlg.width() / 2);
    EXPECT_LT(dlg.OKBtn->x(), dlg.width() / 2);
    TMessageBoxDlg::ResetSeam();
}
