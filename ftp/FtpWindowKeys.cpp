/*
 * Adds keyboard shortcuts and a live window title to the FTP main window. The constructor creates
 * shortcuts that either click a window button directly or, for F5, Delete and F2, press the remote
 * or the local button depending on which side has focus. Enter on the remote folder list opens the
 * chosen folder through the window's runCommand, so its errors are reported. The title follows the
 * engine's connect and disconnect signals and is also set once at construction.
 */
#include "ftp/FtpWindowKeys.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

#include "ftp/cftp.h"

namespace pelftp {

using namespace ::platform;

namespace {
const QString kProgramName = QStringLiteral("Pelko's FTP");
}

FtpWindowKeys::FtpWindowKeys(TForm1* form) : QObject(form), m_form(form) {
  // A shortcut given a scope fires only while that widget has focus (Qt::WidgetShortcut); without
  // a scope it belongs to the whole window.
  auto key = [form](const QKeySequence& sequence, QWidget* scope = nullptr) {
    auto* shortcut = new QShortcut(sequence, scope ? scope : form);
    if (scope) shortcut->setContext(Qt::WidgetShortcut);
    return shortcut;
  };
  connect(key(QKeySequence(Qt::CTRL | Qt::Key_Q)), &QShortcut::activated, form->btnQuit, &QPushButton::click);
  connect(key(QKeySequence(Qt::Key_F5)), &QShortcut::activated, this,
          [this] { clickOnFocusedSide(m_form->BtnRefreshRemote, m_form->btnRefreshLocal); });
  connect(key(QKeySequence(Qt::Key_Delete)), &QShortcut::activated, this,
          [this] { clickOnFocusedSide(m_form->btnDeleteRemote, m_form->BtnDeleteLocal); });
  connect(key(QKeySequence(Qt::Key_F2)), &QShortcut::activated, this,
          [this] { clickOnFocusedSide(m_form->btnRenameRemote, m_form->BtnRenameLocal); });
  // The local folder list opens its folder on Enter by itself.
  for (int enter : {Qt::Key_Return, Qt::Key_Enter})
    connect(key(QKeySequence(enter), form->LbDirRemote), &QShortcut::activated, this,
            [this] { m_form->runCommand([this] { m_form->LbDirRemoteDblClick(); }); });

  connect(form->NMFTP1, &FtpClient::connectedToServer, this, &FtpWindowKeys::refreshTitle);
  connect(form->NMFTP1, &FtpClient::disconnected, this, &FtpWindowKeys::refreshTitle);
  refreshTitle();
}

QString FtpWindowKeys::windowTitle() const {
  // While disconnected the title is the plain program name; connected to host "h" it reads
  // "Pelko's FTP - h".
  if (!m_form->NMFTP1->connected()) return kProgramName;
  return kProgramName + QStringLiteral(" - ") + m_form->NMFTP1->host();
}

void FtpWindowKeys::refreshTitle() { m_form->setWindowTitle(windowTitle()); }

bool FtpWindowKeys::remoteSideHasFocus() const {
  const QWidget* focus = QApplication::focusWidget();
  // The remote side counts as focused when any of its three controls has focus; any other widget,
  // or no focus at all, picks the local button.
  return focus == m_form->LbDirRemote || focus == m_form->LbFileRemote || focus == m_form->EditCurrentDir;
}

void FtpWindowKeys::clickOnFocusedSide(QPushButton* remote, QPushButton* local) {
  QPushButton* button = remoteSideHasFocus() ? remote : local;
  // A missing or disabled button, such as a remote one while disconnected, makes the key do
  // nothing.
  if (button && button->isEnabled()) button->click();
}

}  // namespace pelftp
