#pragma once
// The one message box of the viewer: a text, a caption, OK or OK and Cancel,
// and one of four icons. Returns 1 for OK and 2 for Cancel or a close.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace mivo {

struct DialogAnswers;

enum MessageButtons { kMsgOkOnly = 0, kMsgOkCancel = 1 };
enum MessageIcon { kIconQuestion = 0, kIconAttention = 1, kIconError = 2, kIconInfo = 3 };
enum MessageResult { kMsgOk = 1, kMsgCancel = 2 };

class TMessageBoxDlg : public QDialog {
    Q_OBJECT
public:
    // While `answers` holds a message answer, Show lays the dialog out,
    // records the call and returns that answer instead of waiting for a person.
    explicit TMessageBoxDlg(DialogAnswers& answers, QWidget* parent = nullptr);

    int Show(const QString& text, const QString& caption, int buttons, int icon);
    void MessageBoxDlg_InfoSet();

    QLabel* TntMessage_Text = nullptr;
    QLabel* TntImage_Question = nullptr;
    QLabel* TntImage_Attention = nullptr;
    QLabel* TntImage_Error = nullptr;
    QLabel* TntImage_Info = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    DialogAnswers& answers_;
};

}  // namespace mivo
