/*
 * Builds the fixed-size About box: the icon on the left, a column of labels on the right and a
 * centred OK button below. The web address label works as a link through an event filter rather
 * than through rich-text link handling: a mouse release on it opens WebAddress with the shell.
 */
#include "editor/integration/cabout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Shell.h"

namespace orvane {

using namespace ::platform;

const QString TAboutBox::WebAddress = QStringLiteral("https://orvane.sourceforge.io/");

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("TAboutBox"));
  setWindowTitle(QStringLiteral("About Orvane HTML Editor"));
  setFixedSize(298, 213);
  auto* outer = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  outer->addLayout(body, 1);

  ProgramIcon = new QLabel(this);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  ProgramIcon->setPixmap(QIcon(QStringLiteral(":/icons/orvane-logo.svg")).pixmap(72, 72));
  ProgramIcon->setAlignment(Qt::AlignTop);
  body->addWidget(ProgramIcon);

  auto* texts = new QVBoxLayout;
  body->addLayout(texts, 1);
  // Creates each label with its object name and stacks it in the text column in call order, so the
  // calls below set the labels' top-to-bottom order.
  auto label = [&](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    texts->addWidget(l);
    return l;
  };
  const QString heading = QStringLiteral("color: maroon; font-size: 18pt; font-weight: 900;");
  ProductName = label("ProductName", QStringLiteral("Orvane"));
  ProductName->setStyleSheet(heading);
  Label1 = label("Label1", QStringLiteral("HTML Editor"));
  Label1->setStyleSheet(heading);
  Version = label("Version", QStringLiteral("Version 2.50"));
  Label2 = label("Label2", QStringLiteral("A hand-coding editor for web pages."));
  Label2->setStyleSheet(QStringLiteral("font-size: 8pt;"));
  Copyright = label("Copyright", QStringLiteral("Free software. Comes with its FTP client, Pelko's FTP."));
  Copyright->setStyleSheet(QStringLiteral("font-size: 8pt;"));
  Copyright->setWordWrap(true);
  Label3 = label("Label3", WebAddress);
  Label3->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  Label3->setCursor(Qt::PointingHandCursor);
  // The dialog watches Label3's events; eventFilter turns its mouse release into Label3Click.
  Label3->installEventFilter(this);
  // Pushes the labels to the top of their column.
  texts->addStretch(1);

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  // Enter presses OK and accepts the dialog.
  OKButton->setDefault(true);
  row->addWidget(OKButton);
  row->addStretch(1);
  outer->addLayout(row);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label3 && event->type() == QEvent::MouseButtonRelease) {
    Label3Click();
    // Returning true consumes the release, so the label itself does not handle it further.
    return true;
  }
  // Every other event and object goes to the base filter.
  return QDialog::eventFilter(watched, event);
}

void TAboutBox::Label3Click() { shell().openUrl(WebAddress); }

}  // namespace orvane
