// The table wizard, the frame wizard with its preview and the list commands, driven through
// the real dialogs on the main window.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "editor/dialogs/DialogParts.h"
#include "editor/dialogs/FramePreview.h"
#include "editor/dialogs/StringGrid.h"
#include "editor/dialogs/cDlgFrame.h"
#include "editor/dialogs/cDlgOL.h"
#include "editor/dialogs/cDlgTable.h"
#include "editor/dialogs/cDlgUL.h"
#include "editor/window/Areas.h"
#include "editor/window/corvane.h"
#include "platform/AppError.h"
#include "platform/FileSystemControls.h"
#include "platform/RadioGroup.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"

Q_DECLARE_METATYPE(Answer)

using Rects = QList<QRect>;  // rectangles 1 to 4; a null rect for a hidden one

// Drives the table wizard, frame wizard and list commands through the main window's own dialogs.
// One window and one FakeUi serve every test, and init() puts them back to an empty state before
// each test. Each dialog is answered by a DialogQueue callback that fills the dialog in and
// returns the result the user would give.
class TableFrameListDialogsTest : public QObject {
  Q_OBJECT
private slots:
  // Builds the shared FakeUi and window once, then waits until the window is exposed so clicks and
  // pixel grabs act on a drawn window.
  void initTestCase();
  void cleanupTestCase();
  // Clears what FakeUi recorded and empties the document with the caret at 0, so each test counts
  // bytes, boxes and beeps from nothing.
  void init();

  void tableWizardWritesAtTheCaret();
  void tableBadCountOnOk_data();
  void tableBadCountOnOk();
  void tableGridFollowsCounts_data();
  void tableGridFollowsCounts();
  void gridKeepsTextsOfRemovedRows();
  void tableBackgroundColour();
  void hugeTable_data();
  void hugeTable();
  void cancelInsertsNothing_data();
  void cancelInsertsNothing();

  void frameDialogStartState();
  void frameLayoutChoice_data();
  void frameLayoutChoice();
  void frameSizeRules_data();
  void frameSizeRules();
  void frame4RuleWithFullHeights();
  void frameSizeNotStartingWithDigit();
  void frameLayoutChangeClearsSettings();
  void frameTabChangeHighlights();
  void framePickerFillsUrl();
  void frameOkWithoutLayout();

  void lists_data();
  void lists();
  void listBadCountOnOk();
  void listGridsFollowCount();
  void definitionList_data();
  void definitionList();

private:
  // Runs a command as its toolbar button does (the button when the page has it).
  void run(const char* button, void (TablesFramesListsArea::*handler)());
  // Drops any earlier selection before moving the start, then extends it by `length`. The length
  // may be negative for a selection made backwards, as in the last lists_data row.
  void setDocument(const QByteArray& text, int start, int length);
  // Builds a frame dialog directly from the active document's path and the file pane folder; the
  // caller owns it, and the tests hold it in a unique_ptr.
  TDlgFrame* newFrameDialog();

  // The program folder handed to TForm1; framePickerFillsUrl also builds its paths under it.
  QTemporaryDir m_dir;
  // Raw pointer created in initTestCase and deleted in cleanupTestCase; it records every box shown
  // and gives out the queued answers, colours and file choices.
  FakeUi* m_ui = nullptr;
  TForm1* m_form = nullptr;
};

namespace {
// Casts the dialog the queue received to the type the callback expects. The callback must return a
// dialog result, so it cannot fail a check the usual way; qFatal stops the whole run instead,
// naming the dialog that came up.
template <typename Dialog>
Dialog& as(QDialog& d) {
  auto* dialog = qobject_cast<Dialog*>(&d);
  if (!dialog) qFatal("unexpected dialog %s", qPrintable(d.objectName()));
  return *dialog;
}

// One entry per frame, in order, with a null QRect for a hidden rectangle, so a whole layout
// compares in one QCOMPARE.
Rects previewRects(const TDlgFrame& d) {
  Rects rects;
  for (int n = 1; n <= 4; ++n) rects << (d.pnlPreview->isShown(n) ? d.pnlPreview->rectangle(n)->geometry() : QRect());
  return rects;
}

// Grabs the rectangle and reads one pixel at half its width and a quarter of its height. A 158×60
// rectangle is sampled at (79, 15); qMax keeps the row at 1 or more when the height is below 4.
QColor fillOf(const TDlgFrame& d, int n) {
  QLabel* r = d.pnlPreview->rectangle(n);
  return r->grab().toImage().pixelColor(r->width() / 2, qMax(1, r->height() / 4));
}

QComboBox* sizeBox(TDlgFrame& d, const QString& name) { return d.findChild<QComboBox*>(name); }
}  // namespace

void TableFrameListDialogsTest::initTestCase() {
  m_ui = new FakeUi;
  m_form = new TForm1(m_dir.path());
  m_form->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TableFrameListDialogsTest::cleanupTestCase() {
  m_form->ActiveMemo->setModifiedFlag(false);
  delete m_form;
  delete m_ui;
}

void TableFrameListDialogsTest::init() {
  m_ui->reset();
  setDocument(QByteArray(), 0, 0);
}

// Looks the button up by object name among the window's children and clicks it, so the command
// runs through the button's own connection. When the window has no such button, the handler is
// called on the tables, frames and lists area inside runGuarded.
void TableFrameListDialogsTest::run(const char* button, void (TablesFramesListsArea::*handler)()) {
  if (auto* b = m_form->findChild<QAbstractButton*>(QLatin1String(button)))
    b->click();
  else
    runGuarded([this, handler] { (m_form->tablesFramesLists().*handler)(); });
}

void TableFrameListDialogsTest::setDocument(const QByteArray& text, int start, int length) {
  TPlusMemo* memo = m_form->ActiveMemo;
  memo->setBytes(text);
  memo->setSelLength(0);
  memo->setSelStart(start);
  memo->setSelLength(length);
}

TDlgFrame* TableFrameListDialogsTest::newFrameDialog() {
  return new TDlgFrame(m_form->ActiveEdit->text(), m_form->DirectoryListBox1->directory(), m_form);
}

// ---------------------------------------------------------------- table wizard

void TableFrameListDialogsTest::tableWizardWritesAtTheCaret() {
  // "ab" with the caret between the two letters and nothing selected, so the table must land at
  // offset 1.
  setDocument("ab", 1, 0);
  // The callback gets the next dialog that opens; queue.seen collects the class name of each
  // dialog that came up.
  DialogQueue queue;
  queue.then([](QDialog& d) {
    auto& t = as<TDlgTable>(d);
    t.EditCaption->setText("Prices");
    t.EditRow->setText("2");
    t.EditColumn->setText("2");
    t.EditTWidth->setText("80");
    t.CBWidthPer->setChecked(true);
    t.EditBorWidth->setText("1");
    t.EditCPad->setText("4");
    t.CBAlign->setEditText("center");
    // setCell takes the column first, then the row: (1, 0) is the second cell of row one, as the
    // TD order in the expected table shows.
    t.StringGridTable->setCell(0, 0, "a");
    t.StringGridTable->setCell(1, 0, "b");
    t.StringGridTable->setCell(0, 1, "c");
    t.StringGridTable->setCell(1, 1, "d");
    return int(QDialog::Accepted);
  });
  run("sbTableWiz", &TablesFramesListsArea::sbTableWizClick);
  // The attributes come out as cellpadding, width, border, align, whatever order they were filled
  // in. Width gets a % because CBWidthPer is ticked. The caption line is indented by five spaces
  // and each cell by a tab, with CRLF line ends.
  const QByteArray table =
      "<TABLE cellpadding=4 width=80% border=1 align=center>\r\n     <CAPTION>Prices</CAPTION>\r\n<TR>\r\n\t<TD>a</TD>\r\n"
      "\t<TD>b</TD>\r\n</TR>\r\n<TR>\r\n\t<TD>c</TD>\r\n\t<TD>d</TD>\r\n</TR>\r\n</TABLE>\r\n";
  QCOMPARE(queue.seen, QStringList{"TDlgTable"});
  QCOMPARE(m_form->ActiveMemo->bytes(), "a" + table + "b");
  // The caret ends just after the inserted table, with no selection.
  QCOMPARE(m_form->ActiveMemo->selStart(), int(1 + table.size()));
  QCOMPARE(m_form->ActiveMemo->selLength(), 0);
  QVERIFY(m_ui->shown.isEmpty());
}

void TableFrameListDialogsTest::tableBadCountOnOk_data() {
  QTest::addColumn<QString>("rows");
  QTest::addColumn<QString>("columns");
  QTest::addColumn<QByteArray>("document");
  QTest::addColumn<QString>("error");
  // The command writes as it goes. A bad row count stops it after the caption; a bad column count
  // stops it after the first <TR>. In both cases the bytes already written stay in the document.
  QTest::newRow("rows") << "1x" << "1" << QByteArray("<TABLE>\r\n     <CAPTION>C</CAPTION>\r\n")
                        << "'1x' is not a valid integer value";
  QTest::newRow("columns") << "2" << "" << QByteArray("<TABLE>\r\n     <CAPTION>C</CAPTION>\r\n<TR>\r\n")
                           << "'' is not a valid integer value";
}

void TableFrameListDialogsTest::tableBadCountOnOk() {
  QFETCH(QString, rows);
  QFETCH(QString, columns);
  QFETCH(QString, error);
  DialogQueue queue;
  queue.then([&](QDialog& d) {
    auto& t = as<TDlgTable>(d);
    t.EditCaption->setText("C");
    t.EditRow->setText(rows);
    t.EditColumn->setText(columns);
    return int(QDialog::Accepted);
  });
  run("sbTableWiz", &TablesFramesListsArea::sbTableWizClick);
  QTEST(m_form->ActiveMemo->bytes(), "document");
  // Once while typing, once when OK stops the command.
  QCOMPARE(m_ui->texts("error"), (QStringList{error, error}));
}

void TableFrameListDialogsTest::tableGridFollowsCounts_data() {
  // Each text in a list is set in turn, as typing would pass through it.
  QTest::addColumn<QStringList>("rowTexts");  // typed one after the other
  QTest::addColumn<QStringList>("columnTexts");
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("columns");
  QTest::addColumn<QStringList>("errors");
  QTest::addColumn<bool>("noteShown");
  QTest::newRow("counts") << QStringList{"3"} << QStringList{"4"} << 3 << 4 << QStringList{} << false;
  // Counts of 0 and -2 give a 1×1 grid and report no error.
  QTest::newRow("below 1 gives 1") << QStringList{"3", "0"} << QStringList{"-2"} << 1 << 1 << QStringList{} << false;
  // A text that is not a number leaves the grid at its last good size and reports one error per
  // text.
  QTest::newRow("bad text keeps the size")
      << QStringList{"3", "3a"} << QStringList{"2", ""} << 3 << 2
      << QStringList{"'3a' is not a valid integer value", "'' is not a valid integer value"} << false;
  // The grid is capped at StringGrid::Limit and the limit note is shown.
  QTest::newRow("a million rows") << QStringList{"1000000"} << QStringList{"2"} << StringGrid::Limit << 2
                                  << QStringList{} << true;
  // Once the count falls to 50, the grid takes 50 rows and the note is hidden again.
  QTest::newRow("back below the limit") << QStringList{"5000", "50"} << QStringList{"2"} << 50 << 2 << QStringList{}
                                        << false;
}

void TableFrameListDialogsTest::tableGridFollowsCounts() {
  QFETCH(QStringList, rowTexts);
  QFETCH(QStringList, columnTexts);
  // Built directly rather than through the command, so the grid can be read while the dialog is
  // still open.
  TDlgTable dialog(m_form->ColorDialog1, m_form);
  for (const QString& t : rowTexts) dialog.EditRow->setText(t);
  for (const QString& t : columnTexts) dialog.EditColumn->setText(t);
  QTEST(dialog.StringGridTable->rowCount(), "rows");
  QTEST(dialog.StringGridTable->columnCount(), "columns");
  QTEST(m_ui->texts("error"), "errors");
  QTEST(!dialog.StringGridTable->limitNote()->isHidden(), "noteShown");
}

void TableFrameListDialogsTest::gridKeepsTextsOfRemovedRows() {
  TDlgTable dialog(m_form->ColorDialog1, m_form);
  dialog.EditRow->setText("5");
  dialog.EditColumn->setText("3");
  dialog.StringGridTable->setCell(2, 4, "e");
  dialog.StringGridTable->setCell(0, 0, "a");
  // Typing "12" over "5" passes through "1"; a column count goes down and up the same way.
  dialog.EditRow->setText("1");
  dialog.EditColumn->setText("1");
  QCOMPARE(dialog.StringGridTable->rowCount(), 1);
  // Growing back to 12×3 brings back the text left in column 2 of row 4.
  dialog.EditRow->setText("12");
  dialog.EditColumn->setText("3");
  QCOMPARE(dialog.StringGridTable->cell(2, 4), QString("e"));
  // values() leaves out the empty rows after the last filled one and ends each row at its last
  // filled cell. That is why it gives five rows here, not twelve: {"a"}, three empty rows, then
  // {"", "", "e"}.
  QCOMPARE(dialog.values().cells, (QList<QStringList>{{"a"}, {}, {}, {}, {"", "", "e"}}));
}

void TableFrameListDialogsTest::tableBackgroundColour() {
  // ColorDialog1 holds the colour last chosen anywhere; blue is set here and yellow is queued as
  // the chooser's answer.
  m_form->ColorDialog1.color = rgbToTColor(0, 0, 255);
  m_ui->colors.enqueue(QColor(255, 255, 0));
  DialogQueue queue;
  queue.then([this](QDialog& d) {
    auto& t = as<TDlgTable>(d);
    QTest::mouseClick(t.EditBkgColor, Qt::LeftButton);
    // The chooser opened on the colour last picked anywhere; picking does not tick the box.
    if (t.EditBkgColor->color() != rgbToTColor(255, 255, 0) || t.CBBkgColor->isChecked()) return int(QDialog::Rejected);
    t.CBBkgColor->setChecked(true);
    return int(QDialog::Accepted);
  });
  run("sbTableWiz", &TablesFramesListsArea::sbTableWizClick);
  // The chooser opened on blue, and the yellow picked was stored back as the colour last chosen.
  QCOMPARE(m_ui->lastColorInitial, QColor(0, 0, 255));
  QCOMPARE(m_form->ColorDialog1.color, rgbToTColor(255, 255, 0));
  // With nothing typed the table is one row of one empty cell, and yellow is written by name.
  QCOMPARE(m_form->ActiveMemo->bytes(),
           QByteArray("<TABLE bgcolor=\"yellow\">\r\n<TR>\r\n\t<TD></TD>\r\n</TR>\r\n</TABLE>\r\n"));
}

void TableFrameListDialogsTest::hugeTable_data() {
  QTest::addColumn<QString>("rows");
  QTest::addColumn<QString>("columns");
  QTest::addColumn<Answer>("answer");
  QTest::addColumn<QString>("kind");  // of the box shown
  QTest::addColumn<int>("lines");     // of the document afterwards
  // A million rows brings an error box rather than a question, and nothing is written even though
  // Yes is queued.
  QTest::newRow("a million rows is refused") << "1000000" << "1" << Answer::Yes << "error" << 0;
  QTest::newRow("a large table asked, declined") << "8000" << "1" << Answer::No << "confirm" << 0;
  // With one column and no caption, each row takes three lines (TR, TD, /TR), plus the TABLE and
  // /TABLE lines: 8000 × 3 + 2 = 24002 CRLFs.
  QTest::newRow("a large table asked, confirmed") << "8000" << "1" << Answer::Yes << "confirm" << 8000 * 3 + 2;
}

void TableFrameListDialogsTest::hugeTable() {
  QFETCH(QString, rows);
  QFETCH(QString, columns);
  QFETCH(Answer, answer);
  m_ui->answers.enqueue(answer);
  DialogQueue queue;
  queue.then([&](QDialog& d) {
    auto& t = as<TDlgTable>(d);
    t.EditRow->setText(rows);
    t.EditColumn->setText(columns);
    return int(QDialog::Accepted);
  });
  run("sbTableWiz", &TablesFramesListsArea::sbTableWizClick);
  QCOMPARE(m_ui->shown.size(), 1);
  QTEST(m_ui->shown[0].kind, "kind");
  // The box names the row count exactly as it was typed.
  QVERIFY2(m_ui->shown[0].text.contains("A table of " + rows + " rows"), qPrintable(m_ui->shown[0].text));
  QTEST(int(m_form->ActiveMemo->bytes().count("\r\n")), "lines");
}

void TableFrameListDialogsTest::cancelInsertsNothing_data() {
  QTest::addColumn<QString>("button");
  QTest::newRow("table") << "sbTableWiz";
  QTest::newRow("frames") << "sbFrameWizard";
  QTest::newRow("ordered list") << "sbOrderedList";
  QTest::newRow("unordered list") << "sbUnorderedList";
}

void TableFrameListDialogsTest::cancelInsertsNothing() {
  QFETCH(QString, button);
  // Lets run() fall back to the handler when the window has no button of that name.
  static const QHash<QString, void (TablesFramesListsArea::*)()> handlers = {
      {"sbTableWiz", &TablesFramesListsArea::sbTableWizClick},
      {"sbFrameWizard", &TablesFramesListsArea::sbFrameWizardClick},
      {"sbOrderedList", &TablesFramesListsArea::sbOrderedListClick},
      {"sbUnorderedList", &TablesFramesListsArea::sbUnorderedListClick},
  };
  // "x" is selected in "text"; after the cancel, both the bytes and the one-byte selection must be
  // unchanged.
  setDocument("text", 2, 1);
  DialogQueue queue;
  queue.then([](QDialog& d) {
    // Filled in, then cancelled.
    for (QLineEdit* e : d.findChildren<QLineEdit*>()) e->setText("9");
    return int(QDialog::Rejected);
  });
  run(qPrintable(button), handlers.value(button));
  // Exactly one dialog opened for each command.
  QCOMPARE(queue.seen.size(), 1);
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("text"));
  QCOMPARE(m_form->ActiveMemo->selLength(), 1);
}

// ---------------------------------------------------------------- frame wizard

void TableFrameListDialogsTest::frameDialogStartState() {
  // Before a layout is picked, every tab is hidden, the frame controls are disabled, each name is
  // FrameN, Resize is ticked and no preview rectangle is shown.
  std::unique_ptr<TDlgFrame> d(newFrameDialog());
  QCOMPARE(d->windowTitle(), QString("Frames"));
  QCOMPARE(d->Label1->text(),
           QString("The Frames must be placed in the top part of the HTML document before the <BODY> tag."));
  QCOMPARE(d->Label2->text(), QString("The <BODY>..</BODY> tag must be included in the <NOFRAMES> section."));
  QCOMPARE(d->CBox1->currentText(), QString("Click here to begin -->"));
  QCOMPARE(d->CBox1->count(), 6);
  for (int i = 0; i < 4; ++i) {
    QVERIFY(!d->PageControl2->isTabVisible(i));
    QVERIFY(!d->Frame[i].name->isEnabled());
    QVERIFY(!d->Frame[i].picker->isEnabled());
    QVERIFY(!d->Frame[i].width->isEnabled());
    QCOMPARE(d->Frame[i].name->text(), QString("Frame%1").arg(i + 1));
    QVERIFY(d->Frame[i].resize->isChecked());
  }
  QCOMPARE(d->PageControl2->tabText(0), QString("Frame1"));
  QCOMPARE(d->PageControl2->tabText(3), QString("Frame 4"));
  QCOMPARE(previewRects(*d), (Rects{{}, {}, {}, {}}));
  // The 160×120 panel leaves an inner area from (1, 1) to (159, 119), which the preview rectangles
  // in the data rows fill.
  QCOMPARE(d->pnlPreview->size(), QSize(160, 120));
  QVERIFY(m_ui->shown.isEmpty());
}

void TableFrameListDialogsTest::frameLayoutChoice_data() {
  QTest::addColumn<QString>("layout");
  QTest::addColumn<int>("frames");
  QTest::addColumn<QStringList>("sizes");  // every size box "name=text" that is enabled
  QTest::addColumn<Rects>("rects");
  // The preview reads only the first digit of a size: n tenths is n × 12 pixels high or n × 16
  // wide. So 50% gives a height of 60 or a width of 80, and 20% a height of 24. The last frame in
  // a row or column fills up to x 159 or y 119.
  QTest::newRow("2 Frame Horizontal") << "2 Frame Horizontal" << 2 << QStringList{"CBF1Height=50%"}
                                      << Rects{{1, 1, 158, 60}, {1, 61, 158, 58}, {}, {}};
  QTest::newRow("2 Frame Vertical") << "2 Frame Vertical" << 2 << QStringList{"CBF1Width=50%"}
                                    << Rects{{1, 1, 80, 118}, {81, 1, 78, 118}, {}, {}};
  QTest::newRow("3 Frame") << "3 Frame" << 3 << QStringList{"CBF1Height=20%", "CBF2Width=50%"}
                           << Rects{{1, 1, 158, 24}, {1, 25, 80, 94}, {81, 25, 78, 94}, {}};
  QTest::newRow("3 Frame Vert") << "3 Frame Vert" << 3 << QStringList{"CBF1Width=50%", "CBF2Height=50%"}
                                << Rects{{1, 1, 80, 118}, {81, 1, 79, 60}, {81, 61, 79, 59}, {}};
  QTest::newRow("4 Frame") << "4 Frame" << 4 << QStringList{"CBF1Height=20%", "CBF2Width=50%", "CBF2Height=60%"}
                           << Rects{{1, 1, 158, 24}, {1, 25, 80, 69}, {81, 25, 78, 69}, {1, 94, 158, 25}};
  QTest::newRow("4 Frame Vert") << "4 Frame Vert" << 4
                                << QStringList{"CBF1Width=50%", "CBF1Height=50%", "CBF3Height=50%"}
                                << Rects{{1, 1, 80, 60}, {1, 61, 80, 58}, {81, 1, 78, 60}, {81, 61, 78, 58}};
}

void TableFrameListDialogsTest::frameLayoutChoice() {
  QFETCH(QString, layout);
  QFETCH(int, frames);
  QFETCH(QStringList, sizes);
  std::unique_ptr<TDlgFrame> d(newFrameDialog());
  d->CBox1->setCurrentText(layout);
  for (int i = 0; i < 4; ++i) {
    QCOMPARE(d->PageControl2->isTabVisible(i), i < frames);
    QCOMPARE(d->Frame[i].name->isEnabled(), i < frames);
    // Picking a layout enables the name, URL and picker of just its frames and sets every scroll
    // box to Auto.
    QCOMPARE(d->Frame[i].url->isEnabled(), i < frames);
    QCOMPARE(d->Frame[i].picker->isEnabled(), i < frames);
    QCOMPARE(d->Frame[i].scroll->currentText(), QString("Auto"));
  }
  QStringList offered;
  // Size boxes are named CBF<digit>Width or CBF<digit>Height. Only the enabled ones are collected,
  // each with the starting text the layout gave it.
  for (QComboBox* box : d->findChildren<QComboBox*>(QRegularExpression("^CBF\\d(Width|Height)$")))
    if (box->isEnabled()) offered << box->objectName() + "=" + box->currentText();
  offered.sort();
  sizes.sort();
  QCOMPARE(offered, sizes);
  // The first frame's tab is current, so rectangle 1 is drawn yellow and the others white.
  QCOMPARE(d->PageControl2->currentIndex(), 0);
  QTEST(previewRects(*d), "rects");
  QCOMPARE(fillOf(*d, 1), QColor(Qt::yellow));
  QCOMPARE(fillOf(*d, 2), QColor(Qt::white));
  // Putting the starting sizes in runs no size rule: nothing was shown.
  QVERIFY(m_ui->shown.isEmpty());
}

void TableFrameListDialogsTest::frameSizeRules_data() {
  QTest::addColumn<QString>("layout");
  // Applied in order; "CBox1=<layout>" means picking that layout again from the list.
  QTest::addColumn<QStringList>("changes");  // "box=text", in order
  QTest::addColumn<Rects>("rects");
  QTest::newRow("frame 1 height, 2 Frame Horizontal")
      << "2 Frame Horizontal" << QStringList{"CBF1Height=30%"} << Rects{{1, 1, 158, 36}, {1, 37, 158, 82}, {}, {}};
  // 100% reads its first digit only, so it draws as one tenth: 12 pixels.
  QTest::newRow("100% draws as 10%") << "2 Frame Horizontal" << QStringList{"CBF1Height=100%"}
                                     << Rects{{1, 1, 158, 12}, {1, 13, 158, 106}, {}, {}};
  QTest::newRow("frame 1 width, 2 Frame Vertical")
      << "2 Frame Vertical" << QStringList{"CBF1Width=25%"} << Rects{{1, 1, 32, 118}, {33, 1, 126, 118}, {}, {}};
  QTest::newRow("frame 2 width, 3 Frame") << "3 Frame" << QStringList{"CBF2Width=70%"}
                                          << Rects{{1, 1, 158, 24}, {1, 25, 112, 94}, {113, 25, 46, 94}, {}};
  QTest::newRow("frame 1 height, 3 Frame") << "3 Frame" << QStringList{"CBF1Height=40%"}
                                           << Rects{{1, 1, 158, 48}, {1, 49, 80, 70}, {81, 49, 78, 70}, {}};
  QTest::newRow("frame 1 width, 3 Frame Vert")
      << "3 Frame Vert" << QStringList{"CBF1Width=30%"} << Rects{{1, 1, 48, 118}, {49, 1, 110, 60}, {49, 61, 110, 59}, {}};
  QTest::newRow("frame 2 height, 3 Frame Vert")
      << "3 Frame Vert" << QStringList{"CBF2Height=20%"} << Rects{{1, 1, 80, 118}, {81, 1, 79, 24}, {81, 25, 79, 94}, {}};
  QTest::newRow("frame 1 height, 4 Frame")
      << "4 Frame" << QStringList{"CBF1Height=30%"}
      << Rects{{1, 1, 158, 36}, {1, 37, 80, 70}, {81, 37, 78, 70}, {1, 107, 158, 12}};
  QTest::newRow("frame 2 height, 4 Frame")
      << "4 Frame" << QStringList{"CBF2Height=40%"}
      << Rects{{1, 1, 158, 24}, {1, 25, 80, 46}, {81, 25, 78, 46}, {1, 71, 158, 48}};
  QTest::newRow("frame 2 width, 4 Frame") << "4 Frame" << QStringList{"CBF2Width=10%"}
                                          << Rects{{1, 1, 158, 24}, {1, 25, 16, 69}, {17, 25, 142, 69}, {1, 94, 158, 25}};
  QTest::newRow("frame 1 width, 4 Frame Vert")
      << "4 Frame Vert" << QStringList{"CBF1Width=30%"}
      << Rects{{1, 1, 48, 60}, {1, 61, 48, 58}, {49, 1, 110, 60}, {49, 61, 110, 58}};
  QTest::newRow("frame 1 height, 4 Frame Vert")
      << "4 Frame Vert" << QStringList{"CBF1Height=20%"}
      << Rects{{1, 1, 80, 24}, {1, 25, 80, 94}, {81, 1, 78, 60}, {81, 61, 78, 58}};
  QTest::newRow("frame 3 height, 4 Frame Vert")
      << "4 Frame Vert" << QStringList{"CBF3Height=70%"}
      << Rects{{1, 1, 80, 60}, {1, 61, 80, 58}, {81, 1, 78, 84}, {81, 85, 78, 34}};
  // Frame 4 keeps the height it had when "4 Frame" docks it again.
  QTest::newRow("frame 4 keeps its height") << "4 Frame" << QStringList{"CBF1Height=30%", "CBox1=4 Frame"}
                                            << Rects{{1, 1, 158, 24}, {1, 25, 80, 82}, {81, 25, 78, 82}, {1, 107, 158, 12}};
}

void TableFrameListDialogsTest::frameSizeRules() {
  QFETCH(QString, layout);
  QFETCH(QStringList, changes);
  std::unique_ptr<TDlgFrame> d(newFrameDialog());
  d->CBox1->setCurrentText(layout);
  for (const QString& change : changes) {
    const QStringList parts = change.split('=');
    QComboBox* box = d->findChild<QComboBox*>(parts[0]);
    QVERIFY(box && box->isEnabled());
    // setCurrentText with the text already shown would not change the index, so the signal a
    // user's pick from the list sends is emitted directly.
    if (box == d->CBox1) emit box->activated(box->findText(parts[1]));  // picked again from the list
    else box->setCurrentText(parts[1]);
    QCOMPARE(box->currentText(), parts[1]);
  }
  QTEST(previewRects(*d), "rects");
  // On failure, prints the last message that was shown.
  QVERIFY2(m_ui->shown.isEmpty(), qPrintable(m_ui->lastText()));
}

// Inside the command, each height change breaks the frame-4 rule on its own: frame 1 at 50% with
// frame 2 still at 60% leaves 10 − 5 − 6, and frame 2 at 50% then leaves 10 − 5 − 5 = 0. Each
// change brings one message and one beep, yet OK still writes the frameset.
void TableFrameListDialogsTest::frame4RuleWithFullHeights() {
  DialogQueue queue;
  queue.then([this](QDialog& dialog) {
    auto& d = as<TDlgFrame>(dialog);
    d.CBox1->setCurrentText("4 Frame");
    d.Frame[0].height->setCurrentText("50%");  // 10 - 5 - 6 < 1 already
    d.Frame[1].height->setCurrentText("50%");
    return int(QDialog::Accepted);
  });
  run("sbFrameWizard", &TablesFramesListsArea::sbFrameWizardClick);
  QCOMPARE(m_ui->texts(), (QStringList{"Insufficient screen height for Frame 4.", "Insufficient screen height for Frame 4."}));
  QCOMPARE(m_ui->texts("message").size(), 2);
  QCOMPARE(m_ui->beeps, 2);
  const QByteArray text = m_form->ActiveMemo->bytes();
  // The rows are frame 1's height, the row holding frames 2 and 3, then * for frame 4.
  QVERIFY2(text.startsWith("<FRAMESET rows=\"50%,50%,*\" border=0>\r\n"), text.constData());
  QVERIFY(text.endsWith("     <FRAME name=\"Frame4\" src=\"\" scrolling=\"Auto\" noresize>\r\n</FRAMESET>\r\n"));

  // The rectangle itself, on a dialog of its own.
  std::unique_ptr<TDlgFrame> d(newFrameDialog());
  d->CBox1->setCurrentText("4 Frame");
  // The order is reversed here: frame 2 at 50% first, then frame 1 at 50%. Frame 4's rectangle
  // ends up with zero height at the bottom edge, y 119.
  d->Frame[1].height->setCurrentText("50%");
  d->Frame[0].height->setCurrentText("50%");
  QCOMPARE(previewRects(*d),
           (Rects{{1, 1, 158, 60}, {1, 61, 80, 58}, {81, 61, 78, 58}, {1, 119, 158, 0}}));
}

void TableFrameListDialogsTest::frameSizeNotStartingWithDigit() {
  std::unique_ptr<TDlgFrame> d(newFrameDialog());
  d->CBox1->setCurrentText("4 Frame Vert");
  const Rects before = previewRects(*d);
  // Only the first character is converted, so "x5%" reports 'x'. The preview keeps its rectangles
  // and the box keeps the text as typed.
  d->Frame[0].width->setCurrentText("x5%");
  d->Frame[2].height->setCurrentText("");
  QCOMPARE(m_ui->texts("error"), (QStringList{"'x' is not a valid integer value", "'' is not a valid integer value"}));
  QCOMPARE(previewRects(*d), before);
  QCOMPARE(d->Frame[0].width->currentText(), QString("x5%"));

  // In "4 Frame" the frame-4 rule stops on the other height box.
  m_ui->reset();
  d->CBox1->setCurrentText("4 Frame");
  d->Frame[1].height->setCurrentText(" 6");
  d->Frame[0].height->setCurrentText("30%");
  QCOMPARE(m_ui->texts("error"), (QStringList{"' ' is not a valid integer value", "' ' is not a valid integer value"}));
  // 30% gives 3 × 12 = 36 pixels.
  QCOMPARE(previewRects(*d)[0], QRect(1, 1, 158, 36));  // its own rule went through
  // Frame 4 untouched: docked again, it kept the height "4 Frame Vert" gave it.
  QCOMPARE(previewRects(*d)[3], QRect(1, 61, 158, 58));
}

void TableFrameListDialogsTest::frameLayoutChangeClearsSettings() {
  std::unique_ptr<TDlgFrame> d(newFrameDialog());
  d->CBox1->setCurrentText("3 Frame");
  d->Frame[0].name->setText("menu");
  d->Frame[1].url->setText("a.htm");
  d->Frame[2].resize->setChecked(false);
  d->Frame[0].height->setCurrentText("40%");
  // Picking even the same layout again puts names, URLs, Resize and sizes back to that layout's
  // defaults, so frame 1's height returns to 20%.
  emit d->CBox1->activated(d->CBox1->findText("3 Frame"));  // the same layout picked again
  QCOMPARE(d->Frame[0].name->text(), QString("Frame1"));
  QCOMPARE(d->Frame[1].url->text(), QString());
  QVERIFY(d->Frame[2].resize->isChecked());
  QCOMPARE(d->Frame[0].height->currentText(), QString("20%"));

  d->Frame[0].name->setText("menu");
  d->CBox1->setCurrentText("2 Frame Vertical");
  QCOMPARE(d->Frame[0].name->text(), QString("Frame1"));
  // "2 Frame Vertical" offers no height for frame 1, so its box is emptied, and frame 3 is
  // disabled again.
  QCOMPARE(d->Frame[0].height->currentText(), QString());
  QVERIFY(!d->Frame[2].name->isEnabled());
  QVERIFY(!d->PageControl2->isTabVisible(2));

  // A text that names no layout leaves the dialog reset.
  d->CBox1->setCurrentText("2 Frame Vert");
  QVERIFY(!d->PageControl2->isTabVisible(0));
  QCOMPARE(previewRects(*d), (Rects{{}, {}, {}, {}}));
  QVERIFY(m_ui->shown.isEmpty());
}

void TableFrameListDialogsTest::frameTabChangeHighlights() {
  std::unique_ptr<TDlgFrame> d(newFrameDialog());
  d->CBox1->setCurrentText("4 Frame");
  // The highlight follows the current tab: tab index 2 is rectangle 3.
  d->PageControl2->setCurrentIndex(2);
  for (int n = 1; n <= 4; ++n) QCOMPARE(fillOf(*d, n), n == 3 ? QColor(Qt::yellow) : QColor(Qt::white));
}

void TableFrameListDialogsTest::framePickerFillsUrl() {
  const QString site = m_dir.path() + "/Site";
  // The dialog is built while the document path is under Site; the path is cleared afterwards to
  // show that the dialog keeps the path it was given.
  m_form->ActiveEdit->setText(site + "/index.html");
  m_ui->openChoices.enqueue(FileChoice{site + "/Pages/Menu.HTM", 1});
  m_ui->openChoices.enqueue(FileChoice{m_dir.path() + "/Other/Top.htm", 1});
  std::unique_ptr<TDlgFrame> d(newFrameDialog());
  m_form->ActiveEdit->clear();
  d->CBox1->setCurrentText("2 Frame Vertical");
  d->Frame[1].picker->click();
  // The picked file is made relative to the document's folder and lowercased: "Pages/Menu.HTM"
  // becomes "pages/menu.htm", and a sibling folder gets "../".
  QCOMPARE(d->Frame[1].url->text(), QString("pages/menu.htm"));
  d->Frame[0].picker->click();
  QCOMPARE(d->Frame[0].url->text(), QString("../other/top.htm"));
  // The open spec's filter is checked as FakeUi recorded it from the picker.
  QCOMPARE(m_ui->lastOpenSpec.filter, QString("All files (*.*)|*.*"));
}

void TableFrameListDialogsTest::frameOkWithoutLayout() {
  setDocument("x", 1, 0);
  DialogQueue queue;
  // The first OK comes with no layout picked, the second with a text that names no layout; neither
  // writes anything or shows a box.
  queue.then([](QDialog&) { return int(QDialog::Accepted); });
  queue.then([](QDialog& dialog) {
    as<TDlgFrame>(dialog).CBox1->setCurrentText("5 Frame");
    return int(QDialog::Accepted);
  });
  run("sbFrameWizard", &TablesFramesListsArea::sbFrameWizardClick);
  run("sbFrameWizard", &TablesFramesListsArea::sbFrameWizardClick);
  QCOMPARE(queue.seen.size(), 2);
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("x"));
  QVERIFY(m_ui->shown.isEmpty());
}

// ---------------------------------------------------------------- lists

void TableFrameListDialogsTest::lists_data() {
  QTest::addColumn<QString>("button");
  // For ordered lists, index 0 writes no type attribute, 1 writes A and 4 writes i; for unordered
  // lists, disc (0) writes none.
  QTest::addColumn<int>("type");        // type group index, or 0 disc, 1 circle, 2 square
  QTest::addColumn<QString>("count");
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<int>("start");       // selection in "abcd"
  QTest::addColumn<int>("length");
  QTest::addColumn<QByteArray>("document");
  QTest::newRow("ordered at its defaults") << "sbOrderedList" << 0 << "1" << QStringList{} << 0 << 0
                                           << QByteArray("<OL>\r\n\t<LI>\r\n</OL>\r\nabcd");
  QTest::newRow("ordered small roman, two items")
      << "sbOrderedList" << 4 << "2" << QStringList{"x", "y"} << 4 << 0
      << QByteArray("abcd<OL type=i>\r\n\t<LI>x\r\n\t<LI>y\r\n</OL>\r\n");
  // A count of 0 writes just the opening and closing tags.
  QTest::newRow("ordered count 0") << "sbOrderedList" << 1 << "0" << QStringList{} << 2 << 0
                                   << QByteArray("ab<OL type=A>\r\n</OL>\r\ncd");
  // The list goes in at the start of the selection, and the selection moves along with the text it
  // covers.
  QTest::newRow("ordered before a selection") << "sbOrderedList" << 0 << "1" << QStringList{"i"} << 1 << 2
                                              << QByteArray("a<OL>\r\n\t<LI>i\r\n</OL>\r\nbcd");
  QTest::newRow("unordered square") << "sbUnorderedList" << 2 << "1" << QStringList{"s"} << 0 << 0
                                    << QByteArray("<UL type=square>\r\n\t<LI>s\r\n</UL>\r\nabcd");
  QTest::newRow("unordered circle count 0") << "sbUnorderedList" << 1 << "0" << QStringList{} << 0 << 0
                                            << QByteArray("<UL type=circle>\r\n</UL>\r\nabcd");
  // Start 3 with length −2 selects "bc", so the list goes in at offset 1, the lower end.
  QTest::newRow("unordered before a backward selection")
      << "sbUnorderedList" << 0 << "2" << QStringList{"p", "q"} << 3 << -2
      << QByteArray("a<UL>\r\n\t<LI>p\r\n\t<LI>q\r\n</UL>\r\nbcd");
}

void TableFrameListDialogsTest::lists() {
  QFETCH(QString, button);
  QFETCH(int, type);
  QFETCH(QString, count);
  QFETCH(QStringList, items);
  QFETCH(int, start);
  QFETCH(int, length);
  setDocument("abcd", start, length);
  // Taken before the command, to check that the same bytes are still selected afterwards.
  const QByteArray selected = m_form->ActiveMemo->selectedBytes();
  DialogQueue queue;
  queue.then([&](QDialog& dialog) {
    QLineEdit* box;
    StringGrid* grid;
    if (auto* ol = qobject_cast<TDlgOL*>(&dialog)) {
      ol->RadioGroupType->setItemIndex(type);
      box = ol->EditRow1;
      grid = ol->StringGridOL;
    } else {
      auto& ul = as<TDlgUL>(dialog);
      QRadioButton* bullets[] = {ul.RadioButtonDisc, ul.RadioButtonCircle, ul.RadioButtonSquare};
      bullets[type]->setChecked(true);
      box = ul.EditRow2;
      grid = ul.StringGridUL;
    }
    box->setText(count);
    // Column 0, row i.
    for (int i = 0; i < items.size(); ++i) grid->setCell(0, i, items[i]);
    return int(QDialog::Accepted);
  });
  run(qPrintable(button), button == "sbOrderedList" ? &TablesFramesListsArea::sbOrderedListClick : &TablesFramesListsArea::sbUnorderedListClick);
  QTEST(m_form->ActiveMemo->bytes(), "document");
  QCOMPARE(m_form->ActiveMemo->selectedBytes(), selected);
  QCOMPARE(m_form->ActiveMemo->selLength(), length);
  QVERIFY(m_ui->shown.isEmpty());
}

// As with tables, the opening tag is written before the bad count stops the command. The second
// list opens at the caret left after the first, and each bad count is reported twice, once while
// typing and once on OK.
void TableFrameListDialogsTest::listBadCountOnOk() {
  DialogQueue queue;
  queue.then([](QDialog& dialog) {
    as<TDlgOL>(dialog).EditRow1->setText("x");
    return int(QDialog::Accepted);
  });
  queue.then([](QDialog& dialog) {
    as<TDlgUL>(dialog).EditRow2->setText("");
    return int(QDialog::Accepted);
  });
  run("sbOrderedList", &TablesFramesListsArea::sbOrderedListClick);
  run("sbUnorderedList", &TablesFramesListsArea::sbUnorderedListClick);
  QCOMPARE(m_form->ActiveMemo->bytes(), QByteArray("<OL>\r\n<UL>\r\n"));
  QCOMPARE(m_ui->texts("error"), (QStringList{"'x' is not a valid integer value", "'x' is not a valid integer value",
                                              "'' is not a valid integer value", "'' is not a valid integer value"}));
}

void TableFrameListDialogsTest::listGridsFollowCount() {
  TDlgOL ol(m_form);
  TDlgUL ul(m_form);
  QCOMPARE(ol.windowTitle(), QString("Ordered List"));
  QCOMPARE(ul.windowTitle(), QString("Unordered List"));
  QCOMPARE(ol.RadioGroupType->itemIndex(), 0);
  QVERIFY(ul.RadioButtonDisc->isChecked());
  // Both dialogs go through the same steps: they start at a count of 1 on a 1×1 grid. "4b" keeps 4
  // rows and reports one error; "-1" gives 1 row and reports nothing.
  for (auto [box, grid] : {std::pair{ol.EditRow1, ol.StringGridOL}, std::pair{ul.EditRow2, ul.StringGridUL}}) {
    QCOMPARE(box->text(), QString("1"));
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->columnCount(), 1);
    box->setText("4");
    QCOMPARE(grid->rowCount(), 4);
    box->setText("4b");
    QCOMPARE(grid->rowCount(), 4);
    box->setText("-1");
    QCOMPARE(grid->rowCount(), 1);
  }
  QCOMPARE(m_ui->texts("error"),
           (QStringList{"'4b' is not a valid integer value", "'4b' is not a valid integer value"}));
}

void TableFrameListDialogsTest::definitionList_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("length");
  QTest::addColumn<QByteArray>("document");
  QTest::addColumn<int>("caret");
  // No dialog opens. The caret lands at the end of the DT line: "<DL>", CRLF, tab and "<DT>" make
  // 11 bytes after the start.
  QTest::newRow("middle of a line") << 3 << 0 << QByteArray("one<DL>\r\n\t<DT>\r\n\t<DD>\r\n</DL>two\r\nthree") << 3 + 11;
  // A selection is not replaced: the list goes in at its start and the selection is dropped.
  QTest::newRow("selection stays in place") << 1 << 2 << QByteArray("o<DL>\r\n\t<DT>\r\n\t<DD>\r\n</DL>netwo\r\nthree")
                                            << 1 + 11;
}

void TableFrameListDialogsTest::definitionList() {
  QFETCH(int, start);
  QFETCH(int, length);
  setDocument("onetwo\r\nthree", start, length);
  m_form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(m_form));
  // Focus is put on a button first, so the final check shows that the command does not move focus
  // into the memo.
  m_form->sbOpen->setFocus();
  run("sbDefinitionList", &TablesFramesListsArea::sbDefinitionListClick);
  TPlusMemo* memo = m_form->ActiveMemo;
  QTEST(memo->bytes(), "document");
  QTEST(memo->selStart(), "caret");
  QCOMPARE(memo->selLength(), 0);
  QVERIFY(!memo->hasFocus());
  // Typing goes into the DT line.
  memo->replaceSelection(QByteArray("term"));
  QVERIFY(memo->bytes().contains("\t<DT>term\r\n\t<DD>"));
}

QTEST_MAIN(TableFrameListDialogsTest)
#include "tableframelist_dialogs_test.moc"
