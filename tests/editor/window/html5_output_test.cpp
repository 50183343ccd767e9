// "Write HTML5" on the real window: the tag buttons and dialogs write HTML5 while it is
// ticked and the classic mark-up while it is not, the image dialog asks for the text
// alternative, a new page declares the chosen language, and the choices outlive the run.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "editor/window/Areas.h"
#include "editor/window/WritingArea.h"
#include "editor/window/corvane.h"
#include "editor/workspace/cdlgNew.h"
#include "platform/TIniFile.h"
#include "tests/support/Controls.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace platform;
using namespace orvane;

// Each test runs on a fresh temporary folder filled with the editor's data files, a fresh FakeUi
// and a TForm1 built on that folder. init creates them in that order, and cleanup tears them down
// in reverse, form first.
class Html5OutputTest : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void tagButtonsFollowTheSetting_data();
  void tagButtonsFollowTheSetting();
  void imageDialogAsksTheAlternativeText();
  void newPageDeclaresTheLanguage();
  void choicesAreKeptInTheSettingsFile();

private:
  void setDocument(const QByteArray& text, int start, int length);
  void newForm();

  // Holds the folder handed to TForm1; cleanup resets it only after the form is deleted, so the
  // form never outlives its folder.
  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<FakeUi> m_ui;
  // Owned by hand: newForm and cleanup delete it, and it stays null between cleanup and the next
  // init.
  TForm1* m_form = nullptr;
};

// Deleting the old form before building the next one on the same folder lets
// choicesAreKeptInTheSettingsFile see what the first form wrote. On the first call the pointer is
// null and delete does nothing.
void Html5OutputTest::newForm() {
  delete m_form;
  m_form = new TForm1(m_dir->path());
  m_form->show();
}

void Html5OutputTest::init() {
  m_dir = std::make_unique<QTemporaryDir>();
  QVERIFY(copyEditorDataFiles(m_dir->path()));
  m_ui = std::make_unique<FakeUi>();
  newForm();
}

void Html5OutputTest::cleanup() {
  // Every memo is marked unmodified before the form is deleted, so the test's edits count as no
  // unsaved changes when the form closes.
  for (TPlusMemo* memo : m_form->Memo) memo->setModifiedFlag(false);
  delete m_form;
  m_form = nullptr;
  m_ui.reset();
  m_dir.reset();
}

void Html5OutputTest::setDocument(const QByteArray& text, int start, int length) {
  TPlusMemo* memo = m_form->ActiveMemo;
  memo->setBytes(text);
  // The length is zeroed before the start moves, so the new start lands on a bare caret rather
  // than on a selection left by the previous text; for example ("a word b", 2, 4) then selects
  // exactly "word".
  memo->setSelLength(0);
  memo->setSelStart(start);
  memo->setSelLength(length);
}

void Html5OutputTest::tagButtonsFollowTheSetting_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<bool>("html5");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("selStart");
  // Each row gives the whole document after the control runs and where "word" then starts. Here "a
  // " plus the 8 characters of "<CENTER>" put it at 10; in the next row the 31-character opening
  // div puts it at 33.
  QTest::newRow("centre, classic") << "sbCenter" << false << QByteArray("a <CENTER>word</CENTER> b") << 10;
  QTest::newRow("centre, HTML5") << "sbCenter" << true << QByteArray("a <div style=\"text-align:center\">word</div> b")
                                 << 33;
  // The HTML5 attribute buttons wrap the selection in the quotes: the caret waits there.
  QTest::newRow("width, classic") << "sbWid" << false << QByteArray("a  width=word b") << 9;
  // The opening quote moves the start one past the classic row: 2 + 7 + 1 = 10.
  QTest::newRow("width, HTML5") << "sbWid" << true << QByteArray("a  width=\"word\" b") << 10;
  // "a " plus the 23-character br tag puts the word at 25.
  QTest::newRow("clear all, HTML5") << "pmiClearAll" << true << QByteArray("a <br style=\"clear:both\">word b") << 25;
}

void Html5OutputTest::tagButtonsFollowTheSetting() {
  QFETCH(QString, control);
  QFETCH(bool, html5);
  m_form->writing().mmiWriteHtml5->setChecked(html5);
  setDocument("a word b", 2, 4);
  // The name is tried as an action first and only otherwise clicked as a tool button, so one table
  // drives both menu items and toolbar buttons.
  if (auto* item = m_form->findChild<QAction*>(control))
    item->trigger();
  else
    QTest::mouseClick(m_form->findChild<QToolButton*>(control), Qt::LeftButton);
  QTEST(m_form->ActiveMemo->bytes(), "text");
  QTEST(m_form->ActiveMemo->selStart(), "selStart");
  // In every row the selection still covers the 4 characters of "word" after the mark-up is added
  // around it.
  QCOMPARE(m_form->ActiveMemo->selLength(), 4);
}

void Html5OutputTest::imageDialogAsksTheAlternativeText() {
  m_form->writing().mmiWriteHtml5->setChecked(true);
  // A real 40 by 30 picture is written beside the page, so the inserted tag can carry its measured
  // size and a path relative to index.html.
  const QString picture = m_dir->filePath("img/Sunset at sea.png");
  QVERIFY(QDir().mkpath(m_dir->filePath("img")));
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QVERIFY(image.save(picture, "png"));
  m_form->ActiveEdit->setText(m_dir->filePath("index.html"));
  setDocument("", 0, 0);
  // Queued answer for the file prompt that the dialog's FilenameEdit1 button raises.
  m_ui->openChoices.enqueue(FileChoice{picture, 1});
  DialogQueue dialogs;
  QString offered;
  bool altShown = false;
  // Runs when the image dialog opens; it picks the file, reads the text alternative offered for it
  // and accepts the dialog.
  dialogs.then([&](QDialog& d) {
    QTest::mouseClick(child<QToolButton>(d, "FilenameEdit1"), Qt::LeftButton);
    auto* alt = child<QLineEdit>(d, "EditAlt");
    altShown = alt->isVisibleTo(&d);
    offered = alt->text();
    return pressOk(d);
  });
  QTest::mouseClick(m_form->findChild<QToolButton*>("sbImage"), Qt::LeftButton);
  // The offered alternative is the file name without its folder or extension.
  QCOMPARE(offered, QStringLiteral("Sunset at sea"));
  QVERIFY(altShown);
  // The space in the file name is kept as it is in src.
  QCOMPARE(m_form->ActiveMemo->bytes(),
           QByteArray("<img src=\"img/Sunset at sea.png\" alt=\"Sunset at sea\" width=\"40\" height=\"30\">"));
}

void Html5OutputTest::newPageDeclaresTheLanguage() {
  m_form->writing().mmiWriteHtml5->setChecked(true);
  // The blanks around the answer are dropped: the page below declares fr-CA.
  m_ui->inputs.enqueue(QStringLiteral(" fr-CA "));
  m_form->writing().mmiPageLanguage->trigger();
  DialogQueue dialogs;
  // mmiNew shows a TdlgNew, and its title field feeds the title element checked below.
  dialogs.then([&](QDialog& d) {
    static_cast<TdlgNew&>(d).edtTitle->setText("Accueil");
    return pressOk(d, "OKBtn");
  });
  m_form->mmiNew->trigger();
  const QByteArray page = m_form->ActiveMemo->bytes();
  // Lines end in CR LF; QVERIFY2 prints the page when its start differs.
  QVERIFY2(page.startsWith("<!DOCTYPE html>\r\n<html lang=\"fr-CA\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"), page);
  QVERIFY(page.contains("<title>Accueil</title>"));
  QVERIFY(page.endsWith("<body>\r\n\r\n\r\n\r\n</body>\r\n</html>\r\n"));
}

void Html5OutputTest::choicesAreKeptInTheSettingsFile() {
  // A first run: HTML5 off, the locale's language, both kinds of typing help on.
  WritingArea& writing = m_form->writing();
  QVERIFY(!writing.mmiWriteHtml5->isChecked());
  QCOMPARE(writing.pageLanguage(), WritingArea::localeLanguage());
  QVERIFY(writing.mmiEndTags->isChecked());
  QVERIFY(writing.mmiCompletion->isChecked());

  writing.mmiWriteHtml5->setChecked(true);
  writing.mmiCompletion->setChecked(false);
  m_ui->inputs.enqueue(QStringLiteral("nl"));
  writing.mmiPageLanguage->trigger();
  m_form->writeSettings();
  const TIniFile ini(m_form->settingsFileName());
  // Ticks are stored as "1" and "0" under the Writing section, and the untouched EndTags default
  // is written too.
  QCOMPARE(ini.ReadString("Writing", "HTML5", ""), QStringLiteral("1"));
  QCOMPARE(ini.ReadString("Writing", "Language", ""), QStringLiteral("nl"));
  QCOMPARE(ini.ReadString("Writing", "EndTags", ""), QStringLiteral("1"));
  QCOMPARE(ini.ReadString("Writing", "Completion", ""), QStringLiteral("0"));

  // A second form built on the same folder starts from the stored choices.
  newForm();
  QVERIFY(m_form->writing().mmiWriteHtml5->isChecked());
  QCOMPARE(m_form->writing().pageLanguage(), QStringLiteral("nl"));
  QVERIFY(m_form->writing().mmiEndTags->isChecked());
  QVERIFY(!m_form->writing().mmiCompletion->isChecked());
}

QTEST_MAIN(Html5OutputTest)
#include "html5_output_test.moc"
