#pragma once
// Widgets the dialogs of both programs are built from: a widget made with its object name,
// the OK/Cancel row, a list of the installed fonts, a labelled field, a browse button that
// picks one file, the arrows of a number box and a colour box that opens the window's shared
// colour chooser.
#include <QLineEdit>
#include <QString>
#include <QToolButton>
#include <utility>

#include "platform/TColor.h"

class QBoxLayout;
class QDialog;
class QFontComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

// A new W in `parent` named `name`; `args` go to W's constructor before the parent, as in
// Qt's own constructors: named<QPushButton>(bar, "btnHelp", tr("Help")).
template <class W, class... Args>
W* named(QWidget* parent, QAnyStringView name, Args&&... args) {
  auto* widget = new W(std::forward<Args>(args)..., parent);
  widget->setObjectName(name);
  return widget;
}

// "OK" (default) and "Cancel" (rejects) in a button box added to `layout`, in the order the
// desktop puts them. OK accepts, unless `okAccepts` is false: the dialog then connects it to a
// handler of its own. Enter presses OK (or the focused button), Escape cancels.
struct OkCancelButtons {
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};
OkCancelButtons addOkCancelRow(QDialog& dialog, QBoxLayout* layout, const char* okName = "btnOK",
                               const char* cancelName = "btnCancel", bool okAccepts = true);

// The installed fonts as a drop-down named `name` to pick from, not to type in, starting with
// no font shown, so that picking the first font is a choice like any other.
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

// Opens the shared chooser; a confirmed colour becomes the box's fill, and with `colorText`
// also its text, as that function writes the colour. Returns whether a colour was confirmed;
// a cancel changes nothing.
bool pickBoxColor(ColorBox& box, SharedColorChooser& chooser, QString (*colorText)(TColor) = nullptr);
