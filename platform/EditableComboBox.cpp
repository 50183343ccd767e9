#include "platform/EditableComboBox.h"

#include <QLineEdit>

EditableComboBox::EditableComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // Qt's completer is case-blind: it fills in an entry while typing and, on Enter or when
  // the focus leaves, replaces "center" by an entry "Center". Without it the box matches
  // only an entry spelt exactly like the text, which leaves the text as it is.
  setCompleter(nullptr);
}

EditableComboBox::EditableComboBox(const QStringList& items, QWidget* parent) : EditableComboBox(parent) {
  addItems(items);
  setCurrentIndex(-1);
}

EditableComboBox::EditableComboBox(QWidget* parent, const QString& name, const QStringList& items,
                                   const QString& text)
    : EditableComboBox(items, parent) {
  setObjectName(name);
  setEditText(text);
}
