// One user action, one undo step: every command that puts text into the document (a tag
// button, a list entry, a custom button, a drop, a dialog) is taken back whole by one Undo.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "editor/window/Areas.h"
#include "editor/window/corvane.h"
#include "platform/FileSystemControls.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

namespace {
// Each row starts from this text with offset 4 and length 4 selected, which is "word", so a
// wrapping command turns it into "one <X>word</X> two".
const QByteArray kDocument("one word two");

using Action = std::function<void(TForm1&, DialogQueue&)>;

// Looks a button up by object name and clicks it; when it is missing, QVERIFY2 fails with the name
// as message and returns from this helper only, while the test is still marked failed.
void clickButton(TForm1& form, const char* name) {
  auto* button = form.findChild<QAbstractButton*>(QLatin1String(name));
  QVERIFY2(button, name);
  QTest::mouseClick(button, Qt::LeftButton);
}

// The user types into a line box of the dialog and presses its OK.
int typeAndPressOk(QDialog& d, const QList<QPair<const char*, QString>>& fields) {
  for (const auto& [name, text] : fields) {
    auto* edit = d.findChild<QLineEdit*>(QLatin1String(name));
    if (!edit) return int(QDialog::Rejected);
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  QTest::mouseClick(d.findChild<QAbstractButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
  return d.result();
}
}  // namespace

// Registers Action as a metatype so it can be a QTest data column.
Q_DECLARE_METATYPE(Action)

class UndoStepsTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  // Created in initTestCase and deleted in cleanupTestCase: one form serves every test function,
  // so each one clears the memo itself.
  FakeUi* m_ui = nullptr;
  TForm1* m_form = nullptr;

private slots:
  void initTestCase() {
    QVERIFY(copyEditorDataFiles(m_dir.path()));
    // The file the drop row picks from the file pane.
    QVERIFY(writeFileBytes(m_dir.filePath("site/page.html"), "p"));
    m_ui = new FakeUi;
    m_form = new TForm1(m_dir.path());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    // Anything recorded while the form was built is cleared, so the later check of m_ui->shown
    // sees only what a row's action caused.
    m_ui->reset();
  }
  void cleanupTestCase() {
    // No document is left changed when the form is deleted.
    for (TPlusMemo* memo : m_form->Memo) memo->setModifiedFlag(false);
    delete m_form;
    delete m_ui;
  }

  // Rows with an empty "inserted" check only that the text changed and that Undo and Redo restore
  // it, without pinning the exact output.
  void oneUndoTakesTheWholeInsertionBack_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QByteArray>("inserted");
    QTest::newRow("B button on a selection")
        << Action([](TForm1& f, DialogQueue&) { clickButton(f, "sbBold"); }) << QByteArray("one <B>word</B> two");
    QTest::newRow("typed tag list entry") << Action([](TForm1& f, DialogQueue&) {
      // ".." in the entry marks where the selection goes, as the expected "<EM>word</EM>" shows.
      f.tagList().cbTagList1->lineEdit()->selectAll();
      QTest::keyClicks(f.tagList().cbTagList1->lineEdit(), "<EM>..</EM>");
      clickButton(f, "sbTagList1");
    }) << QByteArray("one <EM>word</EM> two");
    QTest::newRow("custom button") << Action([](TForm1& f, DialogQueue&) {
      f.customButtons().CustomOpen[0] = "<SMALL>";
      f.customButtons().CustomClose[0] = "</SMALL>";
      f.findChild<QToolButton*>("sbC1")->setEnabled(true);
      clickButton(f, "sbC1");
    }) << QByteArray("one <SMALL>word</SMALL> two");
    QTest::newRow("link dialog with a description") << Action([](TForm1& f, DialogQueue& q) {
      // The handler is queued before the click that opens the dialog. The description is written
      // before the selected word, inside the link.
      q.then([](QDialog& d) { return typeAndPressOk(d, {{"EditURL", "a.html"}, {"EditDesc", "see "}}); });
      clickButton(f, "sbLink");
    }) << QByteArray("one <A href=\"a.html\">see word</A> two");
    QTest::newRow("table wizard, many lines") << Action([](TForm1& f, DialogQueue& q) {
      q.then([](QDialog& d) { return typeAndPressOk(d, {{"EditRow", "2"}, {"EditColumn", "1"}}); });
      clickButton(f, "sbTableWiz");
    }) << QByteArray();
    QTest::newRow("definition list") << Action([](TForm1& f, DialogQueue&) { clickButton(f, "sbDefinitionList"); })
                                     << QByteArray();
    QTest::newRow("link dropped from the file pane") << Action([](TForm1& f, DialogQueue&) {
      f.FileListBox1->setDirectory(f.AppPath + "site");
      const auto items = f.FileListBox1->findItems("page.html", Qt::MatchExactly);
      QCOMPARE(items.size(), 1);
      f.FileListBox1->setCurrentItem(items.first());
      // mimeData returns a new object that the caller owns, so unique_ptr frees it after the drop.
      std::unique_ptr<QMimeData> payload(f.FileListBox1->model()->mimeData({f.FileListBox1->currentIndex()}));
      // The drop handler is called directly with the pane as source, not through a real drag.
      f.integration().Memo1DragDrop(f.ActiveMemo, f.FileListBox1, payload.get());
    }) << QByteArray();
  }

  void oneUndoTakesTheWholeInsertionBack() {
    QFETCH(Action, action);
    QFETCH(QByteArray, inserted);
    TPlusMemo* memo = m_form->ActiveMemo;
    memo->clearText();
    memo->replaceSelection(kDocument);
    QCoreApplication::processEvents();  // typing the text was an action of its own
    memo->setSelStart(4);
    memo->setSelLength(4);
    DialogQueue dialogs;
    action(*m_form, dialogs);
    // A dialog that appeared with no queued handler would be counted here.
    QCOMPARE(dialogs.unexpected, 0);
    QVERIFY(m_ui->shown.isEmpty());
    const QByteArray after = memo->bytes();
    QVERIFY(after != kDocument);
    if (!inserted.isEmpty()) QCOMPARE(after, inserted);
    QCoreApplication::processEvents();  // back in the event loop: the action is over
    m_form->editCommands().mmiUndo->trigger();
    // A single Undo must restore the text exactly as typed, so every edit the action made has to
    // fall into one step.
    QCOMPARE(memo->bytes(), kDocument);
    // And it comes back whole with one Redo.
    m_form->editCommands().mmiRedo->trigger();
    QCOMPARE(memo->bytes(), after);
  }

  // Two commands in a row stay two steps: the grouping ends with the action.
  void separateActionsStaySeparate() {
    TPlusMemo* memo = m_form->ActiveMemo;
    memo->clearText();
    memo->replaceSelection(QByteArray("x"));
    QCoreApplication::processEvents();
    memo->setSelStart(0);
    memo->setSelLength(1);
    clickButton(*m_form, "sbBold");
    // Returning to the event loop between clicks ends the first action, so the two clicks must
    // come out as two undo steps.
    QCoreApplication::processEvents();
    clickButton(*m_form, "sbItalic");
    QCoreApplication::processEvents();
    QCOMPARE(memo->bytes(), QByteArray("<B><I>x</I></B>"));
    m_form->editCommands().mmiUndo->trigger();
    QCOMPARE(memo->bytes(), QByteArray("<B>x</B>"));
    m_form->editCommands().mmiUndo->trigger();
    QCOMPARE(memo->bytes(), QByteArray("x"));
  }
};

QTEST_MAIN(UndoStepsTest)
#include "undo_steps_test.moc"
