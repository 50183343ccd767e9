#include "editor/dialogs/DialogParts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "editor/core/myutils.h"
#include "platform/UiServices.h"
#include "platform/EditableComboBox.h"

QString appendFontName(const QString& list, const QString& name) {
  return list.isEmpty() ? name : list + QStringLiteral(", ") + name;
}

QStringList genericFontFamilies() {
  return {QStringLiteral("serif"), QStringLiteral("sans-serif"), QStringLiteral("cursive"), QStringLiteral("fantasy"),
          QStringLiteral("monospace")};
}

OkCancelButtons addOkCancelRow(QDialog& dialog, QBoxLayout* layout, const char* okName, const char* cancelName,
                               bool okAccepts) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  OkCancelButtons buttons;
  buttons.ok = new QPushButton(QStringLiteral("OK"), &dialog);
  buttons.ok->setObjectName(QLatin1String(okName));
  buttons.ok->setDefault(true);
  buttons.cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
  buttons.cancel->setObjectName(QLatin1String(cancelName));
  if (okAccepts) QObject::connect(buttons.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(buttons.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  row->addWidget(buttons.ok);
  row->addWidget(buttons.cancel);
  layout->addLayout(row);
  return buttons;
}

QComboBox* namedComboBox(QWidget* parent, const char* name, const QStringList& items, bool editable) {
  if (editable) return new EditableComboBox(parent, QLatin1String(name), items);
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->addItems(items);
  box->setCurrentIndex(-1);
  return box;
}

QFontComboBox* installedFontList(QWidget* parent, const char* name) {
  auto* box = new QFontComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setEditable(false);
  box->setCurrentIndex(-1);
  return box;
}

QLabel* addLabelled(QGridLayout* grid, int row, const QString& caption, QWidget* buddy) {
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
  auto arrow = [&](Qt::ArrowType type, int steps) {
    auto* b = new QToolButton(this);
    b->setArrowType(type);
    b->setFixedSize(16, 11);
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
  if (ok) m_position = qBound(m_min, typed, m_max);
  m_position = qBound(m_min, m_position + steps * m_step, m_max);
  m_edit->setText(QString::number(m_position));
}

// ---------------------------------------------------------------- ColorBox

ColorBox::ColorBox(TColor initial, QWidget* parent) : QLineEdit(parent), m_color(initial) { setColor(initial); }

void ColorBox::setColor(TColor color) {
  m_color = color;
  QPalette p = palette();
  p.setColor(QPalette::Base, toQColor(color));
  setPalette(p);
}

void ColorBox::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) emit clicked();
}

bool pickBoxColor(ColorBox& box, SharedColorChooser& chooser, bool showAsHtml) {
  if (!chooser.execute()) return false;
  box.setColor(chooser.color);
  if (showAsHtml) box.setText(ColorToHtml(chooser.color));
  return true;
}
