#pragma once
// A drop-down whose text may also be typed. What the user types stays exactly as typed: no
// completion, no case-blind match that swaps in a list entry when Enter is pressed or the
// focus leaves, and typing never adds entries to the list. Picking an entry from the list
// sets the text as usual.
#include <QComboBox>
#include <QStringList>

class EditableComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit EditableComboBox(QWidget* parent = nullptr);
  // A box holding `items`, no entry chosen and its edit field empty.
  explicit EditableComboBox(const QStringList& items, QWidget* parent = nullptr);
  // A box named `name` holding `items`, no entry chosen and `text` in its edit field.
  EditableComboBox(QWidget* parent, const QString& name, const QStringList& items, const QString& text = QString());
};
