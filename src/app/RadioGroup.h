#pragma once
// A titled group of radio buttons with one chosen item, laid out in columns:
// ItemIndex like a list, and Clicked only when the user picks an item (not
// when the program sets one).
#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace mivo {

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& name, int columns, int itemCount, QWidget* parent);
    int ItemIndex() const;
    void SetItemIndex(int index);
    void SetTexts(const QString& title, const QStringList& items);
    QRadioButton* Item(int index) const { return items_.value(index); }

signals:
    void Clicked(int index);

private:
    QButtonGroup* group_;
    QList<QRadioButton*> items_;
};

}  // namespace mivo
