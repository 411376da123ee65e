/*
 * Builds the line style dialog at fixed positions and lets its owner pick a row. Samples shows one
 * picture of all the sample lines, and each radio button is placed on its sample's line. Choose
 * takes an answer held in DialogAnswers when there is one; otherwise it runs the dialog modally
 * and reads the checked button. A chosen row becomes the owner's checkedRow.
 */
#include "LineWidthDialog.h"

#include <QBitmap>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "AppTexts.h"
#include "DialogAnswers.h"
#include "EditorTools.h"

namespace mivo {

TLineWidthDlg::TLineWidthDlg(QWidget* parent, int checkedRow) : QDialog(parent) {
    setObjectName(QStringLiteral("LineWidthDlg"));
    setFixedSize(220, 290);
    const TextRecord& texts = Texts().LineDialogData;
    setWindowTitle(texts[QStringLiteral("LineTitle_Dlg")]);
    auto* info = new QLabel(texts[QStringLiteral("LineOptionInfo_Dlg")], this);
    info->setGeometry(12, 8, 196, 20);
    // White is shown transparent, so only the lines stand on the dialog.
    QPixmap samples = QPixmap::fromImage(LineStyleSamples());
    samples.setMask(samples.createMaskFromColor(Qt::white));
    Samples = new QLabel(this);
    Samples->setObjectName(QStringLiteral("Image1"));
    Samples->setGeometry(12, 32, 113, 201);
    Samples->setPixmap(samples);
    for (int i = 0; i < kLineStyleRowCount; ++i) {
        RadioButtons[i] = new QRadioButton(this);
        RadioButtons[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        // Each 18-pixel button is centred on its sample line: 32 is the picture's top and 9 is
        // half the button's height. A sampleY of 20 gives y 43.
        RadioButtons[i]->setGeometry(140, 32 + kLineStyleRows[i].sampleY - 9, 20, 18);
    }
    // An out-of-range row falls back to kStartLineRow, so the index below is valid.
    if (checkedRow < 0 || checkedRow >= kLineStyleRowCount) checkedRow = kStartLineRow;
    RadioButtons[checkedRow]->setChecked(true);
    OKBtn = new QPushButton(Texts().DialogButtonData[QStringLiteral("OKBtn_Dlg")], this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(24, 250, 75, 25);
    // As the default button, OK is pressed by Enter.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(Texts().DialogButtonData[QStringLiteral("CancelBtn_Dlg")], this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(120, 250, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<int> TLineWidthDlg::Choose(DialogAnswers& answers, QWidget* parent, int& checkedRow) {
    std::optional<int> row;
    // A held answer skips the dialog entirely.
    if (auto answer = answers.LineStyles.Take()) {
        row = *answer;
    } else {
        TLineWidthDlg dialog(parent, checkedRow);
        // Cancel or closing the window returns nothing and leaves checkedRow as it was.
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        // Radio buttons sharing a parent exclude each other, so at most one is checked.
        for (int i = 0; i < kLineStyleRowCount; ++i)
            if (dialog.RadioButtons[i]->isChecked()) row = i;
    }
    // Only a row within kLineStyleRows is kept as checkedRow; the row is returned as it was found.
    if (row && *row >= 0 && *row < kLineStyleRowCount) checkedRow = *row;
    return row;
}

}  // namespace mivo
