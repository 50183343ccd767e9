/*
 * Small helpers the font dialogs share: joining font-family names and building the generic-family
 * drop-down.
 */
#include "editor/dialogs/DialogParts.h"

#include <QComboBox>

QString appendFontName(const QString& list, const QString& name) {
  return list.isEmpty() ? name : list + QStringLiteral(", ") + name;
}

QComboBox* genericFontList(QWidget* parent, const char* name) {
  auto* box = named<QComboBox>(parent, name);
  box->addItems({QStringLiteral("serif"), QStringLiteral("sans-serif"), QStringLiteral("cursive"),
                 QStringLiteral("fantasy"), QStringLiteral("monospace")});
  // Index -1 shows no family until one is picked.
  box->setCurrentIndex(-1);
  return box;
}
