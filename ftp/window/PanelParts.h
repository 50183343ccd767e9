#pragma once
// Pieces both panels of the FTP window build from.
#include <QPushButton>

#include "platform/DialogParts.h"

namespace pelftp {

// A panel button with the hint that says what it does.
inline QPushButton* hintedButton(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* button = platform::named<QPushButton>(parent, name, QString::fromLatin1(caption));
  button->setToolTip(QString::fromLatin1(hint));
  return button;
}

}  // namespace pelftp
