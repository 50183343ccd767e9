// Every editable drop-down keeps what the user typed, to the letter, when Enter is pressed
// or the focus leaves the box, even where a list entry differs only in case.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "editor/custom/cdlgCustom.h"
#include "editor/dialogs/cDlgFrame.h"
#include "editor/dialogs/cDlgHR.h"
#include "editor/dialogs/cDlgTable.h"
#include "editor/dialogs/cdlgForm.h"
#include "editor/dialogs/cdlgMarquee.h"
#include "editor/dialogs/cdlgStyImage.h"
#include "editor/dialogs/cdlgStyType.h"
#include "editor/window/Areas.h"
#include "editor/window/corvane.h"
#include "platform/EditableComboBox.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

namespace {
SharedColorChooser chooser;

using MakeWindow = std::function<QWidget*()>;
// Maps each dialog's class name, as written in the "window" column of the data rows, to a factory.
// Each call builds a new window with no parent, and the caller must delete it. TdlgCustom is given
// a lookup that returns a default-constructed button definition for any number.
const std::pair<const char*, MakeWindow> kWindows[] = {
    {"TDlgTable", [] { return new TDlgTable(chooser); }},
    {"TDlgHR", [] { return new TDlgHR; }},
    {"TDlgMarquee", [] { return new TDlgMarquee(chooser); }},
    {"TdlgForm", [] { return new TdlgForm; }},
    {"TDlgFrame", [] { return new TDlgFrame(QString(), QString()); }},
    {"TdlgStyType", [] { return new TdlgStyType(chooser); }},
    {"TdlgStyImage", [] { return new TdlgStyImage(chooser); }},
    {"TdlgCustom", [] { return new TdlgCustom([](int) { return CustomButtonDefinition{}; }); }},
};

// Finds the factory by exact name with a linear search. When no entry matches it returns an empty
// std::function, which the test checks with QVERIFY(make), so a misspelt row fails instead of
// calling an empty function.
MakeWindow windowMaker(const QString& name) {
  for (const auto& [windowName, make] : kWindows)
    if (name == QLatin1String(windowName)) return make;
  return {};
}

// Selects how typeAndLeave leaves the box: Tab moves focus on, Enter commits in place, and Click
// presses the mouse on another widget.
enum class Leave { Tab, Enter, Click };
}  // namespace

// Registers Leave with Qt's metatype system so that QTest::addColumn<Leave> and QFETCH can carry
// it in data rows.
Q_DECLARE_METATYPE(Leave)

class EditableDropDownsTest : public QObject {
  Q_OBJECT

  // Types `typed` into the box the way a user does (the old text selected and typed over),
  // then leaves it.
  static void typeAndLeave(QComboBox* box, const QString& typed, Leave leave, QWidget* elsewhere) {
    box->setFocus(Qt::TabFocusReason);
    // Focus arrives through the event loop, so this polls. The keys below go to the line edit, and
    // leaving is judged by losing focus, so focus must be in place before typing starts.
    QTRY_VERIFY(box->hasFocus());
    // With the old text selected, the typed keys replace it instead of adding to it, so
    // currentText can later be compared with `typed` exactly.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), typed);
    switch (leave) {
      case Leave::Tab: QTest::keyClick(box->lineEdit(), Qt::Key_Tab); break;
      case Leave::Enter: QTest::keyClick(box->lineEdit(), Qt::Key_Return); break;
      case Leave::Click: QTest::mouseClick(elsewhere, Qt::LeftButton); break;
    }
    // Enter keeps focus in the box, so only Tab and Click are expected to move it away. Waiting
    // for the focus loss lets any focus-out handling run before the caller reads currentText.
    if (leave != Leave::Enter) QTRY_VERIFY(!box->hasFocus());
  }

private slots:
  // Each row names a dialog, the object name of one of its combo boxes, the text to type and how
  // to leave. Rows named "a prefix" type only the start of an entry, and others type case variants
  // such as "CENTER" and "BOLD", so completion or case-insensitive matching would change the text
  // and fail the row.
  void typedTextStaysAsTyped_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Leave>("leave");
    QTest::newRow("table align, upper case, Tab") << "TDlgTable" << "CBAlign" << "CENTER" << Leave::Tab;
    QTest::newRow("table align, a prefix, Enter") << "TDlgTable" << "CBAlign" << "c" << Leave::Enter;
    QTest::newRow("table valign, a prefix, click away") << "TDlgTable" << "CBVAlign" << "mid" << Leave::Click;
    QTest::newRow("rule align, lower case") << "TDlgHR" << "CBAlign" << "center" << Leave::Tab;
    QTest::newRow("rule align, Enter") << "TDlgHR" << "CBAlign" << "right" << Leave::Enter;
    QTest::newRow("marquee align") << "TDlgMarquee" << "ComboAlign" << "top" << Leave::Tab;
    QTest::newRow("form method") << "TdlgForm" << "cbFormMethod" << "POST" << Leave::Enter;
    QTest::newRow("frame layout") << "TDlgFrame" << "CBox1" << "2 frame vertical" << Leave::Tab;
    QTest::newRow("frame scrolling") << "TDlgFrame" << "CBF1Scroll" << "yes" << Leave::Tab;
    QTest::newRow("frame width, a prefix") << "TDlgFrame" << "CBF1Width" << "1" << Leave::Click;
    QTest::newRow("style text align") << "TdlgStyType" << "cbStyTextAlign" << "Center" << Leave::Tab;
    QTest::newRow("style font weight") << "TdlgStyType" << "CBFontWeight" << "BOLD" << Leave::Enter;
    QTest::newRow("style picture wrap") << "TdlgStyImage" << "cbStyImgWrap" << "Left" << Leave::Tab;
    QTest::newRow("custom button number, a prefix") << "TdlgCustom" << "cbButtonNumber" << "1" << Leave::Tab;
  }

  void typedTextStaysAsTyped() {
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(Leave, leave);
    FakeUi ui;
    const MakeWindow make = windowMaker(window);
    QVERIFY(make);
    // The unique_ptr deletes the dialog at the end of the row, even when a later QVERIFY returns
    // early.
    std::unique_ptr<QWidget> dialog(make());
    dialog->show();
    // Waits until the dialog is the active window, so that setFocus and the key clicks reach it.
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    auto* combo = dialog->findChild<QComboBox*>(box);
    // If the box is not found, the failure message names it.
    QVERIFY2(combo, qPrintable(box));
    // The frame wizard shows a frame's boxes only once a layout is chosen.
    if (window == QLatin1String("TDlgFrame") && box != QLatin1String("CBox1")) {
      // Opens CBox1's popup with Alt+Down, moves one entry down and picks it with Return, which
      // makes the wizard show the other boxes. The box under test must be visible before it can
      // take focus.
      auto* layout = dialog->findChild<QComboBox*>("CBox1");
      layout->setFocus();
      QTest::keyClick(layout, Qt::Key_Down, Qt::AltModifier);
      QTRY_VERIFY(layout->view()->isVisible());
      QTest::keyClick(layout->view(), Qt::Key_Down);
      QTest::keyClick(layout->view(), Qt::Key_Return);
      QTRY_VERIFY(combo->isVisible());
    }
    // Picks a click target for Leave::Click: a visible, enabled, focusable, writable line edit
    // that is not inside a combo box. When several qualify, the last one found wins.
    QLineEdit* elsewhere = nullptr;
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
      if (edit->isVisible() && edit->isEnabled() && !qobject_cast<QComboBox*>(edit->parentWidget()) &&
          edit->focusPolicy() != Qt::NoFocus && !edit->isReadOnly())
        elsewhere = edit;
    // Only Click rows need such a widget; Tab and Enter rows pass without one.
    QVERIFY(elsewhere || leave != Leave::Click);
    typeAndLeave(combo, typed, leave, elsewhere);
    // The comparison is exact, so any change of case or any completion fails the row.
    QCOMPARE(combo->currentText(), typed);
    // FakeUi records the messages the code would have shown. None may appear, and on failure their
    // texts are printed joined by "|".
    QVERIFY2(ui.shown.isEmpty(), qPrintable(ui.texts().join("|")));
  }

  // The tag list boxes of the main window are drop-downs of the same kind.
  void tagListEntryIsInsertedAsTyped() {
    QTemporaryDir dir;
    // The main window gets a throwaway directory holding copies of the editor's data files.
    QVERIFY(copyEditorDataFiles(dir.path()));
    FakeUi ui;
    TForm1 form(dir.path());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Precondition: the list already holds the upper-case entry, so typing the lower-case form is
    // a variant that differs only in case.
    QVERIFY(form.tagList().cbTagList1->findText("<P>..</P>") >= 0);
    typeAndLeave(form.tagList().cbTagList1, "<p>..</p>", Leave::Enter, nullptr);
    // The expected document "<p></p>" shows that the lower-case text was inserted, with its ".."
    // not appearing in the document.
    QTest::mouseClick(form.tagList().sbTagList1, Qt::LeftButton);
    QCOMPARE(form.ActiveMemo->bytes(), QByteArray("<p></p>"));
  }

  // Picking from the list still sets the entry's text.
  void pickingAnEntryStillWorks() {
    // The initial text "typed" matches neither list entry, which is why the index starts at -1.
    EditableComboBox box(nullptr, "box", {"Left", "Center"}, "typed");
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QCOMPARE(box.currentIndex(), -1);
    QCOMPARE(box.currentText(), QString("typed"));
    // Alt+Down opens the popup, and Down then Return picks an entry. The test only requires that
    // some entry is current and that the box shows that entry's text.
    QTest::keyClick(&box, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(box.view()->isVisible());
    QTest::keyClick(box.view(), Qt::Key_Down);
    QTest::keyClick(box.view(), Qt::Key_Return);
    QTRY_VERIFY(!box.view()->isVisible());
    QVERIFY(box.currentIndex() >= 0);
    QCOMPARE(box.currentText(), box.itemText(box.currentIndex()));
  }
};

// Supplies main(), which creates the application and runs each private slot. The .moc include is
// needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(EditableDropDownsTest)
#include "editable_dropdowns_test.moc"
