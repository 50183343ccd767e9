/*
 * Builds the unordered-list dialog. Three radio buttons, each with a small drawn bullet icon,
 * share a Type group box, and addItemRows supplies the item-count edit, its arrows and the text
 * grid. Disc starts checked, bulletType() reads the choice back, and each change to the count edit
 * resizes the grid.
 */
#include "editor/dialogs/cDlgUL.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/dialogs/DialogParts.h"
#include "editor/dialogs/ListDialogParts.h"
#include "editor/dialogs/StringGrid.h"
#include "platform/AppError.h"

namespace {
// The small picture of a bullet beside its radio button.
QIcon bulletPicture(BulletType type) {
  // Draws on a transparent 12×12 pixmap with a 1.2-pixel black pen. Circle gets no brush and stays
  // hollow, while Disc and Square are filled black.
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1.2));
  painter.setBrush(type == BulletType::Circle ? QBrush(Qt::NoBrush) : QBrush(Qt::black));
  // Disc and Circle share the same 8×8 ellipse and differ only in the brush.
  if (type == BulletType::Square) {
    painter.drawRect(QRectF(2.5, 2.5, 7, 7));
  } else {
    painter.drawEllipse(QRectF(2, 2, 8, 8));
  }
  return QIcon(pixmap);
}

QRadioButton* bulletButton(QWidget* parent, const char* name, const QString& caption, BulletType type) {
  auto* button = new QRadioButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setIcon(bulletPicture(type));
  return button;
}
}  // namespace

TDlgUL::TDlgUL(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TDlgUL"));
  setWindowTitle(QStringLiteral("Unordered List"));
  auto* typeGroup = new QGroupBox(QStringLiteral("Type"), this);
  auto* types = new QVBoxLayout(typeGroup);
  // All three buttons are children of typeGroup, and Qt radio buttons are auto-exclusive among
  // siblings, so only one can be checked at a time.
  RadioButtonDisc = bulletButton(typeGroup, "RadioButtonDisc", QStringLiteral("Disc (Default)"), BulletType::Disc);
  RadioButtonCircle = bulletButton(typeGroup, "RadioButtonCircle", QStringLiteral("Circle"), BulletType::Circle);
  RadioButtonSquare = bulletButton(typeGroup, "RadioButtonSquare", QStringLiteral("Square"), BulletType::Square);
  types->addWidget(RadioButtonDisc);
  types->addWidget(RadioButtonCircle);
  types->addWidget(RadioButtonSquare);
  RadioButtonDisc->setChecked(true);

  auto* right = new QVBoxLayout;
  const ItemRows rows = addItemRows(*this, right, QStringLiteral("EditRow2"), QStringLiteral("StringGridUL"));
  EditRow2 = rows.edit;
  UpDown1 = rows.upDown;
  StringGridUL = rows.grid;

  auto* body = new QHBoxLayout;
  body->addWidget(typeGroup, 0, Qt::AlignTop);
  body->addLayout(right, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(body, 1);
  addOkCancelRow(*this, outer);
  resize(400, 260);

  connectGuarded(EditRow2, &QLineEdit::textChanged, this, &TDlgUL::EditRow2Change);
}

// Checks Circle, then Square; every other state, a checked Disc included, yields Disc.
BulletType TDlgUL::bulletType() const {
  if (RadioButtonCircle->isChecked()) return BulletType::Circle;
  if (RadioButtonSquare->isChecked()) return BulletType::Square;
  return BulletType::Disc;
}

void TDlgUL::EditRow2Change() { StringGridUL->setRows(strToInt(EditRow2->text())); }
