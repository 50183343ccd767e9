// One window per user and settings folder. The running window is this test's own editor,
// listening as the program does; the later starts are the real program, copied with its
// data files into a folder of its own (so its settings folder is that folder), started as
// a second process.
#include <signal.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "editor/window/SingleInstance.h"
#include "editor/window/corvane.h"
#include "platform/InstanceChannel.h"
#include "platform/NameBytes.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

namespace {

constexpr int kStartMs = 30'000;  // a loaded build machine starts a Qt program slowly

// A copy of the program in `folder`, beside its data files.
bool copyProgram(const QString& folder) {
  const QString built = qEnvironmentVariable("ORVANE_BINARY_DIR") + QStringLiteral("/orvane");
  return copyEditorDataFiles(folder) && QFile::copy(built, folder + QStringLiteral("/orvane"));
}

// Waits with the event loop running, so that this test's window can answer the process.
bool endsByItself(const QProcess& process) {
  const QDeadlineTimer deadline(kStartMs);
  while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) QTest::qWait(20);
  return process.state() == QProcess::NotRunning;
}

}  // namespace

class SingleInstanceTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void init();
  void cleanup();
  void fileGoesToTheRunningWindow_data();
  void fileGoesToTheRunningWindow();
  void startsAWindowOfItsOwn_data();
  void startsAWindowOfItsOwn();
  void socketOfAKilledInstanceDoesNotStopTheNextStart();

private:
  // This test's editor becomes the running window, listening as the program does.
  void becomeTheRunningWindow();
  // Starts the copied program `program` with `arguments` in `workingFolder`.
  std::unique_ptr<QProcess> startProgram(const QString& program, const QStringList& arguments,
                                         const QString& workingFolder = QString());
  // True once the started program has made a window: its crash recovery run is there.
  bool madeAWindow(const QProcess& process) const;
  void stop(QProcess& process);

  QTemporaryDir m_environment;  // runtime, state, config and home folders of every start
  std::unique_ptr<QTemporaryDir> m_app;
  std::unique_ptr<ByteNamedTemporaryDir> m_docs;
  std::unique_ptr<FakeUi> m_ui;
  TForm1* m_form = nullptr;
  InstanceChannel* m_channel = nullptr;
  std::unique_ptr<QWidget> m_otherWindow;
};

void SingleInstanceTest::initTestCase() {
  if (qEnvironmentVariableIsEmpty("ORVANE_BINARY_DIR")) QSKIP("run by CTest, which names the build folder");
  for (const char* folder : {"runtime", "state", "config", "home"}) QVERIFY(QDir(m_environment.path()).mkpath(folder));
  QFile::setPermissions(m_environment.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // This process's own channel is looked for where the started programs look.
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_environment.filePath("runtime")));
}

void SingleInstanceTest::init() {
  m_app = std::make_unique<QTemporaryDir>();
  m_docs = std::make_unique<ByteNamedTemporaryDir>();
  QVERIFY(copyProgram(m_app->path()));
  m_ui = std::make_unique<FakeUi>();
  m_form = new TForm1(m_app->path());
  m_channel = new InstanceChannel(QStringLiteral("orvane"), m_form->Places.settingsFolder, m_form);
  m_form->show();
  // Another window of the desktop is in front.
  m_otherWindow = std::make_unique<QWidget>();
  m_otherWindow->show();
  m_otherWindow->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(m_otherWindow.get()));
}

void SingleInstanceTest::cleanup() {
  m_otherWindow.reset();
  for (TPlusMemo* memo : m_form->Memo) memo->setModifiedFlag(false);
  delete m_form;
  m_form = nullptr;
  m_ui.reset();
  m_docs.reset();
  m_app.reset();
}

void SingleInstanceTest::becomeTheRunningWindow() {
  QCOMPARE(m_channel->claim({}), InstanceChannel::Role::Listening);
  takeHandedFiles(*m_form, *m_channel);
}

std::unique_ptr<QProcess> SingleInstanceTest::startProgram(const QString& program, const QStringList& arguments,
                                                           const QString& workingFolder) {
  auto process = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_RUNTIME_DIR", m_environment.filePath("runtime"));
  env.insert("XDG_STATE_HOME", m_environment.filePath("state"));
  env.insert("XDG_CONFIG_HOME", m_environment.filePath("config"));
  env.insert("HOME", m_environment.filePath("home"));
  process->setProcessEnvironment(env);
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  if (!workingFolder.isEmpty()) process->setWorkingDirectory(workingFolder);
  process->start(program, arguments);
  return process;
}

bool SingleInstanceTest::madeAWindow(const QProcess& process) const {
  // Each run's lock is "run-<pid>-<random part>.lock".
  const QDir recovery(m_environment.filePath("state/orvane/recovery"));
  return !recovery.entryList({QStringLiteral("run-%1-*.lock").arg(process.processId())}, QDir::Files).isEmpty();
}

void SingleInstanceTest::stop(QProcess& process) {
  process.terminate();  // as a desktop session ends it: the window closes
  if (!process.waitForFinished(kStartMs)) process.kill();
  process.waitForFinished();
}

void SingleInstanceTest::fileGoesToTheRunningWindow_data() {
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<bool>("relative");
  QTest::newRow("full path") << QByteArray("page.html") << false;
  QTest::newRow("name from the working folder of the second start") << QByteArray("page.html") << true;
  QTest::newRow("name holding a line feed") << QByteArray("two\nlines.html") << false;
}

void SingleInstanceTest::fileGoesToTheRunningWindow() {
  QFETCH(QByteArray, name);
  QFETCH(bool, relative);
  becomeTheRunningWindow();
  const QByteArray path = m_docs->bytes() + '/' + name;
  QVERIFY(writeFileAt(path, "<P>handed</P>"));
  const QString argument = QFile::decodeName(relative ? name : path);
  auto second = startProgram(m_app->filePath("orvane"), {argument}, relative ? m_docs->path() : QString());
  // The second start ends by itself, at once and cleanly, without a window of its own.
  QVERIFY(endsByItself(*second));
  QCOMPARE(second->exitStatus(), QProcess::NormalExit);
  QCOMPARE(second->exitCode(), 0);
  QVERIFY(!madeAWindow(*second));
  // The running window shows the file and comes to the front.
  QTRY_COMPARE(nameToBytes(m_form->ActiveEdit->text()), path);
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("<P>handed</P>"));
  QCOMPARE(m_form->pgcEdit->tabText(m_form->activeSlotIndex()), QFile::decodeName(name));
  QTRY_VERIFY(m_form->isActiveWindow());
  QVERIFY(m_ui->shown.isEmpty());
}

void SingleInstanceTest::startsAWindowOfItsOwn_data() {
  QTest::addColumn<bool>("newInstance");
  QTest::newRow("--new-instance") << true;
  QTest::newRow("a copy with its own settings folder") << false;
}

void SingleInstanceTest::startsAWindowOfItsOwn() {
  QFETCH(bool, newInstance);
  becomeTheRunningWindow();
  const QString page = m_docs->path() + "/page.html";
  QVERIFY(writeFileBytes(page, "<P>"));
  QTemporaryDir otherCopy;
  QString program = m_app->filePath("orvane");
  if (!newInstance) {
    QVERIFY(copyProgram(otherCopy.path()));
    program = otherCopy.filePath("orvane");
  }
  auto second = startProgram(program, newInstance ? QStringList{"--new-instance", page} : QStringList{page});
  QVERIFY(second->waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(madeAWindow(*second) || second->state() == QProcess::NotRunning, kStartMs);
  QVERIFY2(madeAWindow(*second), "the second start ended without a window of its own");
  // That window opened the page: it is in the recent files it keeps.
  const QString recentFiles = m_environment.filePath("state/orvane/recent-files");
  QTRY_VERIFY_WITH_TIMEOUT(readFileBytes(recentFiles).contains(QFile::encodeName(page) + '\0'), kStartMs);
  QCOMPARE(second->state(), QProcess::Running);
  QCOMPARE(m_form->ActiveEdit->text(), QString());
  QVERIFY(!m_form->isActiveWindow());
  stop(*second);
}

void SingleInstanceTest::socketOfAKilledInstanceDoesNotStopTheNextStart() {
  // A first instance, the real program, is killed: its socket stays behind.
  auto killed = startProgram(m_app->filePath("orvane"), {});
  QVERIFY(killed->waitForStarted());
  QTRY_VERIFY_WITH_TIMEOUT(madeAWindow(*killed), kStartMs);
  QVERIFY(QFile::exists(m_channel->socketPath()));
  ::kill(pid_t(killed->processId()), SIGKILL);
  QVERIFY(killed->waitForFinished());
  QVERIFY(QFile::exists(m_channel->socketPath()));
  QLocalSocket probe;
  probe.connectToServer(m_channel->socketPath());
  QVERIFY(!probe.waitForConnected(1000));

  // The next start listens all the same, and a start after it hands its file over.
  becomeTheRunningWindow();
  const QString page = m_docs->path() + "/page.html";
  QVERIFY(writeFileBytes(page, "<P>"));
  auto third = startProgram(m_app->filePath("orvane"), {page});
  QVERIFY(endsByItself(*third));
  QCOMPARE(third->exitCode(), 0);
  QTRY_COMPARE(m_form->ActiveEdit->text(), page);
}

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
