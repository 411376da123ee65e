/*
 * Builds a message dialog once and lays it out anew on each Show. The text is measured, and
 * wrapped when it is wider than the owner's screen allows. ComputeMessageLayout then gives the
 * widths and the button places. The button texts are read from Texts() on every Show. When
 * answers_ holds a queued answer, Show still does the whole layout, records the call in
 * answers_.MessagesShown and returns that answer without running the dialog; otherwise exec()
 * decides.
 */
#include "MessageBox.h"

#include "AppTexts.h"
#include "DialogAnswers.h"
#include "MessageLayout.h"
#include "WindowLayout.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace mivo {

namespace {
// Every icon sits on the same 32×32 spot and starts hidden; Show makes only the requested one
// visible.
QLabel* MakeIcon(QWidget* parent, const char* name, QStyle::StandardPixmap which) {
    auto* icon = new QLabel(parent);
    icon->setObjectName(QLatin1String(name));
    icon->setGeometry(16, 16, 32, 32);
    icon->setPixmap(parent->style()->standardIcon(which).pixmap(32, 32));
    icon->hide();
    return icon;
}
}  // namespace

TMessageBoxDlg::TMessageBoxDlg(DialogAnswers& answers, QWidget* parent) : QDialog(parent), answers_(answers) {
    setObjectName(QStringLiteral("MessageBoxDlg"));
    setFixedSize(217, 98);
    TntMessage_Text = new QLabel(this);
    TntMessage_Text->setObjectName(QStringLiteral("TntMessage_Text"));
    TntMessage_Text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    TntImage_Question = MakeIcon(this, "TntImage_Question", QStyle::SP_MessageBoxQuestion);
    TntImage_Attention = MakeIcon(this, "TntImage_Attention", QStyle::SP_MessageBoxWarning);
    TntImage_Error = MakeIcon(this, "TntImage_Error", QStyle::SP_MessageBoxCritical);
    TntImage_Info = MakeIcon(this, "TntImage_Info", QStyle::SP_MessageBoxInformation);
    // Both buttons start at the same place; Show moves them apart once the dialog's width is
    // known.
    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(0, 68, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(0, 68, 75, 25);
    // done() ends exec() with kMsgOk or kMsgCancel, the values Show passes on.
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(kMsgOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(kMsgCancel); });
    setWindowTitle(QString());
    MessageBoxDlg_InfoSet();
}

void TMessageBoxDlg::MessageBoxDlg_InfoSet() {
    OKBtn->setText(Texts().DialogButtonData[QStringLiteral("OKBtn_Dlg")]);
    CancelBtn->setText(Texts().DialogButtonData[QStringLiteral("CancelBtn_Dlg")]);
}

int TMessageBoxDlg::Show(const QString& text, const QString& caption, int buttons, int icon) {
    MessageBoxDlg_InfoSet();
    TntMessage_Text->setText(text);
    // A long text (a path, a reason) wraps instead of running off the screen.
    // The screen of the main window (the owner), where the user is looking.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : this;
    const QScreen* screen = owner->screen();
    // A screen that cannot be found is passed as width 0, which gives the largest limit,
    // kMessageMaxTextWidth.
    const int limit = MessageTextWidthLimit(screen ? screen->availableGeometry().width() : 0);
    // Word wrap is turned off before measuring, so sizeHint gives the one-line width even after an
    // earlier message was wrapped.
    TntMessage_Text->setWordWrap(false);
    int textWidth = TntMessage_Text->sizeHint().width();
    int textHeight = TntMessage_Text->sizeHint().height();
    if (textWidth > limit) {
        TntMessage_Text->setWordWrap(true);
        textWidth = limit;
        // The height is asked for limit + 20, the label's full width, because ComputeMessageLayout
        // adds 20 to the text width.
        textHeight = TntMessage_Text->heightForWidth(limit + 20);
    }
    // The text is at least 32 high, the height of the icon.
    textHeight = std::max(32, textHeight);
    // Any value other than kMsgOkCancel shows OK only.
    const bool two = buttons == kMsgOkCancel;
    const MessageLayout l = ComputeMessageLayout(textWidth, two, OKBtn->width(), CancelBtn->width());
    TntMessage_Text->setGeometry(kMessageLabelLeft, 24, l.LabelWidth, textHeight);
    setWindowTitle(caption);
    CancelBtn->setVisible(two);
    // The buttons sit 12 below the text but never above 68; a 32-high text gives 24 + 32 + 12 =
    // 68. The dialog then ends 30 below the top of the buttons.
    const int buttonTop = std::max(68, 24 + textHeight + 12);
    OKBtn->move(l.OkLeft, buttonTop);
    CancelBtn->move(l.CancelLeft, buttonTop);
    setFixedSize(l.DialogWidth, buttonTop + 30);
    QLabel* icons[] = {TntImage_Question, TntImage_Attention, TntImage_Error, TntImage_Info};
    // An icon value outside 0..3 shows no icon.
    for (int i = 0; i < 4; ++i) icons[i]->setVisible(i == icon);
    if (screen) move(CentredInside(screen->availableGeometry(), size()));
    OKBtn->setFocus();
    // By this point the layout has been applied, so a queued answer leaves the dialog sized as it
    // would be shown; the answer is returned unchanged.
    if (const auto answer = answers_.Messages.Take()) {
        answers_.MessagesShown.push_back({text, caption, buttons, icon});
        return *answer;
    }
    const int result = exec();
    // Anything other than OK, a closed window included, comes back as Cancel.
    return result == kMsgOk ? kMsgOk : kMsgCancel;
}

}  // namespace mivo
