/*
 * Installs the window's keyboard shortcuts and keeps its title in step with the connection. Most
 * shortcuts click an existing button, so that button's own handler does the work; Enter in the
 * remote folder list instead runs the double-click handler through the form's runCommand. Refresh,
 * Delete and Rename pick the remote or the local button by the widget that has the focus. Title
 * updates hang off each session's connect and disconnect signals, which are wired as the form
 * announces each new session.
 */
#include "ftp/window/FtpWindowKeys.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

#include "ftp/window/LocalPanel.h"
#include "ftp/window/RemotePanel.h"
#include "ftp/window/Transfers.h"
#include "ftp/window/cftp.h"

namespace pelftp {

namespace {
const QString kProgramName = QStringLiteral("Pelko's FTP");
}

FtpWindowKeys::FtpWindowKeys(TForm1* form) : QObject(form), m_form(form) {
  // A shortcut without a scope belongs to the form. A scoped shortcut gets Qt::WidgetShortcut, so
  // it fires only while that widget has the focus.
  auto key = [form](const QKeySequence& sequence, QWidget* scope = nullptr) {
    auto* shortcut = new QShortcut(sequence, scope ? scope : form);
    if (scope) shortcut->setContext(Qt::WidgetShortcut);
    return shortcut;
  };
  connect(key(QKeySequence(Qt::CTRL | Qt::Key_Q)), &QShortcut::activated, form->btnQuit, &QPushButton::click);
  connect(key(QKeySequence(Qt::Key_F5)), &QShortcut::activated, this,
          [this] { clickOnFocusedSide(remote().BtnRefreshRemote, local().btnRefreshLocal); });
  connect(key(QKeySequence(Qt::Key_Delete)), &QShortcut::activated, this, [this] {
    // In the queue Del cancels the chosen files; elsewhere it deletes on the side in focus.
    QPushButton* cancelJob = m_form->transfers().btnCancelJob;
    // The queue test comes first: with the queue in focus, Del only cancels jobs and never falls
    // through to deleting on a panel.
    if (QApplication::focusWidget() == m_form->transfers().lvQueue) {
      if (cancelJob->isEnabled()) cancelJob->click();
      return;
    }
    clickOnFocusedSide(remote().btnDeleteRemote, local().BtnDeleteLocal);
  });
  connect(key(QKeySequence(Qt::CTRL | Qt::Key_S)), &QShortcut::activated, this, [this] {
    if (m_form->btnSynchronize->isEnabled()) m_form->btnSynchronize->click();
  });
  connect(key(QKeySequence(Qt::Key_F2)), &QShortcut::activated, this,
          [this] { clickOnFocusedSide(remote().btnRenameRemote, local().BtnRenameLocal); });
  // The local folder list opens its folder on Enter by itself.
  for (int enter : {Qt::Key_Return, Qt::Key_Enter})
    connect(key(QKeySequence(enter), remote().LbDirRemote), &QShortcut::activated, this,
            [this] { m_form->runCommand([this] { remote().LbDirRemoteDblClick(); }); });

  // Sessions are announced through sessionCreated, so each one is wired as it appears.
  connect(form, &TForm1::sessionCreated, this, [this](engine::RemoteFolder* session) {
    connect(session, &engine::RemoteFolder::connectedToServer, this, &FtpWindowKeys::refreshTitle);
    connect(session, &engine::RemoteFolder::disconnected, this, &FtpWindowKeys::refreshTitle);
  });
  // Sets the title once now; later changes come only from the session signals.
  refreshTitle();
}

QString FtpWindowKeys::windowTitle() const {
  if (!m_form->isConnected()) return kProgramName;
  return kProgramName + QStringLiteral(" - ") + m_form->sessionHost();
}

LocalPanel& FtpWindowKeys::local() const { return m_form->localPanel(); }

RemotePanel& FtpWindowKeys::remote() const { return m_form->remotePanel(); }

void FtpWindowKeys::refreshTitle() { m_form->setWindowTitle(windowTitle()); }

bool FtpWindowKeys::remoteSideHasFocus() const {
  const QWidget* focus = QApplication::focusWidget();
  // Only the two remote lists and the current-folder box count as the remote side. Focus anywhere
  // else, or no focus at all, picks the local button.
  return focus == remote().LbDirRemote || focus == remote().LbFileRemote || focus == remote().EditCurrentDir;
}

void FtpWindowKeys::clickOnFocusedSide(QPushButton* remote, QPushButton* local) {
  QPushButton* button = remoteSideHasFocus() ? remote : local;
  // A null or disabled button is skipped, so a key never runs a command that its button would not
  // allow.
  if (button && button->isEnabled()) button->click();
}

}  // namespace pelftp
