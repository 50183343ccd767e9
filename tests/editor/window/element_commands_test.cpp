// The rule, colour, image, link, e-mail, font, Advanced page and Style Sheets page commands
// driven through the real main window and its dialogs.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QImage>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "editor/core/Crescendo.h"
#include "editor/dialogs/DialogParts.h"
#include "editor/window/Areas.h"
#include "editor/window/corvane.h"
#include "platform/AppError.h"
#include "platform/FileSystemControls.h"
#include "platform/RadioGroup.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

namespace {

// Finds a descendant of type T by object name at any depth below parent. With no match it logs a
// warning naming the control and returns null, so a renamed control shows up by name in the test
// log.
template <typename T>
T* child(QObject& parent, const char* name) {
  T* w = parent.findChild<T*>(QLatin1String(name));
  if (!w) qWarning("no control %s", name);
  return w;
}

// Clicks the dialog's OK button with a real mouse click and returns the dialog's result code
// afterwards. The DialogQueue handlers below hand this back as their own return value.
int pressOk(QDialog& d) {
  QTest::mouseClick(child<QPushButton>(d, "btnOK"), Qt::LeftButton);
  return d.result();
}

// Same as pressOk, but for the Cancel button.
int pressCancel(QDialog& d) {
  QTest::mouseClick(child<QPushButton>(d, "btnCancel"), Qt::LeftButton);
  return d.result();
}

void setText(QDialog& d, const char* name, const QString& text) { child<QLineEdit>(d, name)->setText(text); }

// Writes the combo's edit text instead of choosing an index, so a value is given by its text, such
// as "Center" or "left;clear:left".
void setCombo(QDialog& d, const char* name, const QString& text) { child<QComboBox>(d, name)->setEditText(text); }

// A GIF of the given size with no colour table: header, screen descriptor, image descriptor.
QByteArray gifBytes(quint16 width, quint16 height) {
  QByteArray b("GIF89a");
  b += QByteArray("\x01\x00\x01\x00\x00\x00\x00", 7);  // screen 1 x 1, no global table
  b += ',';
  b += QByteArray(4, '\0');
  // Width and height are stored low byte first, as GIF's 16-bit fields are. For example, a width
  // of 88 gives 0x58 then 0x00, and 300 would give 0x2C then 0x01.
  b += char(width & 0xFF);
  b += char(width >> 8);
  b += char(height & 0xFF);
  b += char(height >> 8);
  b += QByteArray("\x00\x02\x02\x4C\x01\x00\x3B", 7);
  return b;
}

// The element commands by the name of their button; those of the Standard and Fonts pages
// are called directly, as their buttons belong to the quick tag pages.
using Handler = void (*)(TForm1&);
// Pairs a button's object name with a function that runs the same command without the button.
struct Command {
  const char* name;
  Handler handler;
};
// cancelLeavesDocumentUnchanged_data pairs entry i of this table with entry i of its dialog list.
// Adding, removing or reordering a command here needs the same change there.
const Command kCommands[] = {
    {"sbHR", [](TForm1& f) { f.elementDialogs().sbHRClick(); }},
    {"sbImage", [](TForm1& f) { f.elementDialogs().sbImageClick(); }},
    {"sbLink", [](TForm1& f) { f.elementDialogs().sbLinkClick(); }},
    {"sbEMail", [](TForm1& f) { f.elementDialogs().sbEMailClick(); }},
    {"sbFontSelect", [](TForm1& f) { f.elementDialogs().sbFontSelectClick(); }},
    {"sbBGSound", [](TForm1& f) { f.advanced().sbBGSoundClick(); }},
    {"sbMarquee", [](TForm1& f) { f.advanced().sbMarqueeClick(); }},
    {"sbForm", [](TForm1& f) { f.advanced().sbFormClick(); }},
    {"CSS", [](TForm1& f) { f.styleSheets().CSSClick(); }},
    {"sbStyTypeClass", [](TForm1& f) { f.styleSheets().sbStyTypeClassClick(); }},
    {"sbStyleDiv", [](TForm1& f) { f.styleSheets().sbStyleDivClick(); }},
    {"sbStyleSpan", [](TForm1& f) { f.styleSheets().sbStyleSpanClick(); }},
    {"sbStyleParagraph", [](TForm1& f) { f.styleSheets().sbStyleParagraphClick(); }},
    {"sbStyImage", [](TForm1& f) { f.styleSheets().sbStyImageClick(); }},
};

}  // namespace

// init builds a fresh temporary folder, fake UI and main window for every test function, and
// cleanup destroys them. No document, selection or dialog state carries from one test to the next.
class ElementCommandsTest : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void cancelLeavesDocumentUnchanged_data();
  void cancelLeavesDocumentUnchanged();
  void colourSelectorInsertsBareColour();
  void horizontalRuleFromDialog();
  void linkAndEMail_data();
  void linkAndEMail();
  void fontDialog();
  void imageSizeFromPickedFile_data();
  void imageSizeFromPickedFile();
  void unreadablePictureInsertsNothing_data();
  void unreadablePictureInsertsNothing();
  void pagesInOrder();
  void backgroundSoundPathIsRelative();
  void marquee_data();
  void marquee();
  void formFromDialog();
  void scriptBlockReplacesSelection();
  void selectionMenuGoesBeforeSelection_data();
  void selectionMenuGoesBeforeSelection();
  void fixedFormTexts_data();
  void fixedFormTexts();
  void styleSheetLinkIsRelative_data();
  void styleSheetLinkIsRelative();
  void classElements_data();
  void classElements();
  void typeRuleFromDialog();
  void linkRulesGoBeforeSelection();
  void imageRuleFromDialog();

private:
  // selLength may be negative, as in the find tests, for a selection whose caret is at its start.
  void setDocument(const QByteArray& text, int selStart = 0, int selLength = 0);
  QByteArray document() const { return m_form->ActiveMemo->bytes(); }
  void click(const char* name);
  // Turns a relative name into an absolute path inside this test's temporary folder. Pictures,
  // pages and sounds are all created there.
  QString path(const QString& relative) const { return m_dir->filePath(relative); }

  // Owned raw pointers. They are created in init and deleted in cleanup.
  QTemporaryDir* m_dir = nullptr;
  FakeUi* m_ui = nullptr;
  TForm1* m_form = nullptr;
};

// The folder is created first because the window is constructed with its path, which the comment
// below calls the program folder.
void ElementCommandsTest::init() {
  m_dir = new QTemporaryDir;
  m_ui = new FakeUi;
  m_form = new TForm1(m_dir->path());
  // The file pane points at the temporary folder. The untitled-page style sheet row depends on
  // this, as its link is made relative to this folder.
  m_form->DirectoryListBox1->setDirectory(m_dir->path());
  // The temporary program folder has no list files: what start-up reported is not ours.
  m_ui->shown.clear();
}

// Every memo is marked unmodified before the window is deleted. Objects then go in reverse order
// of creation, with the folder last since the window was built on its path.
void ElementCommandsTest::cleanup() {
  for (TPlusMemo* memo : m_form->Memo) memo->setModifiedFlag(false);
  delete m_form;
  delete m_ui;
  delete m_dir;
}

// The modified flag is cleared after the text and selection are set. Each test thus starts from an
// unmodified page, which cancelLeavesDocumentUnchanged checks for afterwards.
void ElementCommandsTest::setDocument(const QByteArray& text, int selStart, int selLength) {
  m_form->ActiveMemo->setBytes(text);
  m_form->ActiveMemo->setSelStart(selStart);
  m_form->ActiveMemo->setSelLength(selLength);
  m_form->ActiveMemo->setModifiedFlag(false);
}

// A name from kCommands is clicked if the window has a button of that name; otherwise its handler
// is called directly. Any other name must be a button of the window, or the check below fails with
// the name as its message.
void ElementCommandsTest::click(const char* name) {
  for (const Command& c : kCommands) {
    if (qstrcmp(c.name, name) != 0) continue;
    if (auto* button = m_form->findChild<QAbstractButton*>(QLatin1String(name))) {
      button->click();
    } else {
      c.handler(*m_form);
    }
    return;
  }
  QAbstractButton* button = m_form->findChild<QAbstractButton*>(QLatin1String(name));
  QVERIFY2(button, name);
  button->click();
}

// One row per command, named after its button, with the class name of the dialog that command is
// expected to open. The three class-name style commands share TdlgClassName.
void ElementCommandsTest::cancelLeavesDocumentUnchanged_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("dialog");
  const char* const dialogs[] = {"TDlgHR",        "TDlgImagePick", "TDlgLink",      "TDlgEMail",   "TDlgFont",
                                 "TdlgAudio",     "TDlgMarquee",   "TdlgForm",      "TDlgCSS",     "TdlgStyType",
                                 "TdlgClassName", "TdlgClassName", "TdlgClassName", "TdlgStyImage"};
  // The loop runs over kCommands, so the dialog list must hold at least as many names.
  for (int i = 0; i < int(std::size(kCommands)); ++i)
    QTest::newRow(kCommands[i].name) << QString(kCommands[i].name) << QString(dialogs[i]);
}

// The selection is "def" at 4 with length 3. The handler fills every editable line edit with "x"
// and then cancels. Text, selection and modified flag must all come through unchanged, with no
// error shown.
void ElementCommandsTest::cancelLeavesDocumentUnchanged() {
  QFETCH(QString, command);
  QFETCH(QString, dialog);
  setDocument("abc def", 4, 3);
  DialogQueue dialogs;
  dialogs.then([&](QDialog& d) {
    // Values that would write something, then Cancel.
    for (QLineEdit* edit : d.findChildren<QLineEdit*>())
      if (!edit->isReadOnly()) edit->setText("x");
    return pressCancel(d);
  });
  click(command.toLatin1().constData());
  // seen lists the dialogs that opened. Comparing it with a one-name list checks that exactly the
  // expected dialog appeared, and only once.
  QCOMPARE(dialogs.seen, QStringList{dialog});
  QCOMPARE(document(), QByteArray("abc def"));
  QCOMPARE(m_form->ActiveMemo->selectedBytes(), QByteArray("def"));
  QCOMPARE(m_form->ActiveMemo->modifiedFlag(), false);
  QVERIFY(m_ui->texts("error").isEmpty());
}

void ElementCommandsTest::colourSelectorInsertsBareColour() {
  setDocument("");
  // The fake chooser answers from this queue. The second call below finds it empty, and that call
  // is the cancelled one.
  m_ui->colors.enqueue(QColor(0x40, 0x80, 0xFF));
  m_form->elementDialogs().sbColorClick();
  // The channels 0x40, 0x80 and 0xFF become "#4080FF", inserted bare at the caret with no tag
  // around it.
  QCOMPARE(document(), QByteArray("#4080FF"));
  // Cancelled: nothing; the chooser opens on the colour last picked.
  m_form->elementDialogs().sbColorClick();
  QCOMPARE(m_ui->lastColorInitial, QColor(0x40, 0x80, 0xFF));
  QCOMPARE(document(), QByteArray("#4080FF"));
  m_ui->colors.enqueue(QColor(Qt::red));
  m_form->elementDialogs().sbColorClick();
  // Pure red is written as "red" rather than in hex. It lands after the earlier colour because the
  // caret stands behind the text inserted before.
  QCOMPARE(document(), QByteArray("#4080FFred"));
}

void ElementCommandsTest::horizontalRuleFromDialog() {
  setDocument("");
  DialogQueue dialogs;
  dialogs.then([](QDialog& d) {
    setCombo(d, "CBAlign", "Center");
    setText(d, "EditSize", "2");
    setText(d, "EditWidth", "300");
    child<QCheckBox>(d, "CheckBox1")->setChecked(true);
    return pressOk(d);
  });
  click("sbHR");
  // "Center" becomes lower case "center", and the attributes come out in the order align, size,
  // width, then noshade for the ticked box.
  QCOMPARE(document(), QByteArray("<HR align=center size=2 width=300 noshade>"));
}

void ElementCommandsTest::linkAndEMail_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("address");  // "" keeps the dialog's initial text
  QTest::addColumn<QString>("description");
  QTest::addColumn<QString>("target");
  QTest::addColumn<int>("selLength");
  QTest::addColumn<QByteArray>("expected");
  QTest::addColumn<int>("expectedStart");
  // The document is "ab word cd" with the caret or the selection at 3.
  QTest::newRow("link, initial URL, nothing selected")
      << "sbLink"
      << ""
      << ""
      << "" << 0 << QByteArray("ab <A href=\"http://www.\"></A>word cd") << 25;
  // Worked start: 3 for "ab " plus 31 for the opening tag with its target, plus 4 for "see ",
  // gives 38. That is where the kept selection "word" begins.
  QTest::newRow("link around a selection with description")
      << "sbLink"
      << "a.html"
      << "see "
      << "_top" << 4 << QByteArray("ab <A href=\"a.html\" target=\"_top\">see word</A> cd") << 38;
  QTest::newRow("link, description, nothing selected")
      << "sbLink"
      << "a.html"
      << "Home"
      << "" << 0 << QByteArray("ab <A href=\"a.html\">Home</A>word cd") << 24;
  // Here the opening tag is 32 bytes, because "mailto:" is put before the address: 3 plus 32 plus
  // 5 for "mail " gives 40.
  QTest::newRow("e-mail around a selection")
      << "sbEMail"
      << "me@example.org"
      << "mail "
      << "" << 4 << QByteArray("ab <A href=\"mailto:me@example.org\">mail word</A> cd") << 40;
  QTest::newRow("e-mail, nothing selected, no description")
      << "sbEMail"
      << "me@example.org"
      << ""
      << "" << 0 << QByteArray("ab <A href=\"mailto:me@example.org\"></A>word cd") << 35;
}

void ElementCommandsTest::linkAndEMail() {
  QFETCH(QString, command);
  QFETCH(QString, address);
  QFETCH(QString, description);
  QFETCH(QString, target);
  QFETCH(int, selLength);
  QFETCH(QByteArray, expected);
  QFETCH(int, expectedStart);
  setDocument("ab word cd", 3, selLength);
  DialogQueue dialogs;
  dialogs.then([&](QDialog& d) {
    if (command == "sbLink") {
      if (!address.isEmpty()) setText(d, "EditURL", address);
      setText(d, "EditDesc", description);
      setText(d, "EditTarget", target);
    } else {
      setText(d, "EditEMail", address);
      setText(d, "EditDescription", description);
    }
    return pressOk(d);
  });
  click(command.toLatin1().constData());
  QCOMPARE(document(), expected);
  // The old selection stays selected behind the description; with none, the caret stands before "</A>".
  QCOMPARE(m_form->ActiveMemo->selStart(), expectedStart);
  // The selection length must equal the row's original length: 4 when "word" stays selected, 0 for
  // a bare caret.
  QCOMPARE(m_form->ActiveMemo->selLength(), selLength);
}

void ElementCommandsTest::fontDialog() {
  setDocument("text", 0, 4);
  DialogQueue dialogs;
  // Ticked "Color" with the colour box never clicked writes its starting black.
  dialogs.then([](QDialog& d) {
    child<QCheckBox>(d, "CheckBoxColor")->setChecked(true);
    return pressOk(d);
  });
  click("sbFontSelect");
  QCOMPARE(document(), QByteArray("<FONT color=\"black\">text</FONT>"));

  // Picked names append to the list; a picked colour does not tick "Color" by itself.
  setDocument("text", 0, 4);
  // This queued red answers the colour box click in the handler below.
  m_ui->colors.enqueue(QColor(Qt::red));
  dialogs.then([](QDialog& d) {
    auto* fonts = child<QFontComboBox>(d, "cbFontSelect");
    // Emitting textActivated stands in for picking an entry from each list without opening its
    // popup. Each pick is appended after ", ", so picking "serif" twice lists it twice.
    emit fonts->textActivated("Arial");
    emit child<QComboBox>(d, "cbGenericFont")->textActivated("serif");
    emit child<QComboBox>(d, "cbGenericFont")->textActivated("serif");
    QTest::mouseClick(child<ColorBox>(d, "EditColor"), Qt::LeftButton);
    // The checks sit in a lambda because QCOMPARE and QVERIFY expand to a bare return. That cannot
    // be used in a handler that returns the dialog result.
    [&] {
      QCOMPARE(child<QLineEdit>(d, "edtFont")->text(), QString("Arial, serif, serif"));
      // The box holds the picked colour as the value rgbToTColor gives for 255, 0, 0.
      QCOMPARE(child<ColorBox>(d, "EditColor")->color(), rgbToTColor(255, 0, 0));
      QVERIFY(!child<QCheckBox>(d, "CheckBoxColor")->isChecked());
    }();
    setText(d, "EditFontSize", "3");
    return pressOk(d);
  });
  click("sbFontSelect");
  // The picked red does not appear because "Color" stayed unticked. Face is quoted and size is
  // not.
  QCOMPARE(document(), QByteArray("<FONT face=\"Arial, serif, serif\" size=3>text</FONT>"));
}

// Rows with empty contents get a 7 x 5 picture written by Qt, so their expected size is 7 x 5. The
// GIF rows carry their size in the header built by gifBytes.
void ElementCommandsTest::imageSizeFromPickedFile_data() {
  QTest::addColumn<QString>("documentPath");  // "" for an untitled page
  QTest::addColumn<QString>("file");
  QTest::addColumn<QByteArray>("contents");  // "" to let Qt write a 7 x 5 picture
  QTest::addColumn<bool>("background");
  QTest::addColumn<QByteArray>("expected");
  QTest::newRow("jpg beside an untitled page")
      << ""
      << "img/pic.jpg" << QByteArray() << false << QByteArray("<IMG src=\"img/pic.jpg\" width=7 height=5 border=0>");
  QTest::newRow("BMP in capitals") << ""
                                   << "PIC.BMP" << QByteArray() << false
                                   << QByteArray("<IMG src=\"PIC.BMP\" width=7 height=5 border=0>");
  QTest::newRow("png") << ""
                       << "p.png" << QByteArray() << false
                       << QByteArray("<IMG src=\"p.png\" width=7 height=5 border=0>");
  QTest::newRow("gif relative to the page") << "site/index.html"
                                            << "site/img/logo.gif" << gifBytes(88, 31) << false
                                            << QByteArray("<IMG src=\"img/logo.gif\" width=88 height=31 border=0>");
  // A picture outside the page's folder is reached with "..": site/index.html and other/a.gif give
  // "../other/a.gif".
  QTest::newRow("gif in another folder") << "site/index.html"
                                         << "other/a.gif" << gifBytes(2, 3) << false
                                         << QByteArray("<IMG src=\"../other/a.gif\" width=2 height=3 border=0>");
  QTest::newRow("jpeg gets no size") << ""
                                     << "p.jpeg" << QByteArray() << false
                                     << QByteArray("<IMG src=\"p.jpeg\" width= height= border=0>");
  QTest::newRow("png without signature gives 0 x 0") << ""
                                                     << "fake.png" << QByteArray("GIF89a not a png at all") << false
                                                     << QByteArray("<IMG src=\"fake.png\" width=0 height=0 border=0>");
  // With the background box ticked, only a background attribute is written, not an IMG tag.
  QTest::newRow("background") << ""
                              << "bg.gif" << gifBytes(4, 4) << true << QByteArray(" background=\"bg.gif\"");
}

void ElementCommandsTest::imageSizeFromPickedFile() {
  QFETCH(QString, documentPath);
  QFETCH(QString, file);
  QFETCH(QByteArray, contents);
  QFETCH(bool, background);
  QFETCH(QByteArray, expected);
  // Creates the picture's parent folder, which rows such as "img/pic.jpg" and "site/img/logo.gif"
  // need before anything can be saved there.
  QVERIFY(QDir(m_dir->path()).mkpath(QFileInfo(path(file)).path()));
  if (contents.isEmpty()) {
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::green);
    // The ".jpeg" suffix is saved under the format name "jpg". Other suffixes are lower-cased, so
    // "PIC.BMP" is written as "bmp".
    const QByteArray format = file.endsWith("jpeg") ? "jpg" : QFileInfo(file).suffix().toLower().toLatin1();
    QVERIFY(picture.save(path(file), format.constData()));
  } else {
    QVERIFY(writeFileBytes(path(file), contents));
  }
  // Giving the page a file name makes src relative to that page's folder. Untitled rows leave the
  // name empty.
  if (!documentPath.isEmpty()) m_form->ActiveEdit->setText(path(documentPath));
  setDocument("");
  // This queued choice answers the open-file dialog that the FilenameEdit1 button raises inside
  // the image dialog.
  m_ui->openChoices.enqueue(FileChoice{path(file), 1});
  DialogQueue dialogs;
  dialogs.then([&](QDialog& d) {
    QTest::mouseClick(child<QToolButton>(d, "FilenameEdit1"), Qt::LeftButton);
    child<QCheckBox>(d, "cbBackground")->setChecked(background);
    return pressOk(d);
  });
  click("sbImage");
  // Any error texts are joined into the failure message, so a failed row shows what went wrong.
  QVERIFY2(m_ui->texts("error").isEmpty(), qPrintable(m_ui->texts("error").join("; ")));
  QCOMPARE(document(), expected);
}

void ElementCommandsTest::unreadablePictureInsertsNothing_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QByteArray>("contents");
  QTest::addColumn<bool>("removeBeforeOk");
  QTest::addColumn<QString>("error");  // the start of the error text
  // Rows with an empty start check only that exactly one error naming the file was shown.
  QTest::newRow("jpg that does not decode") << "bad.jpg" << QByteArray("not a picture") << false << "";
  QTest::newRow("bmp that does not decode") << "bad.bmp" << QByteArray("BM??") << false << "";
  QTest::newRow("png that cannot be opened") << "gone.png" << QByteArray("x") << true << "Cannot open file";
  QTest::newRow("jpg that cannot be opened") << "gone.jpg" << QByteArray("x") << true << "Cannot open file";
}

// When removeBeforeOk is set, the file is deleted after it was picked but before OK. The command
// then meets a missing file instead of an undecodable one.
void ElementCommandsTest::unreadablePictureInsertsNothing() {
  QFETCH(QString, file);
  QFETCH(QByteArray, contents);
  QFETCH(bool, removeBeforeOk);
  QFETCH(QString, error);
  QVERIFY(writeFileBytes(path(file), contents));
  setDocument("keep");
  m_ui->openChoices.enqueue(FileChoice{path(file), 1});
  DialogQueue dialogs;
  dialogs.then([&](QDialog& d) {
    QTest::mouseClick(child<QToolButton>(d, "FilenameEdit1"), Qt::LeftButton);
    if (removeBeforeOk) QFile::remove(path(file));
    return pressOk(d);
  });
  // The guard the button runs its command under shows the error.
  QVERIFY(!runGuarded([this] { m_form->elementDialogs().sbImageClick(); }));
  // Nothing is inserted, and the earlier text "keep" is untouched.
  QCOMPARE(document(), QByteArray("keep"));
  const QStringList errors = m_ui->texts("error");
  // Exactly one error is shown. It must begin with the row's expected start and contain the
  // picture's full path.
  QCOMPARE(errors.size(), 1);
  QVERIFY2(errors.first().startsWith(error) && errors.first().contains(path(file)), qPrintable(errors.first()));
}

void ElementCommandsTest::pagesInOrder() {
  // Collects the object names of the layout items that are widgets, in layout order. Items with no
  // widget are skipped.
  auto order = [](QWidget* page) {
    QStringList names;
    for (int i = 0; i < page->layout()->count(); ++i)
      if (QWidget* w = page->layout()->itemAt(i)->widget()) names << w->objectName();
    return names;
  };
  QCOMPARE(order(m_form->tsAdvanced),
           QStringList({"sbBGSound", "rgDandDAudio", "sbMarquee", "sbJavaScript", "sbForm", "sbFormInput", "sbFormMenu",
                        "sbFormMnuItm", "sbFormSubmit", "sbFormReset", "sbFormGButton"}));
  QCOMPARE(order(m_form->tsStyleSheets), QStringList({"CSS", "sbStyle", "sbStyTypeClass", "sbStyleDiv", "sbStyleSpan",
                                                      "sbStyleParagraph", "sbStyleLink", "sbStyImage"}));
  // The radio group on the Advanced page holds 4 items, with index 1 selected at start.
  QCOMPARE(m_form->advanced().rgDandDAudio->itemIndex(), 1);
  QCOMPARE(m_form->advanced().rgDandDAudio->count(), 4);
  QVERIFY(!m_form->advanced().sbMarquee->icon().isNull());
}

void ElementCommandsTest::backgroundSoundPathIsRelative() {
  m_form->ActiveEdit->setText(path("site/index.html"));
  setDocument("");
  m_ui->openChoices.enqueue(FileChoice{path("site/sounds/a.mid"), 1});
  DialogQueue dialogs;
  dialogs.then([](QDialog& d) {
    QTest::mouseClick(child<QToolButton>(d, "BtnAudFnEdit"), Qt::LeftButton);
    // The picked site/sounds/a.mid is shown relative to the page's folder site/, as
    // "sounds/a.mid".
    [&] { QCOMPARE(child<QLineEdit>(d, "EditAudioFn")->text(), QString("sounds/a.mid")); }();
    child<RadioGroup>(d, "RGAudio")->setItemIndex(1);
    return pressOk(d);
  });
  click("sbBGSound");
  // The filter is a series of description|pattern pairs, one pair for audio types and one for all
  // files.
  QCOMPARE(m_ui->lastOpenSpec.filter, QString("Audio files|*.mid;*.au;*.aif;*.wav|All files (*.*)|*.*"));
  QCOMPARE(document(), QByteArray("<BGSOUND src=\"sounds/a.mid\">"));
}

void ElementCommandsTest::marquee_data() {
  QTest::addColumn<bool>("tickBackground");
  QTest::addColumn<QColor>("picked");  // invalid: the box is never clicked
  QTest::addColumn<int>("selLength");
  QTest::addColumn<QByteArray>("expected");
  // The document is "sel" with the caret or the selection at its start.
  QTest::newRow("defaults") << false << QColor() << 0
                            << QByteArray("<MARQUEE behavior=scroll direction=left loop=infinite>Hello</MARQUEE>sel");
  // Ticked with the box never clicked, the background is written as "window".
  QTest::newRow("ticked, never picked") << true << QColor() << 0
                                        << QByteArray(
                                               "<MARQUEE behavior=scroll direction=left bgcolor=window "
                                               "loop=infinite>Hello</MARQUEE>sel");
  QTest::newRow("picked and ticked, around a selection")
      << true << QColor(Qt::red) << 3
      << QByteArray("<MARQUEE behavior=scroll direction=left bgcolor=red loop=infinite>Hellosel</MARQUEE>");
  QTest::newRow("picked, not ticked")
      << false << QColor(Qt::red) << 0
      << QByteArray("<MARQUEE behavior=scroll direction=left loop=infinite>Hello</MARQUEE>sel");
}

void ElementCommandsTest::marquee() {
  QFETCH(bool, tickBackground);
  QFETCH(QColor, picked);
  QFETCH(int, selLength);
  QFETCH(QByteArray, expected);
  setDocument("sel", 0, selLength);
  // A colour is queued only for rows whose handler clicks the box, so no queued colour is left
  // over for later commands.
  if (picked.isValid()) m_ui->colors.enqueue(picked);
  DialogQueue dialogs;
  dialogs.then([&](QDialog& d) {
    setText(d, "EditText", "Hello");
    if (picked.isValid()) {
      QTest::mouseClick(child<ColorBox>(d, "EditBGColor"), Qt::LeftButton);
      // The box shows the colour as its fill; its text stays empty.
      [&] { QCOMPARE(child<ColorBox>(d, "EditBGColor")->text(), QString()); }();
    }
    child<QCheckBox>(d, "CheckBoxBGColor")->setChecked(tickBackground);
    return pressOk(d);
  });
  click("sbMarquee");
  QCOMPARE(document(), expected);
}

void ElementCommandsTest::formFromDialog() {
  setDocument("in", 0, 2);
  DialogQueue dialogs;
  dialogs.then([](QDialog& d) {
    setCombo(d, "cbFormMethod", "post");
    return pressOk(d);
  });
  click("sbForm");
  // The selected "in" ends up between the tags, and the method typed into the combo is quoted.
  QCOMPARE(document(), QByteArray("<FORM method=\"post\">in</FORM>"));
}

void ElementCommandsTest::scriptBlockReplacesSelection() {
  setDocument("a old b", 2, 3);
  click("sbJavaScript");
  // The selected "old" is replaced by the block, whose lines end in CR LF.
  QCOMPARE(document(), QByteArray("a <SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\n\r\n// -->\r\n</SCRIPT> b"));
  // On the empty line between "<!--" and "// -->".
  QCOMPARE(m_form->ActiveMemo->selStart(), int(qstrlen("a <SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\n")));
  QCOMPARE(m_form->ActiveMemo->selLength(), 0);
}

void ElementCommandsTest::selectionMenuGoesBeforeSelection_data() {
  QTest::addColumn<int>("selStart");
  QTest::addColumn<int>("selLength");
  QTest::newRow("forward selection") << 2 << 4;
  // A start of 6 with length -4 covers the same "word" (bytes 2 to 6) as the forward row. Each row
  // expects the SELECT block at 2, the low end.
  QTest::newRow("backward selection") << 6 << -4;
  QTest::newRow("caret only") << 2 << 0;
}

void ElementCommandsTest::selectionMenuGoesBeforeSelection() {
  QFETCH(int, selStart);
  QFETCH(int, selLength);
  setDocument("a word", selStart, selLength);
  click("sbFormMenu");
  const QByteArray firstLines = "<SELECT NAME=\"x\" SIZE=\"1\">\r\n\t<OPTION SELECTED VALUE=\"x\">";
  QCOMPARE(document(), "a " + firstLines + "\r\n\t<OPTION VALUE=\"x\">\r\n</SELECT>word");
  // The caret lands just after the first lines, at 2 plus their size, inside the first OPTION tag,
  // with no selection.
  QCOMPARE(m_form->ActiveMemo->selStart(), 2 + int(firstLines.size()));
  QCOMPARE(m_form->ActiveMemo->selLength(), 0);
}

void ElementCommandsTest::fixedFormTexts_data() {
  QTest::addColumn<QString>("control");  // a button of the page or an item of pmFormInput
  QTest::addColumn<QByteArray>("expected");
  // The document is "sel", all selected.
  QTest::newRow("text") << "pmiFormText" << QByteArray("<INPUT TYPE=\"text\" NAME=\"x\" SIZE=\"40\">sel");
  QTest::newRow("password") << "pmiFormPassword" << QByteArray("<INPUT Type=\"password\" NAME=\"x\" SIZE=\"40\">sel");
  QTest::newRow("text area wraps") << "pmiFormTextArea"
                                   << QByteArray("<TEXTAREA NAME=\"x\" ROWS=\"4\" COLS=\"40\" WRAP>sel</TEXTAREA>");
  QTest::newRow("radio") << "pmiFormRadio" << QByteArray("<INPUT TYPE=\"radio\" NAME=\"x\" VALUE=\"x\">sel");
  QTest::newRow("checkbox") << "pmiFormCheckbox" << QByteArray("<INPUT TYPE=\"checkbox\" NAME=\"x\" VALUE=\"x\">sel");
  QTest::newRow("hidden") << "pmiFormHidden" << QByteArray("<INPUT TYPE=\"hidden\" NAME=\"x\" VALUE=\"x\">sel");
  // The document is "sel", all selected. Each row expects a fixed text with "x" for names and
  // values, inserted before "sel", or around it for TEXTAREA and STYLE.
  QTest::newRow("menu item") << "sbFormMnuItm" << QByteArray("<OPTION VALUE=\"x\">sel");
  QTest::newRow("submit") << "sbFormSubmit"
                          << QByteArray("<INPUT TYPE=\"Submit\" NAME=\"Submit\" VALUE=\"Submit\">sel");
  QTest::newRow("reset") << "sbFormReset" << QByteArray("<INPUT TYPE=\"reset\" NAME=\"Reset\" VALUE=\"Reset\">sel");
  QTest::newRow("generic button") << "sbFormGButton"
                                  << QByteArray(
                                         "<INPUT TYPE=\"button\" NAME=\"submit\" VALUE=\"Go!\" ONCLICK=\"x()\">sel");
  QTest::newRow("style pair") << "sbStyle" << QByteArray("<STYLE type=\"text/css\">sel</STYLE>");
}

void ElementCommandsTest::fixedFormTexts() {
  QFETCH(QString, control);
  QFETCH(QByteArray, expected);
  setDocument("sel", 0, 3);
  // "pmi" names are actions of the pmFormInput menu, found by object name and triggered directly.
  // The other names go through click.
  if (control.startsWith("pmi")) {
    QAction* item = m_form->advanced().pmFormInput->findChild<QAction*>(control);
    QVERIFY(item);
    item->trigger();
  } else {
    click(control.toLatin1().constData());
  }
  QCOMPARE(document(), expected);
  // After the insert, "sel" is still the selection, whether the text went before it or around it.
  QCOMPARE(m_form->ActiveMemo->selectedBytes(), QByteArray("sel"));
}

void ElementCommandsTest::styleSheetLinkIsRelative_data() {
  QTest::addColumn<QString>("documentPath");
  QTest::addColumn<QString>("picked");
  QTest::addColumn<QByteArray>("expected");
  QTest::newRow("sheet in a subfolder of the page")
      << "site/index.html"
      << "site/css/main.css" << QByteArray("<LINK REL=stylesheet TYPE=\"text/css\" HREF=\"css/main.css\">");
  // On an untitled page the picked css/main.css is made relative to the file pane's folder, which
  // init set to the temporary folder.
  QTest::newRow("untitled page, file pane's folder")
      << ""
      << "css/main.css" << QByteArray("<LINK REL=stylesheet TYPE=\"text/css\" HREF=\"css/main.css\">");
}

void ElementCommandsTest::styleSheetLinkIsRelative() {
  QFETCH(QString, documentPath);
  QFETCH(QString, picked);
  QFETCH(QByteArray, expected);
  if (!documentPath.isEmpty()) m_form->ActiveEdit->setText(path(documentPath));
  setDocument("");
  m_ui->openChoices.enqueue(FileChoice{path(picked), 1});
  DialogQueue dialogs;
  dialogs.then([](QDialog& d) {
    QTest::mouseClick(child<QToolButton>(d, "BtnFnEditCSS"), Qt::LeftButton);
    return pressOk(d);
  });
  click("CSS");
  QCOMPARE(m_ui->lastOpenSpec.filter, QString("Style Sheets (*.css)|*.css|All files (*.*)|*.*"));
  QCOMPARE(document(), expected);
}

void ElementCommandsTest::classElements_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("className");
  QTest::addColumn<QByteArray>("expected");
  // The class name is written as typed, whether empty or with a leading dot.
  QTest::newRow("DIV, empty class") << "sbStyleDiv"
                                    << "" << QByteArray("<DIV class=\"\">sel</DIV>");
  QTest::newRow("SPAN") << "sbStyleSpan"
                        << ".note" << QByteArray("<SPAN class=\".note\">sel</SPAN>");
  QTest::newRow("P") << "sbStyleParagraph"
                     << "intro" << QByteArray("<P class=\"intro\">sel</P>");
}

void ElementCommandsTest::classElements() {
  QFETCH(QString, command);
  QFETCH(QString, className);
  QFETCH(QByteArray, expected);
  setDocument("sel", 0, 3);
  DialogQueue dialogs;
  dialogs.then([&](QDialog& d) {
    setText(d, "edtClassName", className);
    return pressOk(d);
  });
  click(command.toLatin1().constData());
  QCOMPARE(document(), expected);
}

void ElementCommandsTest::typeRuleFromDialog() {
  setDocument("sel", 0, 3);
  m_ui->colors.enqueue(QColor(Qt::red));
  DialogQueue dialogs;
  dialogs.then([](QDialog& d) {
    [&] {
      // The dialog must open on the first of its four tabs.
      QCOMPARE(child<QTabWidget>(d, "pcType")->currentIndex(), 0);
      QCOMPARE(child<QTabWidget>(d, "pcType")->count(), 4);
    }();
    setText(d, "edtTypeName", "H1");
    emit child<QFontComboBox>(d, "CBSelectFont")->textActivated("Arial");
    emit child<QComboBox>(d, "CBGenericFont")->textActivated("serif");
    setCombo(d, "CBFontWeight", "bold");
    QTest::mouseClick(child<ColorBox>(d, "edtStyColor"), Qt::LeftButton);
    [&] {
      // The picked font and generic family are joined with ", " into the family field.
      QCOMPARE(child<QLineEdit>(d, "EditFontFamily")->text(), QString("Arial, serif"));
      QCOMPARE(child<QLineEdit>(d, "edtStyColor")->text(), QString("red"));
      // The sample text takes the picked colour as its text colour.
      QCOMPARE(child<QLineEdit>(d, "edtSample")->palette().color(QPalette::Text), QColor(Qt::red));
    }();
    // The empty fifth item of the alignment list writes nothing.
    child<QComboBox>(d, "cbStyTextAlign")->setCurrentIndex(4);
    return pressOk(d);
  });
  click("sbStyTypeClass");
  // Only the properties that were set appear, each on its own tab-indented line after CR LF. The
  // rule goes before "sel", which stays selected.
  QCOMPARE(document(),
           QByteArray("H1 {font-family: Arial, serif;\r\n\tfont-weight: bold;\r\n\tcolor: red;\r\n\t}\r\nsel"));
  QCOMPARE(m_form->ActiveMemo->selectedBytes(), QByteArray("sel"));
}

void ElementCommandsTest::linkRulesGoBeforeSelection() {
  setDocument("sel", 0, 3);
  click("sbStyleLink");
  // Only the rule block's first and last lines are checked, and "sel" must stay selected after it.
  QVERIFY(
      document().startsWith("A {color:Blue; font-family: Verdana, Arial, sans-serif; font-size: 10pt}\r\n     :link{"));
  QVERIFY(document().endsWith("     :hover{text-decoration: none; background: Yellow}\r\nsel"));
  QCOMPARE(m_form->ActiveMemo->selectedBytes(), QByteArray("sel"));
}

void ElementCommandsTest::imageRuleFromDialog() {
  setDocument("");
  // 0xFE rather than 0xFF makes this colour differ from pure red. The rule below carries it in hex
  // as "#FE0000".
  m_ui->colors.enqueue(QColor(0xFE, 0, 0));
  DialogQueue dialogs;
  dialogs.then([](QDialog& d) {
    [&] { QCOMPARE(child<QTabWidget>(d, "pgcStyImage")->currentIndex(), 0); }();
    child<QRadioButton>(d, "rbRelative")->setChecked(true);
    setText(d, "edtPosTop", "10px");
    setText(d, "edtPosLeft", "5px");
    setCombo(d, "cbBorThick", "thin");
    setCombo(d, "cbBorStyle", "solid");
    QTest::mouseClick(child<ColorBox>(d, "edtBorColor"), Qt::LeftButton);
    setText(d, "edtStyImgPad", "2px");
    // The wrap text is copied as it stands, so "left;clear:left" becomes "float:left;clear:left;".
    setCombo(d, "cbStyImgWrap", "left;clear:left");
    return pressOk(d);
  });
  click("sbStyImage");
  QCOMPARE(document(), QByteArray("IMG {position:relative;top:10px;left:5px;\r\n\tborder:thin solid #FE0000 ;\r\n\t"
                                  "padding:2px;\r\n\tfloat:left;clear:left;\r\n\t}\r\n"));
}

// QTEST_MAIN creates the application object and runs each private slot as a test, with init and
// cleanup around each one.
QTEST_MAIN(ElementCommandsTest)
#include "element_commands_test.moc"
