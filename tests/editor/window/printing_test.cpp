// Printing the active document: every page carries the document's path as its header and
// "Page {p}" as its footer. The pages go to a PDF file, read back with pdftotext.
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "editor/control/TPlusMemoPrinter.h"
#include "editor/window/Areas.h"
#include "editor/window/corvane.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

namespace {
// Runs pdftotext with -layout and "-" as the output, so the text comes back on standard output
// with one line per printed line and a form feed after each page. If the tool takes more than 60 s
// or exits with an error, the result is empty, and the test's comparisons fail instead of waiting
// forever.
QString pdfText(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

class PrintingTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void cleanupTestCase();
  void twoPagesWithHeaderAndFooter();
  void untitledPagePrintsNoHeader();

private:
  QTemporaryDir m_dir;
  FakeUi* m_ui = nullptr;
  TForm1* m_form = nullptr;
};

void PrintingTest::initTestCase() {
  SKIP_UNLESS_INSTALLED("pdftotext");
  m_ui = new FakeUi;
  m_form = new TForm1(m_dir.path());
  m_form->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_form));
  m_ui->reset();  // the window's start-up messages (list files) are not ours
}

void PrintingTest::cleanupTestCase() {
  // initTestCase may have returned before creating the window, for example when pdftotext is
  // missing, and then there is nothing to delete.
  if (!m_form) return;
  for (TPlusMemo* memo : m_form->Memo) memo->setModifiedFlag(false);
  delete m_form;
  delete m_ui;
}

void PrintingTest::twoPagesWithHeaderAndFooter() {
  QByteArray text;
  // Ninety CR LF lines, which the test expects to fill exactly two pages.
  for (int i = 1; i <= 90; ++i) text += "line number " + QByteArray::number(i) + "\r\n";
  const QString path = m_dir.path() + "/page.html";
  QVERIFY(writeFileBytes(path, text));
  m_form->OpenNewFile(path);
  const QString pdf = m_dir.path() + "/out.pdf";
  // Sends the print to this PDF file instead of to a printer.
  m_form->editCommands().pmpPrint->setOutputFileName(pdf);
  m_form->sbPrint->click();
  // Printing must not show any message through the fake UI.
  QVERIFY(m_ui->shown.isEmpty());
  const QString printed = pdfText(pdf);
  // Splits on form feeds; SkipEmptyParts drops the empty piece after the last page's form feed.
  const QStringList pages = printed.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
  QCOMPARE(pages.size(), 2);
  for (int p = 0; p < 2; ++p) {
    const QStringList lines = pages.at(p).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.first().trimmed(), path);
    QCOMPARE(lines.last().trimmed(), QStringLiteral("Page %1").arg(p + 1));
  }
  // Requiring a newline or a blank after "1" keeps "line number 10" through "19" from matching.
  QVERIFY(pages.at(0).contains("line number 1\n") || pages.at(0).contains("line number 1 "));
  QVERIFY(pages.at(1).contains("line number 90"));
  QCOMPARE(m_form->ActiveMemo->bytes(), text);  // printing never changes the document
}

void PrintingTest::untitledPagePrintsNoHeader() {
  // Closing the document leaves an untitled tab, so there is no path to print as a header.
  m_form->mmiClose->trigger();
  m_form->ActiveMemo->setBytes("hello");
  QVERIFY(m_form->ActiveEdit->text().isEmpty());
  const QString pdf = m_dir.path() + "/untitled.pdf";
  m_form->editCommands().pmpPrint->setOutputFileName(pdf);
  m_form->mmiPrint->trigger();
  const QStringList lines = pdfText(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  QVERIFY(lines.size() >= 2);
  // With no header, the first printed line is the text itself.
  QCOMPARE(lines.first().trimmed(), QStringLiteral("hello"));
  QCOMPARE(lines.at(lines.size() - 2).trimmed(), QStringLiteral("Page 1"));
}

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
