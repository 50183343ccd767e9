// Text another program offers on the X11 clipboard, read straight from the X server: the
// owner is this test program started a second time (`--offer`), a real Qt owner that sends
// large texts in pieces. CTest runs this under xvfb-run.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstdio>

#include "platform/ForeignClipboard.h"

using namespace platform;

namespace {

// The owner side: offers the file's text on the clipboard or the primary selection, says
// "ready", and serves it until it is killed.
int offer(const QString& path, const QString& where, int argc, char** argv) {
  QApplication app(argc, argv);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 2;
  const QClipboard::Mode mode = where == QLatin1String("primary") ? QClipboard::Selection : QClipboard::Clipboard;
  QApplication::clipboard()->setText(QString::fromUtf8(file.readAll()), mode);
  std::puts("ready");
  std::fflush(stdout);
  return app.exec();
}

// A text of about `size` bytes with every kind of line end and letters outside ASCII.
QByteArray sampleText(qsizetype size) {
  const QByteArray line = QByteArray("<p class=\"x\">caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80</p>\r\n<br>\n<hr>\r");
  QByteArray text;
  while (text.size() < size) text += line;
  return text;
}

class Owner {
public:
  Owner(const QByteArray& text, const QString& where) {
    QVERIFY(m_dir.isValid());
    QFile file(m_dir.filePath(QStringLiteral("offered.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--offer"), file.fileName(), where});
    QVERIFY(m_process.waitForStarted());
    QVERIFY(m_process.waitForReadyRead(20000));
    QCOMPARE(m_process.readLine().trimmed(), QByteArray("ready"));
  }
  ~Owner() {
    ::kill(pid_t(m_process.processId()), SIGCONT);
    m_process.kill();
    m_process.waitForFinished();
  }
  void pause() { ::kill(pid_t(m_process.processId()), SIGSTOP); }

private:
  QTemporaryDir m_dir;
  QProcess m_process;
};

}  // namespace

class ForeignClipboardX11Test : public QObject {
  Q_OBJECT
private slots:
  void nothingWhenNobodyOwnsIt();
  void ownersTextComesByteForByte_data();
  void ownersTextComesByteForByte();
  void aSilentOwnerIsGivenUpOn();
};

void ForeignClipboardX11Test::nothingWhenNobodyOwnsIt() {
  QVERIFY(!foreignSelectionUtf8(QClipboard::Clipboard, 1000).has_value());
}

void ForeignClipboardX11Test::ownersTextComesByteForByte_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("where");
  QTest::newRow("a line on the clipboard") << sampleText(10) << QStringLiteral("clipboard");
  // Past the size a Qt owner sends in one piece: it comes in many.
  QTest::newRow("3 MB in pieces") << sampleText(3 << 20) << QStringLiteral("clipboard");
  QTest::newRow("the primary selection") << sampleText(100) << QStringLiteral("primary");
  QTest::newRow("an empty text") << QByteArray() << QStringLiteral("clipboard");
}

void ForeignClipboardX11Test::ownersTextComesByteForByte() {
  QFETCH(QByteArray, text);
  QFETCH(QString, where);
  Owner owner(text, where);
  const QClipboard::Mode mode = where == QLatin1String("primary") ? QClipboard::Selection : QClipboard::Clipboard;
  const std::optional<QByteArray> read = foreignSelectionUtf8(mode);
  QVERIFY(read.has_value());
  QCOMPARE(read->size(), text.size());
  QVERIFY(*read == text);
}

void ForeignClipboardX11Test::aSilentOwnerIsGivenUpOn() {
  Owner owner(sampleText(3 << 20), QStringLiteral("clipboard"));
  owner.pause();
  QElapsedTimer clock;
  clock.start();
  QVERIFY(!foreignSelectionUtf8(QClipboard::Clipboard, 300).has_value());
  QVERIFY2(clock.elapsed() < 5000, "waited past the quiet time");
}

int main(int argc, char** argv) {
  if (argc == 4 && QByteArray(argv[1]) == "--offer")
    return offer(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]), argc, argv);
  QApplication app(argc, argv);
  ForeignClipboardX11Test test;
  return QTest::qExec(&test, argc, argv);
}

#include "foreign_clipboard_x11_test.moc"
