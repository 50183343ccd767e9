/*
 * Connect dialog: the fields of one connection, named profiles kept as sections of the profile
 * file, and the last connection kept in its own section of the last-connection file. Construction
 * fills the profile list and then the fields from the last connection. Choosing a profile reads
 * its section into the fields, Save writes them back, Delete erases the section, and destruction
 * writes the fields as the last connection. The protocol and encryption boxes keep each other
 * consistent under signal blockers. Passwords pass through the password store in both directions,
 * and a stored password that cannot be read is kept unchanged until a new one is typed.
 */
#include "ftp/window/cdlgConnect.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "ftp/window/StoredProfile.h"
#include "platform/AppError.h"
#include "platform/DialogParts.h"
#include "platform/EditableComboBox.h"
#include "platform/PathParts.h"
#include "platform/ScreenPlacement.h"
#include "platform/TIniFile.h"
#include "platform/UiServices.h"

namespace pelftp {

using namespace ::platform;
using namespace ::pelftp::engine;

namespace {
// This is the section of the last-connection file that holds the fields as they were when the
// dialog was destroyed.
const QString kConnect = QStringLiteral("Connect");
// How many characters of a profile name the profile box is made wide enough for, and how
// many its list shows before a name is shortened.
constexpr int kProfileBoxCharacters = 24;
constexpr int kProfileListCharacters = 60;

// Gives each entry of the profile list at most a fixed width, so one very long name neither
// widens the list past the screen; the view shortens it in the middle.
class WidthCappedDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Caps each entry at 60 average characters, while a narrower entry keeps its own width. With
    // an 8-pixel average character, no entry is wider than 480 pixels.
    size.setWidth(qMin(size.width(), option.fontMetrics.averageCharWidth() * kProfileListCharacters));
    return size;
  }
};
}  // namespace

// ---------------------------------------------------------------- FolderEdit

FolderEdit::FolderEdit(QWidget* parent, bool choosesFile)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_browse(new QToolButton(this)), m_choosesFile(choosesFile) {
  // A line edit with a browse button flush beside it. Focus goes to the edit, and each text change
  // is passed on as changed().
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(m_edit);
  row->addWidget(m_browse);
  m_browse->setText(QStringLiteral("..."));
  m_browse->setObjectName(QStringLiteral("btnBrowse"));
  setFocusProxy(m_edit);
  connect(m_edit, &QLineEdit::textChanged, this, &FolderEdit::changed);
  connect(m_browse, &QToolButton::clicked, this, &FolderEdit::browseClick);
}

QString FolderEdit::text() const { return m_edit->text(); }
void FolderEdit::setText(const QString& text) { m_edit->setText(text); }

void FolderEdit::browseClick() {
  if (m_choosesFile) {
    FileDialogSpec spec;
    // A key file is chosen starting in ~/.ssh when the field is empty, otherwise in the folder of
    // the typed path with its file name preselected. A cancelled dialog leaves the text as it was.
    spec.initialDir = text().isEmpty() ? QDir::homePath() + QStringLiteral("/.ssh") : folderPart(text());
    spec.fileName = fileNamePart(text());
    const auto file = ui().openFile(spec);
    if (file) setText(file->path);
    return;
  }
  // The folder choice starts from the current text; cancelling leaves the text unchanged.
  const auto folder = ui().chooseDirectory(QString(), text());
  if (folder) setText(*folder);
}

// ---------------------------------------------------------------- TDlgConnect

TDlgConnect::TDlgConnect(const QString& appPath, QWidget* parent, const PasswordStore& passwords)
    : QDialog(parent), m_appPath(appPath), m_passwords(passwords) {
  // Controls come first, because FormCreate fills them from the files.
  createControls();
  FormCreate();
}

TDlgConnect::~TDlgConnect() {
  // Destruction cannot stop on an error: it is shown and the values written so far stay.
  runGuarded([this] { FormDestroy(); });
}

void TDlgConnect::createControls() {
  setObjectName(QStringLiteral("TDlgConnect"));
  setWindowTitle(QStringLiteral("Connect"));
  setWindowFlag(Qt::Tool);
  resize(313, 214);

  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::StyledPanel);
  auto* fields = new QGridLayout;
  CBProfile = named<EditableComboBox>(frame, "CBProfile");
  // A profile name may be thousands of characters long: the box keeps a sensible width and
  // its list shows such a name shortened in the middle instead of growing with it.
  CBProfile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  CBProfile->setMinimumContentsLength(kProfileBoxCharacters);
  CBProfile->setItemDelegate(new WidthCappedDelegate(CBProfile));
  CBProfile->view()->setTextElideMode(Qt::ElideMiddle);
  cbProtocol = named<QComboBox>(frame, "cbProtocol");
  cbProtocol->addItems({QStringLiteral("FTP"), QStringLiteral("FTP over TLS"), QStringLiteral("SFTP")});
  EditHostName = named<QLineEdit>(frame, "EditHostName");
  EditPort = named<QLineEdit>(frame, "EditPort");
  // The port box accepts only 1 to 65535 or nothing; an empty box gives port 0 in profile().
  EditPort->setValidator(new QIntValidator(1, 65535, EditPort));
  EditPort->setToolTip(QStringLiteral("Empty: 21 for FTP, 22 for SFTP"));
  EditUserID = named<QLineEdit>(frame, "EditUserID");
  EditPassword = named<QLineEdit>(frame, "EditPassword");
  EditPassword->setEchoMode(QLineEdit::Password);
  DirectoryEdit1 = named<FolderEdit>(frame, "DirectoryEdit1");
  EditKeyFile = new FolderEdit(frame, true);
  EditKeyFile->setObjectName(QStringLiteral("EditKeyFile"));
  EditKeyFile->setToolTip(QStringLiteral("Empty: the SSH agent and the usual keys in ~/.ssh"));
  CheckTempUpload =
      named<QCheckBox>(frame, "CheckTempUpload", QStringLiteral("Upload under a temporary name, then rename"));
  const std::pair<const char*, QWidget*> rows[] = {{"Profile Name:", CBProfile}, {"Protocol:", cbProtocol},
                                                   {"Host Name:", EditHostName}, {"Port:", EditPort},
                                                   {"User ID:", EditUserID},     {"Password:", EditPassword},
                                                   {"Key File:", EditKeyFile},   {"Local Directory:", DirectoryEdit1}};
  // Each caption takes its own grid row above its field, so the eight pairs fill rows 0 to 15. The
  // check box then lands on row 16, and the connection options continue from row 17.
  int row = 0;
  for (const auto& [label, field] : rows) {
    auto* caption = new QLabel(QString::fromLatin1(label), frame);
    caption->setBuddy(field);
    fields->addWidget(caption, row++, 0);
    fields->addWidget(field, row++, 0);
  }
  fields->addWidget(CheckTempUpload, row++, 0);
  // Advances row past the passive box, the encryption caption and the encryption box.
  createConnectionOptions(frame, fields, row);
  auto* side = new QVBoxLayout;
  btnSave = named<QPushButton>(frame, "btnSave", QStringLiteral("Save"));
  btnDelete = named<QPushButton>(frame, "btnDelete", QStringLiteral("Delete"));
  btnNew = named<QPushButton>(frame, "btnNew", QStringLiteral("New"));
  for (QPushButton* button : {btnSave, btnDelete, btnNew}) {
    button->setAutoDefault(false);  // Enter in a field connects; no profile button takes it
    side->addWidget(button);
  }
  side->addStretch();
  auto* inner = new QHBoxLayout(frame);
  inner->addLayout(fields, 1);
  inner->addLayout(side);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(frame);
  const OkCancelButtons okCancel = addOkCancelRow(*this, outer, "OKBtn", "CancelBtn");
  OKBtn = okCancel.ok;
  CancelBtn = okCancel.cancel;

  connectGuarded(CBProfile, &QComboBox::activated, this, &TDlgConnect::CBProfileClick);
  connectGuarded(btnSave, &QPushButton::clicked, this, &TDlgConnect::btnSaveClick);
  connectGuarded(btnDelete, &QPushButton::clicked, this, &TDlgConnect::btnDeleteClick);
  connectGuarded(btnNew, &QPushButton::clicked, this, &TDlgConnect::btnNewClick);
  connect(DirectoryEdit1, &FolderEdit::changed, this, [this] { DirectoryEdit1Change(); });
  // Both directions are handled. Each handler sets the other box only while that box's signals are
  // blocked, so a change never bounces back and forth.
  connect(cbProtocol, &QComboBox::currentIndexChanged, this, [this] { cbProtocolChange(); });
  connect(cbEncryption, &QComboBox::currentIndexChanged, this, [this] { cbEncryptionChange(); });
  // A password typed by the user replaces the one that could not be read.
  connect(EditPassword, &QLineEdit::textEdited, this, [this] { m_unreadablePassword.clear(); });
}

void TDlgConnect::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Recentred on every show, after the base class has handled the event.
  centreOnScreen(*this);
}

void TDlgConnect::createConnectionOptions(QWidget* frame, QGridLayout* fields, int& row) {
  cbPassive = named<QCheckBox>(frame, "cbPassive", QStringLiteral("Passive mode"));
  cbPassive->setToolTip(QStringLiteral("Open data connections to the server (works behind routers and firewalls)"));
  fields->addWidget(cbPassive, row++, 0);
  cbEncryption = named<QComboBox>(frame, "cbEncryption");
  cbEncryption->addItems(
      {QStringLiteral("None"), QStringLiteral("TLS if the server offers it"), QStringLiteral("TLS required")});
  auto* caption = new QLabel(QStringLiteral("Encryption:"), frame);
  caption->setBuddy(cbEncryption);
  fields->addWidget(caption, row++, 0);
  fields->addWidget(cbEncryption, row++, 0);
}

bool TDlgConnect::passive() const { return cbPassive->isChecked(); }

// The box index is taken as the enum value. The index -1 of a box with no current item becomes 0.
FtpEncryption TDlgConnect::encryption() const { return FtpEncryption(std::max(0, cbEncryption->currentIndex())); }

Protocol TDlgConnect::protocol() const { return Protocol(std::max(0, cbProtocol->currentIndex())); }

ConnectionProfile TDlgConnect::profile() const {
  ConnectionProfile profile;
  profile.protocol = protocol();
  profile.host = EditHostName->text();
  // An empty port box gives 0.
  profile.port = EditPort->text().toInt();
  profile.userId = EditUserID->text();
  profile.password = EditPassword->text();
  profile.localFolder = DirectoryEdit1->text();
  profile.viaTemporaryName = CheckTempUpload->isChecked();
  profile.passive = passive();
  profile.encryption = encryption();
  profile.keyFile = EditKeyFile->text();
  return profile;
}

void TDlgConnect::showProtocol(Protocol protocol) {
  // Blocking the signal keeps cbProtocolChange, with its port and encryption rewrites, from
  // running. The enabled state of the fields is updated here instead.
  const QSignalBlocker quiet(cbProtocol);
  cbProtocol->setCurrentIndex(int(protocol));
  enableProtocolFields();
}

void TDlgConnect::enableProtocolFields() {
  const bool sftp = protocol() == Protocol::Sftp;
  // SFTP has no passive mode or TLS choice, and a key file applies only to it.
  cbPassive->setEnabled(!sftp);
  cbEncryption->setEnabled(!sftp);
  EditKeyFile->setEnabled(sftp);
}

void TDlgConnect::cbProtocolChange() {
  const Protocol chosen = protocol();
  // A port box left empty or at the other protocol's usual port takes this one's.
  const QString port = EditPort->text();
  // For example, FTP with port 21 switched to SFTP shows 22, and switching back to FTP shows 21
  // again. A custom port such as 2121 is left as it is.
  if (chosen == Protocol::Sftp && (port.isEmpty() || port == QStringLiteral("21")))
    EditPort->setText(QStringLiteral("22"));
  else if (chosen != Protocol::Sftp && port == QStringLiteral("22"))
    EditPort->setText(QStringLiteral("21"));
  // FTP is plain; FTP over TLS keeps a TLS choice, or requires TLS when there was none.
  const QSignalBlocker quiet(cbEncryption);
  // Switching to FTP forces None. Switching to FTP over TLS turns None into Required and keeps any
  // TLS choice already made. SFTP leaves the disabled choice alone.
  if (chosen == Protocol::Ftp)
    cbEncryption->setCurrentIndex(int(FtpEncryption::None));
  else if (chosen == Protocol::FtpOverTls && encryption() == FtpEncryption::None)
    cbEncryption->setCurrentIndex(int(FtpEncryption::Required));
  enableProtocolFields();
}

void TDlgConnect::cbEncryptionChange() {
  // None shows FTP and any TLS choice shows FTP over TLS. Under SFTP the disabled box never
  // changes the protocol.
  if (protocol() == Protocol::Sftp) return;
  showProtocol(encryption() == FtpEncryption::None ? Protocol::Ftp : Protocol::FtpOverTls);
}

void TDlgConnect::readConnectionOptions(const TIniFile& file, const QString& section) {
  // The encryption is set quietly before the protocol, which is also set quietly. Because neither
  // handler runs while loading, the stored encryption and port stay exactly as read.
  const StoredConnection stored = readStoredConnection(file, section);
  cbPassive->setChecked(stored.passive);
  {
    const QSignalBlocker quiet(cbEncryption);
    cbEncryption->setCurrentIndex(int(stored.encryption));
  }
  showProtocol(stored.protocol);
  EditPort->setText(file.ReadString(section, QStringLiteral("Port"), QString()));
  EditKeyFile->setText(file.ReadString(section, QStringLiteral("KeyFile"), QString()));
  CheckTempUpload->setChecked(stored.viaTemporaryName);
}

void TDlgConnect::writeConnectionOptions(TIniFile& file, const QString& section) const {
  const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
  // Each key is written only when its value differs from the default or the key already exists. A
  // profile never made passive gets no Passive key; once Passive=1 has been written, unticking the
  // box writes Passive=0.
  writeOptionKey(file, section, QStringLiteral("Passive"), flag(passive()), !passive());
  writeOptionKey(file, section, QStringLiteral("Encryption"), encryptionKeys().value(int(encryption())),
                 encryption() == FtpEncryption::None);
  // Uploading under a temporary name defaults to on, so only an unticked box adds this key.
  writeOptionKey(file, section, QStringLiteral("TempUpload"), flag(CheckTempUpload->isChecked()),
                 CheckTempUpload->isChecked());
  // Until SFTP is chosen the encryption key alone tells the protocol, as it always did.
  writeOptionKey(file, section, QStringLiteral("Protocol"), protocolKeys().value(int(protocol())),
                 protocol() != Protocol::Sftp);
  writeOptionKey(file, section, QStringLiteral("Port"), EditPort->text(), EditPort->text().isEmpty());
  writeOptionKey(file, section, QStringLiteral("KeyFile"), EditKeyFile->text(), EditKeyFile->text().isEmpty());
}

void TDlgConnect::fillProfileList() {
  // The profile file's sections, sorted without regard to case. The typed text is put back after
  // clear(), because clearing and refilling the box would otherwise replace it.
  QStringList names = TIniFile(profileFile()).ReadSections();
  names.sort(Qt::CaseInsensitive);
  const QString typed = CBProfile->currentText();
  CBProfile->clear();
  CBProfile->addItems(names);
  CBProfile->setEditText(typed);
}

void TDlgConnect::clearFields() {
  CBProfile->setEditText(QString());
  EditHostName->clear();
  EditUserID->clear();
  EditPassword->clear();
  m_unreadablePassword.clear();
  DirectoryEdit1->setText(QString());
  setNewProfileOptions();
}

void TDlgConnect::setNewProfileOptions() {
  // Nearly every host today expects passive data connections, and many refuse active ones.
  CheckTempUpload->setChecked(true);
  cbPassive->setChecked(true);
  cbEncryption->setCurrentIndex(0);
  // Called while Ftp is already set, so cbProtocolChange does not run; the port is cleared right
  // after.
  showProtocol(Protocol::Ftp);
  EditPort->clear();
  EditKeyFile->setText(QString());
}

void TDlgConnect::showStoredPassword(const QString& stored) {
  // Whatever the store returns is shown. The stored form of a password it cannot read is kept in
  // m_unreadablePassword, so saving without typing writes that form back unchanged.
  const PasswordStore::Reading reading = m_passwords.read(stored);
  EditPassword->setText(reading.password);
  m_unreadablePassword = reading.readable ? QString() : stored;
  if (!reading.readable) warnAboutKeyOnce();
}

QString TDlgConnect::passwordToStore() const {
  // An empty field with an unreadable stored password writes the old stored form back, instead of
  // protecting an empty password. Typing clears m_unreadablePassword through textEdited, so typed
  // text is always protected anew.
  if (!m_unreadablePassword.isEmpty() && EditPassword->text().isEmpty()) return m_unreadablePassword;
  return m_passwords.protect(EditPassword->text());
}

void TDlgConnect::writeOptionKey(TIniFile& ini, const QString& section, const QString& key, const QString& value,
                                 bool isDefault) {
  // Written once the option has been used, so files of users who never use it keep the
  // four keys they always had.
  if (!isDefault || ini.ValueExists(section, key)) ini.WriteString(section, key, value);
}

void TDlgConnect::warnAboutKeyOnce() {
  // m_keyWarned limits the warning to one per dialog, even when the passwords of several profiles
  // cannot be read.
  if (m_keyWarned) return;
  m_keyWarned = true;
  QString problem = m_passwords.keyProblem();
  if (problem.isEmpty())
    problem = QStringLiteral("A stored password cannot be read with the key %1").arg(m_passwords.keyFile());
  ui().showWarning(problem + QStringLiteral(". Stored passwords are kept as they are until a new one is typed."));
}

void TDlgConnect::FormCreate() {
  fillProfileList();
  const TIniFile last(lastConnectionFile());
  // These keys are the same ones FormDestroy writes, so the dialog reopens as it was left.
  CBProfile->setEditText(last.ReadString(kConnect, QStringLiteral("Profile"), QString()));
  EditHostName->setText(last.ReadString(kConnect, QStringLiteral("Host"), QString()));
  EditUserID->setText(last.ReadString(kConnect, QStringLiteral("UserID"), QString()));
  showStoredPassword(last.ReadString(kConnect, QStringLiteral("Password"), QString()));
  DirectoryEdit1->setText(last.ReadString(kConnect, QStringLiteral("Directory"), QString()));
  // The first start has no last connection: its fields are a new profile's.
  if (last.SectionExists(kConnect))
    readConnectionOptions(last, kConnect);
  else
    setNewProfileOptions();
  DirectoryEdit1Change();
}

void TDlgConnect::CBProfileClick() {
  const TIniFile profiles(profileFile());
  // The section named by the box's text is read. A name with no section gives empty fields and the
  // options of plain active FTP.
  const QString name = CBProfile->currentText();
  EditHostName->setText(profiles.ReadString(name, QStringLiteral("Host"), QString()));
  EditUserID->setText(profiles.ReadString(name, QStringLiteral("UserID"), QString()));
  showStoredPassword(profiles.ReadString(name, QStringLiteral("Password"), QString()));
  DirectoryEdit1->setText(profiles.ReadString(name, QStringLiteral("Directory"), QString()));
  readConnectionOptions(profiles, name);
}

void TDlgConnect::btnSaveClick() {
  const QString name = CBProfile->currentText();
  // A profile without a name could never be chosen again: nothing is saved.
  if (name.isEmpty()) return;
  TIniFile profiles(profileFile());
  profiles.WriteString(name, QStringLiteral("Host"), EditHostName->text());
  profiles.WriteString(name, QStringLiteral("UserID"), EditUserID->text());
  profiles.WriteString(name, QStringLiteral("Password"), passwordToStore());
  profiles.WriteString(name, QStringLiteral("Directory"), DirectoryEdit1->text());
  writeConnectionOptions(profiles, name);
  // Section names match without regard to case, so the list does too.
  for (int i = 0; i < CBProfile->count(); ++i)
    if (CBProfile->itemText(i).compare(name, Qt::CaseInsensitive) == 0) return;
  // Otherwise the list is rebuilt with the new name sorted in, and the typed name is restored
  // after clear().
  QStringList names;
  for (int i = 0; i < CBProfile->count(); ++i) names << CBProfile->itemText(i);
  names << name;
  names.sort(Qt::CaseInsensitive);
  CBProfile->clear();
  CBProfile->addItems(names);
  CBProfile->setEditText(name);
}

void TDlgConnect::btnDeleteClick() {
  TIniFile profiles(profileFile());
  const QString name = CBProfile->currentText();
  // A name with no section only clears the fields. The list is then read again from the file.
  if (profiles.SectionExists(name)) profiles.EraseSection(name);
  clearFields();
  fillProfileList();
}

void TDlgConnect::btnNewClick() {
  clearFields();
  CBProfile->setFocus();
}

void TDlgConnect::DirectoryEdit1Change() {
  DirectoryEdit1->setToolTip(DirectoryEdit1->text());
  // Both the widget and its line edit carry the full path as tooltip, so a path cut off in the
  // edit can be read in full.
  DirectoryEdit1->lineEdit()->setToolTip(DirectoryEdit1->text());
}

void TDlgConnect::FormDestroy() {
  TIniFile last(lastConnectionFile());
  // Runs on destruction, whichever button closed the dialog. passwordToStore keeps a password that
  // could not be read as it was stored.
  last.WriteString(kConnect, QStringLiteral("Profile"), CBProfile->currentText());
  last.WriteString(kConnect, QStringLiteral("Host"), EditHostName->text());
  last.WriteString(kConnect, QStringLiteral("UserID"), EditUserID->text());
  last.WriteString(kConnect, QStringLiteral("Password"), passwordToStore());
  last.WriteString(kConnect, QStringLiteral("Directory"), DirectoryEdit1->text());
  writeConnectionOptions(last, kConnect);
}

}  // namespace pelftp
