/*
 * Builds a form with one editor row per control that the driver lists, reading the controls once
 * at construction. Each editor sends user changes straight to SetControl under its control's id,
 * and never reads values back. The window deletes itself when closed, and it holds the
 * DriverProperties by reference, so that object must outlive it.
 */
#include "PropertyWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

namespace camtray {

PropertyWindow::PropertyWindow(DriverProperties& properties, const QString& cameraName, Lang lang, QWidget* parent)
    : QWidget(parent, Qt::Window), properties_(properties) {
    setObjectName(QStringLiteral("PropertyWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(cameraName.isEmpty() ? Tr(lang, Text::Properties)
                                        : cameraName + u' ' + Tr(lang, Text::Properties));
    auto* form = new QFormLayout(this);
    const std::vector<ControlInfo> controls = properties_.Controls();
    for (const ControlInfo& c : controls) form->addRow(c.Name, Editor(c));
    // A placeholder row stops an empty window when the driver has no controls.
    if (controls.empty()) form->addRow(new QLabel(QStringLiteral("-"), this));
    setMinimumWidth(360);
}

QWidget* PropertyWindow::Editor(const ControlInfo& c) {
    const unsigned id = c.Id;
    // The id is captured by value, so the lambda stays valid after `c` is gone.
    auto apply = [this, id](int value) { properties_.SetControl(id, value); };
    QWidget* editor = nullptr;
    switch (c.Type) {
    case ControlInfo::Boolean: {
        auto* box = new QCheckBox(this);
        box->setChecked(c.Value != 0);
        connect(box, &QCheckBox::toggled, this, [apply](bool on) { apply(on ? 1 : 0); });
        editor = box;
        break;
    }
    case ControlInfo::Menu: {
        auto* combo = new QComboBox(this);
        for (const auto& [value, caption] : c.MenuItems) combo->addItem(caption, value);
        // findData gives -1 for a value missing from the items, leaving no entry selected.
        combo->setCurrentIndex(combo->findData(c.Value));
        // activated fires only on a user choice, not on the setCurrentIndex above, so building the
        // combo writes nothing.
        connect(combo, &QComboBox::activated, this, [combo, apply](int i) { apply(combo->itemData(i).toInt()); });
        editor = combo;
        break;
    }
    case ControlInfo::Button: {
        auto* button = new QPushButton(c.Name, this);
        // A button control is sent the value 1 on each click.
        connect(button, &QPushButton::clicked, this, [apply] { apply(1); });
        editor = button;
        break;
    }
    case ControlInfo::Integer: {
        editor = new QWidget(this);
        auto* row = new QHBoxLayout(editor);
        row->setContentsMargins(0, 0, 0, 0);
        auto* slider = new QSlider(Qt::Horizontal, editor);
        auto* spin = new QSpinBox(editor);
        for (auto* w : {static_cast<QAbstractSlider*>(slider)}) w->setRange(c.Minimum, c.Maximum);
        spin->setRange(c.Minimum, c.Maximum);
        slider->setSingleStep(c.Step);
        spin->setSingleStep(c.Step);
        // The values are set before the connections below, so building the editor sends nothing to
        // the driver.
        slider->setValue(c.Value);
        spin->setValue(c.Value);
        // The slider and spin box mirror each other, and the loop ends because setValue emits
        // nothing when the value is unchanged. Only the spin box writes, so a slider move reaches
        // the driver once.
        connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
        connect(spin, &QSpinBox::valueChanged, slider, &QSlider::setValue);
        connect(spin, &QSpinBox::valueChanged, this, apply);
        row->addWidget(slider, 1);
        row->addWidget(spin);
        break;
    }
    }
    // Read-only controls are shown but disabled.
    editor->setEnabled(!c.ReadOnly);
    return editor;
}

}  // namespace camtray
