#pragma once
// Pieces the composition dialogs share: the OK/Cancel row, a browse button that picks one
// file, a colour box that opens the main window's shared colour chooser, and the font-family
// list that grows by appending names.
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QToolButton>

#include "platform/TColor.h"

class QBoxLayout;
class QDialog;
class QGridLayout;
class QLabel;
class QWidget;

// An opening and a closing text for html2.
struct TagPair {
  QString open;
  QString close;
  bool operator==(const TagPair&) const = default;
};

// The font-family list after the user picked `name`: the name alone when the list is empty,
// otherwise the list, ", " and the name. A name already there is appended again.
QString appendFontName(const QString& list, const QString& name);

// The generic families both font dialogs offer: serif, sans-serif, cursive, fantasy, monospace.
QStringList genericFontFamilies();

// "OK" (default) and "Cancel" (rejects) at the right of a row added to `layout`. OK accepts,
// unless `okAccepts` is false: the dialog then connects it to a handler of its own.
class QPushButton;
struct OkCancelButtons {
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};
OkCancelButtons addOkCancelRow(QDialog& dialog, QBoxLayout* layout, const char* okName = "btnOK",
                               const char* cancelName = "btnCancel", bool okAccepts = true);

// A drop-down named `name` with `items`, editable unless told otherwise, starting empty.
class QComboBox;
QComboBox* namedComboBox(QWidget* parent, const char* name, const QStringList& items, bool editable = true);

// The installed fonts as a drop-down named `name` to pick from, not to type in, starting with
// no font shown, so that picking the first font is a choice like any other.
class QFontComboBox;
QFontComboBox* installedFontList(QWidget* parent, const char* name);

// A label for `buddy` in `grid` at `row`, the buddy beside it.
QLabel* addLabelled(QGridLayout* grid, int row, const QString& caption, QWidget* buddy);

// A file-name picker of which only the button shows: a click opens the file-open dialog with
// the given filter; a file picked there becomes fileName() and is announced by changed().
class FilePickButton : public QToolButton {
  Q_OBJECT
public:
  FilePickButton(const QString& filter, QWidget* parent = nullptr);
  QString fileName() const { return m_fileName; }
  void setInitialDir(const QString& dir) { m_initialDir = dir; }

signals:
  void changed();

private:
  void pick();
  QString m_filter;
  QString m_initialDir;
  QString m_fileName;
};

// The arrows of a number box: they step the number in `edit` by `step` between `min` and
// `max`. The box itself stays free text; a text that is not a number steps from the last value.
class UpDown : public QWidget {
  Q_OBJECT
public:
  UpDown(QLineEdit* edit, int min, int max, int step = 1, QWidget* parent = nullptr);
  void stepBy(int steps);

private:
  QLineEdit* m_edit;
  int m_min, m_max, m_step, m_position;
};

// A box whose fill colour is a colour value; a click on it is announced by clicked().
class ColorBox : public QLineEdit {
  Q_OBJECT
public:
  explicit ColorBox(TColor initial, QWidget* parent = nullptr);
  TColor color() const { return m_color; }
  void setColor(TColor color);

signals:
  void clicked();

protected:
  void mousePressEvent(QMouseEvent* event) override;

private:
  TColor m_color;
};

// Opens the shared chooser; a confirmed colour becomes the box's fill, and with `showAsHtml`
// also its text (ColorToHtml). Returns whether a colour was confirmed; a cancel changes nothing.
bool pickBoxColor(ColorBox& box, SharedColorChooser& chooser, bool showAsHtml);
