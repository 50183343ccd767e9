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

EditableComboBox::EditableComboBox(QWidget* parent, const QString& name, const QStringList& items,
                                   const QString& text)
    : EditableComboBox(parent) {
  setObjectName(name);
  addItems(items);
  setCurrentIndex(-1);
  setEditText(text);
}
