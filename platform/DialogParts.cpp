/*
 * Builds the small widgets the dialogs share. Each created widget gets a Qt parent that owns it.
 * FilePickButton and ColorBox only report through signals, so the dialog decides what follows;
 * UpDown writes straight into the line edit it was given and keeps the last value it set.
 */
#include "platform/DialogParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "platform/UiServices.h"

OkCancelButtons addOkCancelRow(QDialog& dialog, QBoxLayout* layout, const char* okName, const char* cancelName,
                               bool okAccepts) {
  auto* box = new QDialogButtonBox(&dialog);
  OkCancelButtons buttons;
  // AcceptRole lets the button box place OK where the desktop's style puts it; setDefault makes
  // Enter press it.
  buttons.ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  buttons.ok->setObjectName(QLatin1String(okName));
  buttons.ok->setDefault(true);
  buttons.cancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  buttons.cancel->setObjectName(QLatin1String(cancelName));
  // With okAccepts false only the accepted signal is left unconnected; the caller connects
  // buttons.ok itself and decides whether to accept. Cancel always rejects.
  if (okAccepts) QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(box);
  return buttons;
}

QFontComboBox* installedFontList(QWidget* parent, const char* name) {
  auto* box = named<QFontComboBox>(parent, name);
  box->setEditable(false);
  // With index -1 no font is current, so the first pick changes the index and emits the change
  // signals like any later pick.
  box->setCurrentIndex(-1);
  return box;
}

QLabel* addLabelled(QGridLayout* grid, int row, const QString& caption, QWidget* buddy) {
  // The label takes the buddy's parent so both live in one widget; setBuddy lets a mnemonic in the
  // caption move the focus to the field.
  auto* label = new QLabel(caption, buddy->parentWidget());
  label->setBuddy(buddy);
  grid->addWidget(label, row, 0);
  grid->addWidget(buddy, row, 1);
  return label;
}

// ---------------------------------------------------------------- FilePickButton

FilePickButton::FilePickButton(const QString& filter, QWidget* parent) : QToolButton(parent), m_filter(filter) {
  setText(QStringLiteral("..."));
  setToolTip(QStringLiteral("Browse"));
  connect(this, &QToolButton::clicked, this, &FilePickButton::pick);
}

void FilePickButton::pick() {
  FileDialogSpec spec;
  spec.filter = m_filter;
  spec.initialDir = m_initialDir;
  // An empty result (the dialog was cancelled) leaves fileName() and the signal untouched.
  const auto choice = ui().openFile(spec);
  if (!choice) return;
  m_fileName = choice->path;
  emit changed();
}

// ---------------------------------------------------------------- UpDown

UpDown::UpDown(QLineEdit* edit, int min, int max, int step, QWidget* parent)
    : QWidget(parent), m_edit(edit), m_min(min), m_max(max), m_step(step), m_position(min) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The lambda captures by reference but runs only inside the constructor; the connected slot
  // copies `this` and `steps`.
  auto arrow = [&](Qt::ArrowType type, int steps) {
    auto* b = new QToolButton(this);
    b->setArrowType(type);
    b->setFixedSize(16, 11);
    // Auto-repeat makes a held arrow keep stepping.
    b->setAutoRepeat(true);
    connect(b, &QToolButton::clicked, this, [this, steps] { stepBy(steps); });
    column->addWidget(b);
  };
  arrow(Qt::UpArrow, 1);
  arrow(Qt::DownArrow, -1);
}

void UpDown::stepBy(int steps) {
  bool ok = false;
  const int typed = m_edit->text().toInt(&ok);
  // A typed number replaces the remembered position first. With min 0, max 10 and step 2, typed
  // "9" gives 9 + 2 = 11, clamped to 10. A text like "abc" steps from the last position, which
  // starts at min.
  if (ok) m_position = qBound(m_min, typed, m_max);
  m_position = qBound(m_min, m_position + steps * m_step, m_max);
  m_edit->setText(QString::number(m_position));
}

// ---------------------------------------------------------------- ColorBox

ColorBox::ColorBox(TColor initial, QWidget* parent) : QLineEdit(parent), m_color(initial) { setColor(initial); }

void ColorBox::setColor(TColor color) {
  m_color = color;
  QPalette p = palette();
  // Base is the fill of a line edit's text area, so the whole box shows the colour.
  p.setColor(QPalette::Base, toQColor(color));
  setPalette(p);
}

void ColorBox::mousePressEvent(QMouseEvent* event) {
  // The line edit's own handling runs first, so focus and caret work as usual; only a left press
  // is announced.
  QLineEdit::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) emit clicked();
}

bool pickBoxColor(ColorBox& box, SharedColorChooser& chooser, QString (*colorText)(TColor)) {
  // A false result from execute is a cancel: the box keeps its colour and text.
  if (!chooser.execute()) return false;
  box.setColor(chooser.color);
  if (colorText) box.setText(colorText(chooser.color));
  return true;
}
