#pragma once
// What the composition dialogs share beyond the common widgets (platform/DialogParts.h): the
// opening and closing text a dialog hands back, and the font-family list that grows by
// appending names.
#include <QString>
#include <QStringList>

#include "platform/DialogParts.h"

class QComboBox;

namespace orvane {

// An opening and a closing text for html2.
struct TagPair {
  QString open;
  QString close;
  bool operator==(const TagPair&) const = default;
};

// The font-family list after the user picked `name`: the name alone when the list is empty,
// otherwise the list, ", " and the name. A name already there is appended again.
QString appendFontName(const QString& list, const QString& name);

// The generic families both font dialogs offer (serif, sans-serif, cursive, fantasy,
// monospace) as a drop-down named `name` to pick from, starting with none shown.
QComboBox* genericFontList(QWidget* parent, const char* name);

}  // namespace orvane
