/*
 * Implements the help viewer: a standalone window with Contents and Back buttons above a
 * QTextBrowser. The browser's own link following is switched off, and anchorClicked routes every
 * link. Relative and local-file links load inside the viewer, and anything else goes to the
 * desktop shell. showContents checks the file and remembers it for the Contents button. It then
 * loads the file as HTML, scrolls to the "contents" anchor, and shows, raises and activates the
 * window.
 */
#include "editor/integration/HelpWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/AppError.h"
#include "platform/Shell.h"

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("THelpWindow"));
  setWindowTitle(QStringLiteral("Orvane HTML Editor Help"));
  resize(640, 560);
  auto* outer = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  sbContents = new QToolButton(this);
  sbContents->setObjectName(QStringLiteral("sbContents"));
  sbContents->setText(QStringLiteral("Contents"));
  sbBack = new QToolButton(this);
  sbBack->setObjectName(QStringLiteral("sbBack"));
  sbBack->setText(QStringLiteral("Back"));
  row->addWidget(sbContents);
  row->addWidget(sbBack);
  row->addStretch(1);
  outer->addLayout(row);
  Viewer = new QTextBrowser(this);
  Viewer->setObjectName(QStringLiteral("Viewer"));
  // Sections are followed inside the file; outside addresses go to the desktop.
  Viewer->setOpenExternalLinks(false);
  Viewer->setOpenLinks(false);
  outer->addWidget(Viewer, 1);
  // Reloads the last file given to showContents; before the first call m_helpFile is empty, which
  // fails the file check and raises the cannot-open error.
  connectGuarded(sbContents, &QToolButton::clicked, this, [this] { showContents(m_helpFile); });
  connect(sbBack, &QToolButton::clicked, Viewer, &QTextBrowser::backward);
  // Back follows the browser's history and is enabled only while a step back exists.
  connect(Viewer, &QTextBrowser::backwardAvailable, sbBack, &QToolButton::setEnabled);
  connect(Viewer, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    if (link.isRelative() || link.isLocalFile())
      Viewer->setSource(Viewer->source().resolved(link), QTextDocument::HtmlResource);
    else
      shell().openUrl(link.toString());
  });
  // Starts disabled, since the history is empty until a second page is loaded.
  sbBack->setEnabled(false);
}

void THelpWindow::showContents(const QString& helpFile) {
  const QFileInfo info(helpFile);
  if (!info.isFile() || !info.isReadable()) throw AppError::cannotOpen(helpFile);
  // Stored only after the check passes, so a failed call keeps the previous file for the Contents
  // button.
  m_helpFile = helpFile;
  // The file is HTML whatever its name says.
  Viewer->setSource(QUrl::fromLocalFile(info.absoluteFilePath()), QTextDocument::HtmlResource);
  Viewer->scrollToAnchor(QStringLiteral("contents"));
  show();
  raise();
  activateWindow();
}
