/*
 * Builds one editor per camera control: a slider with a number for integers, a check box, a combo
 * for menus, or a push button. Every user change goes straight through Write, either to the
 * supplied callback or to the controls themselves, with no OK step. Show and Follow update editors
 * with their signals blocked so the display never writes back. Follow applies later change notices
 * to the dialog's own copy of the list, and SetDefaults writes and shows each default.
 */
#include "VideoSourceDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace mivo {

// controls_ is held by reference and must outlive the dialog. list_ is a copy of the list taken
// now, so Follow can change ranges and flags in it.
TVideoSourceDlg::TVideoSourceDlg(QWidget* owner, CameraControls& controls, std::function<void(unsigned, int)> write)
    : QDialog(owner), controls_(controls), write_(std::move(write)), list_(controls.List()) {
    setObjectName(QStringLiteral("VideoSourceDlg"));
    setWindowTitle(QString());
    auto* form = new QFormLayout;
    for (const CameraControl& c : list_) {
        QWidget* editor = nullptr;
        const unsigned id = c.id;
        switch (c.kind) {
            case CameraControl::Kind::Integer: {
                auto* row = new QWidget(this);
                auto* layout = new QHBoxLayout(row);
                layout->setContentsMargins(0, 0, 0, 0);
                auto* slider = new QSlider(Qt::Horizontal, row);
                slider->setRange(c.minimum, c.maximum);
                slider->setSingleStep(c.step);
                slider->setPageStep(c.step);
                auto* number = new QLabel(row);
                number->setMinimumWidth(40);
                connect(slider, &QSlider::valueChanged, number, qOverload<int>(&QLabel::setNum));
                // Each slider step is written at once, so dragging writes every value passed
                // through.
                connect(slider, &QSlider::valueChanged, this, [this, id](int v) { Write(id, v); });
                layout->addWidget(slider);
                layout->addWidget(number);
                form->addRow(c.name, row);
                editor = slider;
                break;
            }
            case CameraControl::Kind::Boolean: {
                auto* box = new QCheckBox(this);
                connect(box, &QCheckBox::toggled, this, [this, id](bool on) { Write(id, on ? 1 : 0); });
                form->addRow(c.name, box);
                editor = box;
                break;
            }
            case CameraControl::Kind::Menu: {
                auto* combo = new QComboBox(this);
                // Each item's data holds the menu value, so Write sends that value rather than the
                // item's index.
                for (const auto& [value, caption] : c.menu) combo->addItem(caption, value);
                connect(combo, &QComboBox::activated, this,
                        [this, id, combo](int index) { Write(id, combo->itemData(index).toInt()); });
                form->addRow(c.name, combo);
                editor = combo;
                break;
            }
            // A button writes 1 on each click and holds no value, so its row has no label and
            // SetDefaults skips it.
            case CameraControl::Kind::Button: {
                auto* button = new QPushButton(c.name, this);
                connect(button, &QPushButton::clicked, this, [this, id] { Write(id, 1); });
                form->addRow(QString(), button);
                editor = button;
                break;
            }
        }
        editor->setObjectName(c.name);
        editor->setEnabled(!c.readOnly && !c.inactive);
        editors_.insert(id, editor);
        // Starts from the camera's current value, or from the control's default when none is read.
        Show(c, controls_.Get(id).value_or(c.defaultValue));
    }
    // Close has the reject role, so closing the dialog rejects it. Changes are already written by
    // then.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::RestoreDefaults, this);
    buttons->button(QDialogButtonBox::RestoreDefaults)->setText(tr("Default"));
    buttons->button(QDialogButtonBox::RestoreDefaults)->setObjectName(QStringLiteral("Default"));
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            &TVideoSourceDlg::SetDefaults);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (owner) move(owner->mapToGlobal(QPoint(30, 30)));
}

// Shows a value without writing it back.
void TVideoSourceDlg::Show(const CameraControl& c, int value) {
    QWidget* editor = editors_.value(c.id);
    const QSignalBlocker block(editor);
    if (auto* slider = qobject_cast<QSlider*>(editor)) {
        slider->setValue(value);
        // The number label is the row's only QLabel; it is set directly because the blocked signal
        // cannot update it.
        if (auto* number = slider->parentWidget()->findChild<QLabel*>()) number->setNum(value);
    } else if (auto* box = qobject_cast<QCheckBox*>(editor)) {
        box->setChecked(value != 0);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A value missing from the menu gives findData -1, which leaves the combo with no
        // selection.
        combo->setCurrentIndex(combo->findData(value));
    }
}

void TVideoSourceDlg::Write(unsigned id, int value) {
    if (write_) write_(id, value);
    else controls_.Set(id, value);
}

void TVideoSourceDlg::SetDefaults() {
    for (const CameraControl& c : list_) {
        // Read-only controls and buttons are skipped, but inactive controls still get their
        // default written.
        if (c.readOnly || c.kind == CameraControl::Kind::Button) continue;
        Write(c.id, c.defaultValue);
        Show(c, c.defaultValue);
    }
}

// Only the control with the matching id is touched. A range change also resets the default, and
// the value is shown again after a range change as well, since the old value may no longer fit the
// new range. The slider's page step keeps the step set in the constructor.
void TVideoSourceDlg::Follow(const ControlChange& change) {
    for (CameraControl& c : list_) {
        if (c.id != change.id) continue;
        QWidget* editor = editors_.value(c.id);
        if (change.what & ControlChange::Range) {
            c.minimum = change.control.minimum;
            c.maximum = change.control.maximum;
            c.step = change.control.step;
            c.defaultValue = change.control.defaultValue;
            if (auto* slider = qobject_cast<QSlider*>(editor)) {
                const QSignalBlocker block(slider);
                slider->setRange(c.minimum, c.maximum);
                slider->setSingleStep(c.step);
            }
        }
        if (change.what & ControlChange::Flags) {
            c.readOnly = change.control.readOnly;
            c.inactive = change.control.inactive;
            editor->setEnabled(!c.readOnly && !c.inactive);
        }
        if (change.what & (ControlChange::Value | ControlChange::Range)) Show(c, change.value);
    }
}

void TVideoSourceDlg::Run() {
    // With Answer set, the dialog is handed to it and never shown modally.
    if (Answer) return Answer(*this);
    exec();
}

}  // namespace mivo
