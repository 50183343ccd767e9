#pragma once
// The connection dialog: protocol, host, port, user id, password and local folder, named
// profiles in "ftpcon.ini" and the last values in "pelftp.ini" (written when the dialog is
// destroyed). Passwords are written in their protected form only.
#include <QDialog>
#include <QString>

#include "ftp/engine/FtpOptions.h"
#include "ftp/window/ConnectionProfile.h"
#include "platform/PasswordStore.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform {
class TIniFile;
}  // namespace platform

namespace pelftp {

// A path box with a browse button that opens the folder picker (or, with `choosesFile`,
// the file picker).
class FolderEdit : public QWidget {
  Q_OBJECT
public:
  explicit FolderEdit(QWidget* parent = nullptr, bool choosesFile = false);
  QString text() const;
  void setText(const QString& text);
  QLineEdit* lineEdit() const { return m_edit; }
  QToolButton* browseButton() const { return m_browse; }
signals:
  void changed(const QString& text);

private:
  void browseClick();
  QLineEdit* m_edit = nullptr;
  QToolButton* m_browse = nullptr;
  bool m_choosesFile = false;
};

class TDlgConnect : public QDialog {
  Q_OBJECT
public:
  // `appPath` holds "ftpcon.ini" and "pelftp.ini" (ending in a separator).
  explicit TDlgConnect(const QString& appPath, QWidget* parent = nullptr,
                       const platform::PasswordStore& passwords = platform::PasswordStore());
  ~TDlgConnect() override;

protected:
  void showEvent(QShowEvent* event) override;

public:
  QComboBox* CBProfile = nullptr;
  // "FTP", "FTP over TLS" or "SFTP" (stored as "Protocol" once SFTP has been chosen; a
  // profile without it is FTP, over TLS when its encryption says so). The FTP choices and
  // the encryption box follow each other; SFTP puts 22 in an empty or default port box.
  QComboBox* cbProtocol = nullptr;
  QLineEdit* EditHostName = nullptr;
  // The port when the host box names none; empty for the protocol's usual one (stored as
  // "Port" once used).
  QLineEdit* EditPort = nullptr;
  QLineEdit* EditUserID = nullptr;
  QLineEdit* EditPassword = nullptr;
  FolderEdit* DirectoryEdit1 = nullptr;
  // Uploads go to a temporary name and are renamed when complete (on unless saved off, as
  // "TempUpload=0").
  QCheckBox* CheckTempUpload = nullptr;
  // How the connection runs: passive data connections, and encryption (stored per profile
  // as "Passive" and "Encryption"; a saved profile without them is active and plain, a new
  // one starts passive).
  QCheckBox* cbPassive = nullptr;
  QComboBox* cbEncryption = nullptr;
  bool passive() const;
  engine::FtpEncryption encryption() const;
  Protocol protocol() const;
  // SFTP: a private key file of the user's choice (stored as "KeyFile" once used).
  FolderEdit* EditKeyFile = nullptr;
  // Everything the fields say, for the session.
  ConnectionProfile profile() const;
  QPushButton* btnSave = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnNew = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  QString profileFile() const { return m_appPath + QStringLiteral("ftpcon.ini"); }
  QString lastConnectionFile() const { return m_appPath + QStringLiteral("pelftp.ini"); }

  void FormCreate();
  void CBProfileClick();
  void btnSaveClick();
  void btnDeleteClick();
  void btnNewClick();
  void DirectoryEdit1Change();
  void cbProtocolChange();
  void cbEncryptionChange();
  void FormDestroy();

private:
  void createControls();
  void fillProfileList();
  void clearFields();
  // The options a new profile starts with.
  void setNewProfileOptions();
  // Shows a stored password; one that cannot be read is kept to be written back unchanged.
  void showStoredPassword(const QString& stored);
  // The value to write for the password field.
  QString passwordToStore() const;
  // An option's key of `section`, when the option is not at its default or the key is
  // already there.
  static void writeOptionKey(platform::TIniFile& ini, const QString& section, const QString& key, const QString& value,
                             bool isDefault);
  // The key's problem, in a warning box once per run.
  void warnAboutKeyOnce();
  void createConnectionOptions(QWidget* frame, QGridLayout* fields, int& row);
  void createProtocolRow(QWidget* frame, QGridLayout* fields, int& row);
  // The protocol box shown without its change handler running.
  void showProtocol(Protocol protocol);
  // Only what the protocol uses can be changed.
  void enableProtocolFields();
  void readConnectionOptions(const platform::TIniFile& file, const QString& section);
  void writeConnectionOptions(platform::TIniFile& file, const QString& section) const;

  QString m_appPath;
  platform::PasswordStore m_passwords;
  QString m_unreadablePassword;  // the stored value shown as empty because it cannot be read
  bool m_keyWarned = false;
};

}  // namespace pelftp
