// File > New: the dialog's defaults and checks, where the new document goes, and the
// skeleton it gets.
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "editor/dialogs/DialogParts.h"
#include "editor/workspace/cdlgNew.h"
#include "editor/window/corvane.h"
#include "platform/FileSystemControls.h"
#include "platform/RadioGroup.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

namespace {

// Bytes of a new HTML page given the dialog's default answers, with CRLF line ends and the five
// default colour names in the BODY tag; the three empty lines inside BODY leave room for the
// caret.
const QByteArray kDefaultSkeleton =
    "<HTML>\r\n\r\n<HEAD>\r\n<TITLE></TITLE>\r\n</HEAD>\r\n\r\n"
    "<BODY bgcolor=\"white\" text=\"black\" link=\"blue\" vlink=\"purple\" alink=\"red\">\r\n"
    "\r\n\r\n\r\n</BODY>\r\n</HTML>\r\n";
// What follows the caret after a skeleton: the rest of its middle empty line and below.
const QByteArray kBehindCaret = "\r\n\r\n</BODY>\r\n</HTML>\r\n";

// Finds a dialog control by object name and logs the name when it is absent, so a renamed control
// shows up in the test output.
template <typename T>
T* child(QDialog& d, const char* name) {
  T* w = d.findChild<T*>(QLatin1String(name));
  if (!w) qWarning("no control %s", name);
  return w;
}

// A dialog step that sets the name and folder texts and presses OK.
DialogQueue::Step answer(const QString& directory, const QString& fileName, int fileType = 0) {
  // Captured by value because DialogQueue runs the step later, once the dialog opens, after this
  // function has returned.
  return [=](QDialog& d) {
    child<QLineEdit>(d, "edtDirectory")->setText(directory);
    child<QLineEdit>(d, "edtFileName")->setText(fileName);
    // Index 0 is "HTML File" and 1 is "BlankDocument", as dialogDefaults checks.
    child<RadioGroup>(d, "rgFileType")->setItemIndex(fileType);
    QTest::mouseClick(child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
    // The step reports what the OK click left, so a dialog that refuses the answers does not count
    // as accepted.
    return d.result();
  };
}

}  // namespace

// Qt Test calls init before each test and cleanup after it, so every test gets a fresh folder,
// FakeUi and window.
class NewPageTest : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void dialogDefaults();
  void defaultAnswersGiveUntitledPage();
  void pathJoinsDirectoryAndName_data();
  void pathJoinsDirectoryAndName();
  void blankDocument();
  void emptyFileNameKeepsDialogOpen();
  void existingFileIsRefused();
  void tenthDocumentIsRefused();
  void cancelChangesNothing();
  void colourSquaresUseSharedChooser();
  void backgroundImageRelativeToShownDirectory();

private:
  QTemporaryDir* m_dir = nullptr;
  FakeUi* m_ui = nullptr;
  TForm1* m_form = nullptr;
};

// FakeUi is built before the window so the window's start-up messages land in it; reset then
// clears them.
void NewPageTest::init() {
  m_dir = new QTemporaryDir;
  m_ui = new FakeUi;
  m_form = new TForm1(m_dir->path());
  // The dialog's default folder comes from this list, so dialogDefaults expects this path with a
  // trailing separator.
  m_form->DirectoryListBox1->setDirectory(m_dir->path());
  m_form->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_form));
  m_ui->reset();  // the window's start-up messages (list files) are not ours
}

// Pages are first marked unmodified so deleting the window meets no unsaved pages; the window is
// deleted before the FakeUi and the folder it was built on.
void NewPageTest::cleanup() {
  for (TPlusMemo* memo : m_form->Memo) memo->setModifiedFlag(false);
  delete m_form;
  delete m_ui;
  delete m_dir;
}

void NewPageTest::dialogDefaults() {
  DialogQueue dialogs;
  dialogs.then([&](QDialog& d) {
    auto& dlg = static_cast<TdlgNew&>(d);
    // QCOMPARE returns from its enclosing function on failure, and the step must return an int, so
    // the checks run inside a void lambda.
    [&] {
      QCOMPARE(d.windowTitle(), QStringLiteral("New File"));
      QCOMPARE(dlg.rgFileType->itemIndex(), 0);
      QCOMPARE(dlg.rgFileType->itemText(0), QStringLiteral("HTML File"));
      QCOMPARE(dlg.rgFileType->itemText(1), QStringLiteral("BlankDocument"));
      QCOMPARE(dlg.edtFileName->text(), QStringLiteral("Untitled"));
      QCOMPARE(dlg.edtDirectory->text(), withTrailingSeparator(m_dir->path()));
      QCOMPARE(dlg.edtFileName->toolTip(), QStringLiteral("File Name (REQUIRED)"));
      QCOMPARE(dlg.edtDirectory->toolTip(), QStringLiteral("Diretory your file will be saved in."));
      QCOMPARE(dlg.edtBGColor->toolTip(), QStringLiteral("Click to change."));
      QCOMPARE(dlg.edtTitle->text(), QString());
      const PageAnswers a = dlg.answers();
      QCOMPARE(QStringList({a.backgroundColor, a.textColor, a.linkColor, a.visitedLinkColor, a.activeLinkColor}),
               QStringList({"white", "black", "blue", "purple", "red"}));
    }();
    // Rejecting leaves the window without a new page.
    return int(QDialog::Rejected);
  });
  m_form->mmiNew->trigger();
  // seen holds the object names of the dialogs opened, in order.
  QCOMPARE(dialogs.seen, QStringList{"dlgNew"});
  QCOMPARE(dialogs.unexpected, 0);
}

void NewPageTest::defaultAnswersGiveUntitledPage() {
  DialogQueue dialogs;
  // An empty folder text gives the bare name "Untitled" as the page's path.
  dialogs.then(answer(QString(), QStringLiteral("Untitled")));
  QTest::mouseClick(m_form->sbNew, Qt::LeftButton);
  QCOMPARE(m_form->ActiveEdit->text(), QStringLiteral("Untitled"));
  QCOMPARE(m_form->pgcEdit->tabText(m_form->activeSlotIndex()), QStringLiteral("Untitled"));
  TPlusMemo* memo = m_form->ActiveMemo;
  QCOMPARE(memo->bytes(), kDefaultSkeleton);
  // The caret sits 22 bytes before the end, at the start of the middle empty line in the body.
  QCOMPARE(memo->selStart(), int(kDefaultSkeleton.size() - kBehindCaret.size()));
  QCOMPARE(memo->selLength(), 0);
  QVERIFY(memo->modifiedFlag());
  QVERIFY(m_form->sbSave->isEnabled());
  QVERIFY(m_ui->shown.isEmpty());
  // Save asks for a name, since the page has none yet.
  m_form->sbSave->click();
  QCOMPARE(m_ui->texts("save").size(), 1);
}

void NewPageTest::pathJoinsDirectoryAndName_data() {
  QTest::addColumn<bool>("finalSeparator");
  QTest::newRow("directory with its separator") << true;
  QTest::newRow("directory without one runs into the name") << false;
}

// The path is the folder text with the name appended, and no separator is added: without one,
// "/tmp/abc" and "index.html" give "/tmp/abcindex.html".
void NewPageTest::pathJoinsDirectoryAndName() {
  QFETCH(bool, finalSeparator);
  const QString folder = m_dir->path() + (finalSeparator ? "/" : "");
  const QString path = folder + "index.html";
  DialogQueue dialogs;
  dialogs.then(answer(folder, QStringLiteral("index.html")));
  m_form->mmiNew->trigger();
  QCOMPARE(m_form->ActiveEdit->text(), path);
  QCOMPARE(m_form->pgcEdit->tabText(m_form->activeSlotIndex()), fileNamePart(path));
  // The new page exists only in memory until Save writes the skeleton to that path.
  QVERIFY(!QFileInfo::exists(path));  // nothing is written until Save
  m_form->sbSave->click();
  QVERIFY(m_ui->texts("save").isEmpty());
  QCOMPARE(readFileBytes(path), kDefaultSkeleton);
}

// A blank document starts with no text and counts as modified, yet Save stays disabled.
void NewPageTest::blankDocument() {
  DialogQueue dialogs;
  dialogs.then(answer(m_dir->path() + "/", QStringLiteral("notes.txt"), 1));
  m_form->mmiNew->trigger();
  QCOMPARE(m_form->ActiveEdit->text(), m_dir->path() + "/notes.txt");
  QCOMPARE(m_form->ActiveMemo->textLength(), 0);
  QVERIFY(m_form->ActiveMemo->modifiedFlag());
  QVERIFY(!m_form->sbSave->isEnabled());
}

// An empty name must keep the dialog open with its other fields intact, raise one error with a
// beep, and then be cancelled by the step.
void NewPageTest::emptyFileNameKeepsDialogOpen() {
  DialogQueue dialogs;
  bool stayedOpen = false;
  dialogs.then([&](QDialog& d) {
    child<QLineEdit>(d, "edtTitle")->setText("kept");
    child<QLineEdit>(d, "edtFileName")->clear();
    QTest::mouseClick(child<QPushButton>(d, "OKBtn"), Qt::LeftButton);
    stayedOpen = d.result() != QDialog::Accepted && child<QLineEdit>(d, "edtTitle")->text() == "kept";
    return int(QDialog::Rejected);
  });
  m_form->mmiNew->trigger();
  QVERIFY(stayedOpen);
  QCOMPARE(m_ui->texts("error"), QStringList{"You must input a filename."});
  QCOMPARE(m_ui->beeps, 1);
  QVERIFY(m_form->ActiveEdit->text().isEmpty());
}

// An existing target file is refused with a message and a beep, and no tab is added beyond the
// starting one.
void NewPageTest::existingFileIsRefused() {
  const QString path = m_dir->path() + "/old.html";
  QVERIFY(writeFileBytes(path, "old"));
  DialogQueue dialogs;
  dialogs.then(answer(m_dir->path() + "/", QStringLiteral("old.html")));
  m_form->mmiNew->trigger();
  QCOMPARE(m_ui->texts("message"), QStringList{"File Already Exists!"});
  QCOMPARE(m_ui->beeps, 1);
  QVERIFY(m_form->ActiveEdit->text().isEmpty());
  QCOMPARE(m_form->ActiveMemo->textLength(), 0);
  QCOMPARE(m_form->NumberTabsVisible(), 1);
}

// Every slot is filled with p0.html and onward; expecting p8.html as the last ties this test to
// SlotCount being nine.
void NewPageTest::tenthDocumentIsRefused() {
  DialogQueue dialogs;
  for (int i = 0; i < TForm1::SlotCount; ++i) dialogs.then(answer(m_dir->path() + "/", QString("p%1.html").arg(i)));
  for (int i = 0; i < TForm1::SlotCount; ++i) m_form->mmiNew->trigger();
  QCOMPARE(m_form->NumberTabsVisible(), TForm1::SlotCount);
  QVERIFY(m_ui->shown.isEmpty());
  const QByteArray lastText = m_form->ActiveMemo->bytes();
  dialogs.then(answer(m_dir->path() + "/", QStringLiteral("ten.html")));
  m_form->mmiNew->trigger();
  QCOMPARE(m_ui->texts("message"), QStringList{"Sorry, Only 9 files open at a time."});
  QCOMPARE(m_form->ActiveEdit->text(), m_dir->path() + "/p8.html");
  // The refused tenth request must leave the active page's text and path untouched.
  QCOMPARE(m_form->ActiveMemo->bytes(), lastText);
  QCOMPARE(dialogs.unexpected, 0);
}

// Cancel must leave the starting slot empty and unmodified.
void NewPageTest::cancelChangesNothing() {
  DialogQueue dialogs;
  dialogs.then([](QDialog& d) {
    QTest::mouseClick(child<QPushButton>(d, "CancelBtn"), Qt::LeftButton);
    return d.result();
  });
  m_form->mmiNew->trigger();
  QVERIFY(m_form->ActiveEdit->text().isEmpty());
  QCOMPARE(m_form->ActiveMemo->textLength(), 0);
  QVERIFY(!m_form->ActiveMemo->modifiedFlag());
}

void NewPageTest::colourSquaresUseSharedChooser() {
  // The shared chooser is given a colour no square has, so the first initial colour shows where it
  // came from.
  m_form->ColorDialog1.color = rgbToTColor(1, 2, 3);
  m_ui->colors.enqueue(QColor(0, 128, 0));   // background: green
  // A nullopt answer acts as a cancelled pick, so the text square keeps black.
  m_ui->colors.enqueue(std::nullopt);        // text: cancelled, stays black
  m_ui->colors.enqueue(QColor(0x40, 0x80, 0xFF));  // active link
  QColor firstInitial, secondInitial;
  DialogQueue dialogs;
  dialogs.then([&](QDialog& d) {
    QTest::mouseClick(child<ColorBox>(d, "edtBGColor"), Qt::LeftButton);
    firstInitial = m_ui->lastColorInitial;
    QTest::mouseClick(child<ColorBox>(d, "edtTextColor"), Qt::LeftButton);
    secondInitial = m_ui->lastColorInitial;
    QTest::mouseClick(child<ColorBox>(d, "edtALinkColor"), Qt::LeftButton);
    child<QLineEdit>(d, "edtDirectory")->setText(m_dir->path() + "/");
    child<QLineEdit>(d, "edtFileName")->setText("c.html");
    // Returning Accepted here skips the OK click and takes the answers as they stand.
    return int(QDialog::Accepted);
  });
  m_form->mmiNew->trigger();
  // The chooser opens on the colour last chosen in it, not on the square's colour.
  QCOMPARE(firstInitial, QColor(1, 2, 3));
  QCOMPARE(secondInitial, QColor(0, 128, 0));
  // Named colours are written by name, and others as hex: 0x40,0x80,0xFF becomes "#4080FF".
  QVERIFY(m_form->ActiveMemo->bytes().contains(
      "<BODY bgcolor=\"green\" text=\"black\" link=\"blue\" vlink=\"purple\" alink=\"#4080FF\">\r\n"));
  // The shared chooser keeps the last colour picked.
  QCOMPARE(m_form->ColorDialog1.color, rgbToTColor(0x40, 0x80, 0xFF));
}

// The image path is made relative to the folder text shown when it is picked: with "site/" shown,
// ".../site/img/bg.gif" becomes "img/bg.gif", and choosing another folder later leaves that text
// unchanged.
void NewPageTest::backgroundImageRelativeToShownDirectory() {
  const QString site = m_dir->path() + "/site/";
  const QString image = m_dir->path() + "/site/img/bg.gif";
  const QString other = m_dir->path() + "/other";
  m_ui->openChoices.enqueue(FileChoice{image, 1});
  m_ui->directories.enqueue(other);
  QString imageText, imageTextAfterFolder, directoryText;
  DialogQueue dialogs;
  dialogs.then([&](QDialog& d) {
    child<QLineEdit>(d, "edtDirectory")->setText(site);
    QTest::mouseClick(child<QToolButton>(d, "rxfeBGImage"), Qt::LeftButton);
    imageText = child<QLineEdit>(d, "edtBGImage")->text();
    QTest::mouseClick(child<QToolButton>(d, "rxdeDirectory"), Qt::LeftButton);
    imageTextAfterFolder = child<QLineEdit>(d, "edtBGImage")->text();
    directoryText = child<QLineEdit>(d, "edtDirectory")->text();
    child<QLineEdit>(d, "edtFileName")->setText("bg.html");
    return int(QDialog::Accepted);
  });
  m_form->mmiNew->trigger();
  // The image picker opens in the temporary folder, not in the typed "site/" folder.
  QCOMPARE(m_ui->lastOpenSpec.initialDir, m_dir->path());
  // FakeUi records the folder prompt as its caption and starting folder joined by "|".
  QCOMPARE(m_ui->texts("dir"), QStringList{"Select Directory|" + m_dir->path()});
  QCOMPARE(imageText, QStringLiteral("img/bg.gif"));
  QCOMPARE(imageTextAfterFolder, QStringLiteral("img/bg.gif"));
  QCOMPARE(directoryText, other + "/");
  QCOMPARE(m_form->ActiveEdit->text(), other + "/bg.html");
  QVERIFY(m_form->ActiveMemo->bytes().contains(" alink=\"red\" background=\"img/bg.gif\">\r\n"));
}

QTEST_MAIN(NewPageTest)
#include "newpage_test.moc"
