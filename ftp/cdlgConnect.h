#pragma once
// The connection dialog: host, user id, password and local folder, named profiles in
// "ftpcon.ini" and the last values in "pelftp.ini" (written when the dialog is destroyed).
// Passwords are written in their protected form only.
#include <QDialog>
#include <QString>

#include "platform/PasswordStore.h"
#include "platform/ftp/FtpClient.h"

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

using namespace ::platform;

// A folder box with a browse button that opens the folder picker.
class FolderEdit : public QWidget {
  Q_OBJECT
public:
  explicit FolderEdit(QWidget* parent = nullptr);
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
};

class TDlgConnect : public QDialog {
  Q_OBJECT
public:
  // `appPath` holds "ftpcon.ini" and "pelftp.ini" (ending in a separator).
  explicit TDlgConnect(const QString& appPath, QWidget* parent = nullptr,
                       const PasswordStore& passwords = PasswordStore());
  ~TDlgConnect() override;

protected:
  void showEvent(QShowEvent* event) override;

public:
  QComboBox* CBProfile = nullptr;
  QLineEdit* EditHostName = nullptr;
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
  FtpEncryption encryption() const;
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
  static void writeOptionKey(TIniFile& ini, const QString& section, const QString& key, const QString& value,
                             bool isDefault);
  // The key's problem, in a warning box once per run.
  void warnAboutKeyOnce();
  void createConnectionOptions(QWidget* frame, QGridLayout* fields, int& row);
  void readConnectionOptions(const TIniFile& file, const QString& section);
  void writeConnectionOptions(TIniFile& file, const QString& section) const;

  QString m_appPath;
  PasswordStore m_passwords;
  QString m_unreadablePassword;  // the stored value shown as empty because it cannot be read
  bool m_keyWarned = false;
};

}  // namespace pelftp
