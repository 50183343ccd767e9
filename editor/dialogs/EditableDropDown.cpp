/*
 * Builds a named, editable combo box filled with items and showing the given text.
 */
#include "editor/dialogs/EditableDropDown.h"

QComboBox* editableDropDown(QWidget* parent, const QString& name, const QStringList& items, const QString& text) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setEditable(true);
  // NoInsert keeps typed texts out of the list.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems(items);
  box->setCurrentIndex(-1);
  box->setEditText(text);
  return box;
}
