// Typing help on a real X server (CTest starts this program under xvfb-run), driven by
// key events from the X server itself (XTest), as a keyboard sends them: the end tag
// written after a start tag and undone with it, "</" completed, and the completion lists
// for tags, attribute values and entities taken with Enter or Tab.
#include <QtGui/qguiapplication_platform.h>

#include <QAction>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include "editor/window/WritingArea.h"
#include "editor/window/corvane.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

// Last: the X headers define macros (None, Bool ...) that clash with names above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace platform;
using namespace orvane;

namespace {

Display* display() { return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display(); }

void pressAndRelease(KeySym keysym, bool shift = false, bool control = false) {
  Display* d = display();
  const KeyCode code = XKeysymToKeycode(d, keysym);
  QVERIFY2(code != 0, "no key for a character");
  // The character on the key's second level needs Shift ('<' on the comma key, '"', '&').
  const bool secondLevel = XkbKeycodeToKeysym(d, code, 0, 0) != keysym;
  if (control) XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Control_L), True, CurrentTime);
  if (shift || secondLevel) XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Shift_L), True, CurrentTime);
  XTestFakeKeyEvent(d, code, True, CurrentTime);
  XTestFakeKeyEvent(d, code, False, CurrentTime);
  if (shift || secondLevel) XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Shift_L), False, CurrentTime);
  if (control) XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Control_L), False, CurrentTime);
  XFlush(d);
  // Each key is handled before the next one comes, as when a person types.
  QTest::qWait(15);
}

// Types `keys`: characters as they stand; "\n" is Enter, "\t" Tab, "^Z" Ctrl+Z.
void type(const QString& keys) {
  for (qsizetype i = 0; i < keys.size(); ++i) {
    const QChar c = keys[i];
    if (c == '\n') {
      pressAndRelease(XK_Return);
    } else if (c == '\t') {
      pressAndRelease(XK_Tab);
    } else if (c == '^' && keys.mid(i, 2) == "^Z") {
      pressAndRelease(XK_z, false, true);
      ++i;
    } else {
      // Printable ASCII characters are their own keysyms.
      pressAndRelease(KeySym(c.unicode()));
    }
  }
}

}  // namespace

class TypingHelpX11Test : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void typedSequences_data();
  void typedSequences();
  void oneUndoTakesBackTheTagAndItsEndTag();
  void switchedOffWritesNothing();

private:
  void startWith(const QByteArray& text);

  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<FakeUi> m_ui;
  TForm1* m_form = nullptr;
};

void TypingHelpX11Test::init() {
  m_dir = std::make_unique<QTemporaryDir>();
  QVERIFY(copyEditorDataFiles(m_dir->path()));
  m_ui = std::make_unique<FakeUi>();
  m_form = new TForm1(m_dir->path());
  m_form->resize(900, 600);
  m_form->show();
  m_form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TypingHelpX11Test::cleanup() {
  for (TPlusMemo* memo : m_form->Memo) memo->setModifiedFlag(false);
  delete m_form;
  m_form = nullptr;
  m_ui.reset();
  m_dir.reset();
}

void TypingHelpX11Test::startWith(const QByteArray& text) {
  TPlusMemo* memo = m_form->ActiveMemo;
  memo->setBytes(text);
  memo->setSelLength(0);
  memo->setSelStart(memo->textLength());
  memo->setFocus();
  QTRY_VERIFY(memo->hasFocus());
}

void TypingHelpX11Test::typedSequences_data() {
  QTest::addColumn<bool>("html5");
  QTest::addColumn<QByteArray>("start");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<int>("caret");
  QTest::newRow("end tag after a start tag") << false << QByteArray() << "<b>" << QByteArray("<b></b>") << 3;
  QTest::newRow("typing goes in between") << false << QByteArray() << "<em>hi" << QByteArray("<em>hi</em>") << 6;
  QTest::newRow("attributes") << false << QByteArray() << "<a href='x'>" << QByteArray("<a href='x'></a>") << 12;
  QTest::newRow("void element") << false << QByteArray() << "<br>" << QByteArray("<br>") << 4;
  QTest::newRow("in a comment") << false << QByteArray("<!-- ") << "<p>" << QByteArray("<!-- <p>") << 8;
  QTest::newRow("in a script") << false << QByteArray("<script>") << "a <b>" << QByteArray("<script>a <b>") << 13;
  QTest::newRow("</ completes the open element")
      << false << QByteArray("<ul><li>a") << "</" << QByteArray("<ul><li>a</li>") << 14;
  // Writing the end tag by hand where one was written already: typed over, never doubled.
  QTest::newRow("auto end tag typed over") << false << QByteArray() << "<p>text</p>" << QByteArray("<p>text</p>") << 11;
  QTest::newRow("</ before the auto end tag")
      << false << QByteArray() << "<p>text</" << QByteArray("<p>text</p>") << 11;
  QTest::newRow("nested, typed over, typing goes on")
      << false << QByteArray() << "<p><b>x</b>y</p>z" << QByteArray("<p><b>x</b>y</p>z") << 17;
  // The first undo takes back what the help did, leaving the keys as typed.
  QTest::newRow("undo after typing over") << false << QByteArray() << "<p>a</^Z" << QByteArray("<p>a</</p>") << 6;
  QTest::newRow("</ completed, then the name by hand")
      << false << QByteArray("<ul><li>a") << "</li>" << QByteArray("<ul><li>a</li>") << 14;
  QTest::newRow("tag from the list, Enter")
      << true << QByteArray() << "<blockq\n>" << QByteArray("<blockquote></blockquote>") << 12;
  QTest::newRow("tag from the list, classic case")
      << false << QByteArray() << "<blockq\n>" << QByteArray("<BLOCKQUOTE></BLOCKQUOTE>") << 12;
  QTest::newRow("attribute and value, Tab")
      << true << QByteArray("<p") << " alig\t\"cen\t\">" << QByteArray("<p align=\"center\"></p>") << 18;
  QTest::newRow("entity") << true << QByteArray("Tom ") << "&am\n" << QByteArray("Tom &amp;") << 9;
  QTest::newRow("list closed by a key that matches nothing")
      << true << QByteArray() << "<b>1 < 2" << QByteArray("<b>1 < 2</b>") << 8;
}

void TypingHelpX11Test::typedSequences() {
  QFETCH(bool, html5);
  QFETCH(QByteArray, start);
  QFETCH(QString, keys);
  m_form->writing().mmiWriteHtml5->setChecked(html5);
  startWith(start);
  type(keys);
  TPlusMemo* memo = m_form->ActiveMemo;
  // The X server hands the last keys over in its own time on a busy machine.
  QFETCH(QByteArray, text);
  QTRY_COMPARE(memo->bytes(), text);
  QTEST(memo->caretPosition(), "caret");
}

void TypingHelpX11Test::oneUndoTakesBackTheTagAndItsEndTag() {
  startWith("hello ");
  type("<b>");
  TPlusMemo* memo = m_form->ActiveMemo;
  QTRY_COMPARE(memo->bytes(), QByteArray("hello <b></b>"));
  type("^Z");
  QTRY_COMPARE(memo->bytes(), QByteArray("hello "));
}

void TypingHelpX11Test::switchedOffWritesNothing() {
  m_form->writing().mmiEndTags->setChecked(false);
  m_form->writing().mmiCompletion->setChecked(false);
  startWith("<ul><li>a");
  type("<b></");
  TPlusMemo* memo = m_form->ActiveMemo;
  QTRY_COMPARE(memo->bytes(), QByteArray("<ul><li>a<b></"));
  QVERIFY(!memo->completionListShown());
}

QTEST_MAIN(TypingHelpX11Test)
#include "typinghelp_x11_test.moc"
