#pragma once
// The keys people know from other editors, on the menu items (so the menus show them).
#include <QKeySequence>
#include <QList>

class TForm1;

struct MenuKey {
  const char* action;  // objectName of the menu item
  QList<QKeySequence> keys;
};

// Every menu item that has a key, with its keys.
const QList<MenuKey>& menuKeys();
// Puts the keys on the window's menu items. The Edit menu greys items while it is open;
// they are enabled again when it closes, so a key works whatever the menu showed last.
void assignMenuKeys(TForm1& form);
