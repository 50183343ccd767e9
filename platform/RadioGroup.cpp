/*
 * Each button's QButtonGroup id is its item index, and the buttons fill a grid column by column,
 * so checkedId and the signal both give indexes.
 */
#include "platform/RadioGroup.h"

#include <QGridLayout>
#include <QRadioButton>

namespace platform {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent, int columns)
    : QGroupBox(caption, parent) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  // For example, 5 items in 2 columns give 3 rows: items 0-2 go in column 0 and items 3-4 in
  // column 1.
  const int rows = (int(items.size()) + columns - 1) / qMax(1, columns);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items.at(i), this);
    m_group.addButton(button, i);
    layout->addWidget(button, i % qMax(1, rows), i / qMax(1, rows));
  }
  connect(&m_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (on) emit itemIndexChanged(id);
  });
}

int RadioGroup::itemIndex() const { return m_group.checkedId(); }

void RadioGroup::setItemIndex(int index) {
  if (QAbstractButton* b = m_group.button(index)) {
    b->setChecked(true);
  } else if (QAbstractButton* checked = m_group.checkedButton()) {
    // An exclusive group will not uncheck its checked button, so exclusivity is lifted for that
    // moment; an index without a button leaves none chosen.
    m_group.setExclusive(false);
    checked->setChecked(false);
    m_group.setExclusive(true);
  }
}

int RadioGroup::count() const { return int(m_group.buttons().size()); }

QString RadioGroup::itemText(int index) const {
  QAbstractButton* b = m_group.button(index);
  return b ? b->text() : QString();
}

}  // namespace platform
