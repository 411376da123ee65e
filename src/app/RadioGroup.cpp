/*
 * Builds a titled group of radio buttons in a grid and registers each button in a QButtonGroup
 * with its index as id. The checked id and the Clicked signal therefore both give that index. The
 * buttons start without text until SetTexts fills them.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace mivo {

TRadioGroup::TRadioGroup(const QString& name, int columns, int itemCount, QWidget* parent)
    : QGroupBox(parent), group_(new QButtonGroup(this)) {
    setObjectName(name);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 4, 2);
    grid->setVerticalSpacing(0);
    for (int i = 0; i < itemCount; ++i) {
        auto* item = new QRadioButton(this);
        item->setObjectName(name + QLatin1Char('_') + QString::number(i));
        // Buttons fill the grid row by row: with 2 columns and 4 items, item 3 lands at row 1,
        // column 1.
        grid->addWidget(item, i / columns, i % columns);
        group_->addButton(item, i);
        items_.append(item);
    }
    connect(group_, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
    // An index outside the list gives a null item and is ignored.
    if (QRadioButton* item = items_.value(index)) item->setChecked(true);
}

void TRadioGroup::SetTexts(const QString& title, const QStringList& items) {
    setTitle(title);
    for (int i = 0; i < items_.size() && i < items.size(); ++i) items_[i]->setText(items[i]);
}

}  // namespace mivo
