/*
 * Builds the two compressor dialogs. The chooser refills its list from the enumerated names each
 * time Execute runs and preselects the last name accepted with OK. It reports a new compressor
 * number only when the user changed the selection. The settings dialog builds one editor per
 * encoder property from the given settings, reads them back after OK and keeps only values that
 * differ from the encoder's defaults. Both hand themselves to an optional Answer callback from
 * inside their own event loop, so they can be closed without a person.
 */
#include "CompressorDlg.h"

#include "Centring.h"

#include "AppTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace mivo {
namespace {

// Falls back to the built-in English text when the record's text for the key is empty, so a
// missing translation still gives a caption.
QString TextOr(const TextRecord& record, const char* key, const char* fallback) {
    const QString t = record[QString::fromLatin1(key)];
    return t.isEmpty() ? QString::fromLatin1(fallback) : t;
}

// Spin boxes and lists change their value with the mouse wheel only once
// they have the keyboard focus (clicked or tabbed into): a wheel turned to
// scroll the dialog passes over them unchanged.
class WheelNeedsFocus : public QObject {
public:
    using QObject::QObject;
    // Only a wheel event on an unfocused widget is swallowed; other events, focused widgets and
    // non-widget objects pass through unchanged (false).
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Wheel && widget && !widget->hasFocus()) {
            // The page under it gets the turn, so the scroll area scrolls.
            if (QWidget* under = widget->parentWidget()) QCoreApplication::sendEvent(under, event);
            return true;
        }
        return false;
    }
};

// This is the default name source: the long names, in the order VideoCompressors() lists them.
QStringList EnumeratedCompressorNames() {
    QStringList names;
    for (const VideoCompressor& c : VideoCompressors()) names << c.longName;
    return names;
}

}  // namespace

TCompressorFilterDlg::TCompressorFilterDlg(QWidget* owner, std::function<QStringList()> enumerated)
    : QDialog(owner), enumerated_(enumerated ? std::move(enumerated) : EnumeratedCompressorNames) {
    setObjectName(QStringLiteral("CompressorFilterDlg"));
    // The fixed size set below keeps this hand-placed layout intact; the hint asks Windows for a
    // border that cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(313, 112);
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::Box);
    bevel->setGeometry(8, 8, 297, 62);
    CompressOptionInfo_Lab = new QLabel(this);
    CompressOptionInfo_Lab->setObjectName(QStringLiteral("CompressOptionInfo_Lab"));
    CompressOptionInfo_Lab->setGeometry(16, 14, 281, 18);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(16, 36, 281, 24);
    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(148, 78, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(230, 78, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects as well
    // Fill blocks this signal while it refills the list, so only a choice made by the user sets
    // changed_.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TCompressorFilterDlg::ComboBox1Change);
    // Texts are applied again by Execute, so a language change between showings is picked up.
    ApplyTexts();
}

void TCompressorFilterDlg::ApplyTexts() {
    const TextRecords& t = Texts();
    setWindowTitle(TextOr(t.CompressDialogData, "CompressTitle_Dlg", "Compressor Filter Dialog"));
    CompressOptionInfo_Lab->setText(TextOr(t.CompressDialogData, "CompressOptionInfo_Dlg", "Choose Compressor"));
    OKBtn->setText(TextOr(t.DialogButtonData, "OKBtn_Dlg", "OK"));
    CancelBtn->setText(TextOr(t.DialogButtonData, "CancelBtn_Dlg", "Cancel"));
}

void TCompressorFilterDlg::Fill() {
    // Cleared on each showing, so OK without touching the list returns the caller's current
    // number.
    changed_ = false;
    listing_ = ListCompressors(enumerated_());
    // Without the blocker, clear() and the preselection would call ComboBox1Change and count as a
    // user choice.
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->clear();
    ComboBox1->addItems(listing_.names);
    // A name accepted earlier is looked up again in the fresh listing; a negative position (name
    // no longer listed) or no earlier name selects position 0.
    const int previous = chosenName_.isEmpty() ? -1 : listing_.PositionOf(chosenName_);
    ComboBox1->setCurrentIndex(previous >= 0 ? previous : 0);
}

void TCompressorFilterDlg::ComboBox1Change(int position) {
    // The position indexes listing_.numbers in step with the names added by Fill; positions
    // outside it (such as -1 for an empty list) are ignored.
    if (position < 0 || position >= listing_.numbers.size()) return;
    chosenNumber_ = listing_.numbers[position];
    changed_ = true;
}

int TCompressorFilterDlg::Execute(int current) {
    ApplyTexts();
    // Texts and the list are rebuilt before each showing, so compressors that appeared or vanished
    // since the last call are reflected.
    Fill();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(CentredIn(screen->geometry(), size()));
    // The zero-delay timer fires inside exec()'s event loop, after the dialog is shown; Answer is
    // captured by copy for that call.
    if (Answer) QTimer::singleShot(0, this, [this, answer = Answer] { answer(*this); });
    // Cancel, or OK with the preselected entry untouched, keeps the caller's number; the chosen
    // name is not updated then either.
    if (exec() != QDialog::Accepted || !changed_) return current;
    // The current text belongs to the position whose number ComboBox1Change stored last, so the
    // name and number agree.
    chosenName_ = ComboBox1->currentText();
    return chosenNumber_;
}

// ---- Configuration dialog ------------------------------------------------------

TCompressorConfigDlg::TCompressorConfigDlg(QWidget* owner, const QString& compressorName,
                                           const QList<EncoderProperty>& properties, const EncoderSettings& settings)
    : QDialog(owner), properties_(properties), settings_(settings) {
    setObjectName(QStringLiteral("CompressorConfigDlg"));
    const TextRecords& texts = Texts();
    setWindowTitle(TextOr(texts.CompressDialogData, "CompressSettingsTitle_Dlg", "Compressor Settings") +
                   QStringLiteral(" - ") + compressorName);
    // One filter serves every editor; the dialog, as its parent, deletes it.
    auto* wheelFilter = new WheelNeedsFocus(this);
    // The page gets no parent here; the scroll area takes it over in setWidget below.
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    for (const EncoderProperty& p : properties_) {
        // A value saved earlier wins over the encoder's own default p.value.
        const QString value = settings_.value(p.name, p.value);
        QWidget* editor = nullptr;
        switch (p.kind) {
            case EncoderProperty::Kind::Bool: {
                auto* box = new QCheckBox(page);
                // Only "true" or "1" checks the box; any other text leaves it unchecked.
                box->setChecked(value == QLatin1String("true") || value == QLatin1String("1"));
                editor = box;
                break;
            }
            case EncoderProperty::Kind::Int: {
                auto* spin = new QSpinBox(page);
                // The limits are doubles but QSpinBox holds int, so they are clamped first; a
                // maximum of 1e10 becomes INT_MAX.
                spin->setRange(int(std::clamp(p.minimum, double(INT_MIN), double(INT_MAX))),
                               int(std::clamp(p.maximum, double(INT_MIN), double(INT_MAX))));
                // Text that is not a number parses as 0, which QSpinBox then clamps into the range
                // set above.
                spin->setValue(int(std::clamp(value.toDouble(), double(INT_MIN), double(INT_MAX))));
                editor = spin;
                break;
            }
            case EncoderProperty::Kind::Double: {
                auto* spin = new QDoubleSpinBox(page);
                spin->setDecimals(3);
                spin->setRange(p.minimum, p.maximum);
                spin->setValue(value.toDouble());
                editor = spin;
                break;
            }
            case EncoderProperty::Kind::Enum: {
                auto* list = new QComboBox(page);
                for (const auto& [nick, description] : p.choices) list->addItem(description, nick);
                // findData gives -1 when the saved value matches no choice's nick; std::max turns
                // that into the first choice.
                list->setCurrentIndex(std::max(0, list->findData(value)));
                editor = list;
                break;
            }
            case EncoderProperty::Kind::Text: editor = new QLineEdit(value, page); break;
        }
        // The object name is the property name, so the editor can be found by name, as Editors()
        // also allows.
        editor->setObjectName(p.name);
        editor->setToolTip(p.hint);
        // Wheel turns reach an editor only after a click or Tab gave it focus.
        editor->setFocusPolicy(Qt::StrongFocus);
        editor->installEventFilter(wheelFilter);
        // A translated label is used when the property has a text key with a non-empty
        // translation, else the encoder's own label.
        const QString label = p.textKey.isEmpty() ? QString() : texts.CompressDialogData[p.textKey];
        form->addRow(label.isEmpty() ? p.label : label, editor);
        editors_.insert(p.name, editor);
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(page);
    scroll->setWidgetResizable(true);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(TextOr(Texts().DialogButtonData, "OKBtn_Dlg", "OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(TextOr(Texts().DialogButtonData, "CancelBtn_Dlg", "Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    // The height grows with the editors plus about 90 pixels for buttons and margins, capped at
    // 360 (the scroll area takes the rest): a page hint of 200 gives 290, one of 400 gives 360.
    resize(420, std::min(360, page->sizeHint().height() + 90));
}

void TCompressorConfigDlg::Collect() {
    // Each editor is read back by its widget type: the check box as "true"/"false", doubles with
    // 10 significant digits, and a list as its item data (the nick), not its shown description.
    for (const EncoderProperty& p : properties_) {
        QWidget* e = editors_.value(p.name);
        QString value;
        if (auto* box = qobject_cast<QCheckBox*>(e))
            value = box->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
        else if (auto* spin = qobject_cast<QSpinBox*>(e))
            value = QString::number(spin->value());
        else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(e))
            value = QString::number(dspin->value(), 'g', 10);
        else if (auto* list = qobject_cast<QComboBox*>(e))
            value = list->currentData().toString();
        else if (auto* line = qobject_cast<QLineEdit*>(e))
            value = line->text();
        // Only values that differ from the encoder's own are kept.
        if (value != p.value)
            settings_[p.name] = value;
        else
            settings_.remove(p.name);
    }
}

bool TCompressorConfigDlg::Run() {
    // As in Execute: the callback runs inside exec() once the dialog is up.
    if (Answer) QTimer::singleShot(0, this, [this, answer = Answer] { answer(*this); });
    if (exec() != QDialog::Accepted) return false;
    // Settings are collected only after OK, so Cancel leaves settings_ exactly as given.
    Collect();
    return true;
}

}  // namespace mivo
