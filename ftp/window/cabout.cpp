#include "ftp/window/cabout.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pelftp {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TAboutBox"));
  setWindowTitle(QStringLiteral("About Pelko's FTP"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  ProgramIcon = new QLabel(panel);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  // The icon is the current style's network-drive icon drawn at 32 pixels, so no image file is
  // needed.
  ProgramIcon->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
  ProductName = new QLabel(QStringLiteral("Pelko's FTP"), panel);
  ProductName->setObjectName(QStringLiteral("ProductName"));
  QFont big = ProductName->font();
  big.setPointSize(16);
  big.setBold(true);
  ProductName->setFont(big);
  // The title's shadow.
  auto* shadow = new QGraphicsDropShadowEffect(ProductName);
  shadow->setOffset(2, 2);
  // A zero blur radius gives a sharp grey copy of the title, offset two pixels down and right, not
  // a soft glow.
  shadow->setBlurRadius(0);
  shadow->setColor(Qt::gray);
  ProductName->setGraphicsEffect(shadow);
  Version = new QLabel(QStringLiteral("Version 1.0"), panel);
  Version->setObjectName(QStringLiteral("Version"));
  Copyright = new QLabel(QStringLiteral("Copyright \u00A9 Pelko"), panel);
  Copyright->setObjectName(QStringLiteral("Copyright"));
  Comments = new QLabel(QStringLiteral("Uploads pages from the Orvane HTML Editor"), panel);
  Comments->setObjectName(QStringLiteral("Comments"));
  Comments->setWordWrap(true);
  for (QLabel* small : {Copyright, Comments}) {
    QFont f = small->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    small->setFont(f);
  }
  auto* top = new QHBoxLayout;
  top->addWidget(ProgramIcon);
  top->addWidget(ProductName, 1);
  auto* inner = new QVBoxLayout(panel);
  inner->addLayout(top);
  inner->addWidget(Version);
  inner->addWidget(Copyright);
  inner->addWidget(Comments);

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  // As the default button, OK takes Enter, which closes the dialog through accept().
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(panel);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(OKButton);
  bottom->addStretch();
  outer->addLayout(bottom);
  // Starts at 221 by 176 pixels, but grows to the layout's size hint wherever the labels need more
  // room.
  resize(QSize(221, 176).expandedTo(sizeHint()));
}

}  // namespace pelftp
