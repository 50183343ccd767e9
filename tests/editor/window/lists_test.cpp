// The list files, the "Tag List" page and the "Tags and Attributes" dialog.
#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "editor/custom/ListFiles.h"
#include "editor/custom/cDlgTagandAttrib.h"
#include "editor/window/Areas.h"
#include "editor/window/corvane.h"
#include "platform/AppError.h"
#include "tests/support/DialogQueue.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

// Registers ListInsertion with Qt's meta-type system so that it can serve as a QTest data column
// in entryInsertions_data and be read back with QFETCH.
Q_DECLARE_METATYPE(ListInsertion)

class ListsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir;
  std::unique_ptr<FakeUi> fakeUi;
  // Built only by the tests that need a window, after their list files are written, because the
  // window reads the lists while it is being constructed.
  std::unique_ptr<TForm1> form;

  // A window over small list files of the test's own.
  void openWindow() {
    // CR LF breaks with one empty line. Sorted case-blind, this gives "", "<b>..</b>", "<BR>",
    // "<I>...</I>", "<P>..</P>": "<b>" sorts before "<BR>" because '>' comes before 'R' once case
    // is ignored.
    QVERIFY(writeFileBytes(dir->filePath("tag.lst"), "<P>..</P>\r\n<BR>\r\n\r\n<I>...</I>\r\n<b>..</b>\r\n"));
    // LF breaks only; the empty line becomes the empty entry that sorts first.
    QVERIFY(writeFileBytes(dir->filePath("attrib.lst"), "align=\n\nborder=\n"));
    // Lone CR breaks and no final break. "&copy;" has no blank, so it yields no character to
    // insert.
    QVERIFY(writeFileBytes(dir->filePath("spc.lst"), "&amp; ampersand\r&copy;\r\r&lt; less-than sign"));
    form = std::make_unique<TForm1>(dir->path());
  }
  // The document "one word two" with "word" selected.
  void selectWord() {
    // Offsets count bytes: start 4 with length 4 selects bytes 4 to 7, which is "word".
    form->ActiveMemo->setBytes("one word two");
    form->ActiveMemo->setSelStart(4);
    form->ActiveMemo->setSelLength(4);
  }
  QByteArray text() const { return form->ActiveMemo->bytes(); }
  static QStringList entries(const QListWidget* list) {
    QStringList result;
    for (int i = 0; i < list->count(); ++i) result << list->item(i)->text();
    return result;
  }
  static QStringList entries(const QComboBox* box) {
    QStringList result;
    for (int i = 0; i < box->count(); ++i) result << box->itemText(i);
    return result;
  }

private slots:
  // Each test gets a fresh folder and FakeUi, so error texts and list files never carry over from
  // one test to the next.
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    fakeUi = std::make_unique<FakeUi>();
  }
  // The window is released before the FakeUi and the folder it was built over.
  void cleanup() {
    form.reset();
    fakeUi.reset();
    dir.reset();
  }

  // Each row pairs a file's bytes with what readListFile returns. Lines split at CR LF, LF or a
  // lone CR, and a final break adds no entry. Blanks are kept, empty lines become "" entries, and
  // the result is sorted case-blind.
  void listFileLinesAndOrder_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("CR LF") << QByteArray("b\r\na\r\n") << QStringList{"a", "b"};
    QTest::newRow("LF, no final break") << QByteArray("b\na") << QStringList{"a", "b"};
    QTest::newRow("lone CR") << QByteArray("b\ra\r") << QStringList{"a", "b"};
    QTest::newRow("empty line first") << QByteArray("x\r\n\r\ny\r\n") << QStringList{"", "x", "y"};
    QTest::newRow("blanks kept") << QByteArray(" z \r\nm") << QStringList{" z ", "m"};
    // Entries that are equal apart from case end up with the upper-case one first, whatever their
    // order in the file.
    QTest::newRow("case-blind order") << QByteArray("<b>\r\n<A>\r\n<B>\r\n<a>\r\n")
                                      << QStringList{"<A>", "<a>", "<B>", "<b>"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // A lone break still yields one empty entry, whereas an empty file yields none.
    QTest::newRow("only a break") << QByteArray("\r\n") << QStringList{""};
  }
  void listFileLinesAndOrder() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    const QString path = dir->filePath("x.lst");
    QVERIFY(writeFileBytes(path, bytes));
    QCOMPARE(readListFile(path), expected);
  }

  // readListFile throws AppError naming the full path. QFAIL is reached only if nothing is thrown.
  void missingListFileRaisesCannotOpen() {
    const QString path = dir->filePath("none.lst");
    try {
      readListFile(path);
      QFAIL("no error raised");
    } catch (const AppError& e) {
      QCOMPARE(e.message(), "Cannot open file " + path);
    }
  }

  // Columns: the list entry and what each of the three pages would insert for it. For a tag, the
  // entry is split at its last "..": "<I>...</I>" splits after "<I>." to give the pair "<I>." and
  // "</I>". An entry without ".." is a single tag.
  void entryInsertions_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<ListInsertion>("tag");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("character");
    QTest::newRow("pair") << "<P>..</P>" << ListInsertion{true, "<P>", "</P>"} << " <P>..</P>" << "";
    QTest::newRow("single tag") << "<BR>" << ListInsertion{false, "<BR>", ""} << " <BR>" << "";
    QTest::newRow("three dots") << "<I>...</I>" << ListInsertion{true, "<I>.", "</I>"} << " <I>...</I>" << "";
    QTest::newRow("last of two pairs") << "a..b..c" << ListInsertion{true, "a..b", "c"} << " a..b..c" << "";
    QTest::newRow("dots at the end") << "x.." << ListInsertion{true, "x", ""} << " x.." << "";
    QTest::newRow("attribute") << "align=" << ListInsertion{false, "align=", ""} << " align=" << "";
    // A character entry inserts only the text before its first blank; with no blank, as in
    // "&copy;", it inserts nothing.
    QTest::newRow("entity") << "&amp; ampersand" << ListInsertion{false, "&amp; ampersand", ""}
                            << " &amp; ampersand" << "&amp;";
    QTest::newRow("entity, two blanks") << "&lt; less than" << ListInsertion{false, "&lt; less than", ""}
                                        << " &lt; less than" << "&lt;";
    QTest::newRow("entity without blank") << "&copy;" << ListInsertion{false, "&copy;", ""} << " &copy;" << "";
    // The empty entry still gives the attribute page a lone blank.
    QTest::newRow("empty") << "" << ListInsertion{false, "", ""} << " " << "";
  }
  void entryInsertions() {
    QFETCH(QString, entry);
    QFETCH(ListInsertion, tag);
    QFETCH(QString, attribute);
    QFETCH(QString, character);
    QCOMPARE(tagEntryInsertion(entry), tag);
    QCOMPARE(attributeEntryInsertion(entry), attribute);
    QCOMPARE(characterEntryInsertion(entry), character);
  }

  // Both boxes are editable and hold the tag list's sorted entries. Each button wraps the
  // selection with the text of its own box and leaves "word" selected, so successive pairs nest
  // inside one another.
  void tagListPageInsertsPickedOrTypedText() {
    openWindow();
    QVERIFY(fakeUi->texts("error").isEmpty());
    for (const char* name : {"cbTagList1", "cbTagList2"}) {
      auto* box = form->findChild<QComboBox*>(name);
      QVERIFY(box->isEditable());
      QCOMPARE(entries(box), (QStringList{"", "<b>..</b>", "<BR>", "<I>...</I>", "<P>..</P>"}));
    }
    auto* sb1 = form->findChild<QToolButton*>("sbTagList1");
    auto* sb2 = form->findChild<QToolButton*>("sbTagList2");
    QCOMPARE(sb1->toolTip(), QString("Click to insert Tag in Document"));

    selectWord();
    form->tagList().cbTagList1->setCurrentIndex(form->tagList().cbTagList1->findText("<P>..</P>"));
    sb1->click();
    QCOMPARE(text(), QByteArray("one <P>word</P> two"));
    QCOMPARE(form->ActiveMemo->selectedBytes(), QByteArray("word"));

    // The second box keeps its own text; typed text that is no entry goes in the same way.
    form->tagList().cbTagList2->setEditText("<Q>..</Q>");
    sb2->click();
    QCOMPARE(text(), QByteArray("one <P><Q>word</Q></P> two"));
    // A single tag goes in before the selection rather than around it.
    form->tagList().cbTagList2->setEditText("<WBR>");
    sb2->click();
    QCOMPARE(text(), QByteArray("one <P><Q><WBR>word</Q></P> two"));
    QCOMPARE(form->tagList().cbTagList1->currentText(), QString("<P>..</P>"));

    // An empty box inserts nothing.
    form->tagList().cbTagList1->setEditText("");
    sb1->click();
    QCOMPARE(text(), QByteArray("one <P><Q><WBR>word</Q></P> two"));
  }

  // The dialog exists as soon as the window does. Its three lists mirror the three files, sorted
  // and including their empty entries.
  void dialogDoubleClicksInsertEntries() {
    openWindow();
    TDlgTagandAttrib* dialog = form->tagList().DlgTagandAttrib;
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("Tags and Attributes"));
    QCOMPARE(dialog->PageControl1->currentWidget(), dialog->TabSheet1);
    QCOMPARE(dialog->PageControl1->tabText(2), QString("Special Characters"));
    QCOMPARE(entries(dialog->ListBoxTags), (QStringList{"", "<b>..</b>", "<BR>", "<I>...</I>", "<P>..</P>"}));
    QCOMPARE(entries(dialog->ListBoxAttrib), (QStringList{"", "align=", "border="}));
    QCOMPARE(entries(dialog->ListBoxSC), (QStringList{"", "&amp; ampersand", "&copy;", "&lt; less-than sign"}));

    // Makes the item current and then emits the list's double-click signal, which is the path a
    // real double click takes.
    auto doubleClick = [](QListWidget* list, const QString& entry) {
      QListWidgetItem* item = list->findItems(entry, Qt::MatchExactly).value(0);
      QVERIFY(item);
      list->setCurrentItem(item);
      emit list->itemDoubleClicked(item);
    };
    selectWord();
    doubleClick(dialog->ListBoxTags, "<I>...</I>");
    // The last ".." of "<I>...</I>" leaves "<I>." as the opening text.
    QCOMPARE(text(), QByteArray("one <I>.word</I> two"));
    doubleClick(dialog->ListBoxTags, "<BR>");
    QCOMPARE(text(), QByteArray("one <I>.<BR>word</I> two"));
    doubleClick(dialog->ListBoxAttrib, "align=");
    // The attribute page puts a blank in front of its entry, which is inserted before the
    // selection.
    QCOMPARE(text(), QByteArray("one <I>.<BR> align=word</I> two"));
    doubleClick(dialog->ListBoxSC, "&amp; ampersand");
    // Only "&amp;", the text before the blank, is inserted.
    QCOMPARE(text(), QByteArray("one <I>.<BR> align=&amp;word</I> two"));
    QCOMPARE(form->ActiveMemo->selectedBytes(), QByteArray("word"));

    // Entries that give nothing, and the attribute page's lone blank.
    const QByteArray before = text();
    doubleClick(dialog->ListBoxSC, "&copy;");
    doubleClick(dialog->ListBoxSC, "");
    doubleClick(dialog->ListBoxTags, "");
    QCOMPARE(text(), before);
    // The empty attribute entry still inserts its leading blank, so the document gains one space.
    doubleClick(dialog->ListBoxAttrib, "");
    QCOMPARE(text(), QByteArray("one <I>.<BR> align=&amp; word</I> two"));

    // No entry selected: nothing.
    dialog->ListBoxTags->clearSelection();
    dialog->ListBoxTags->setCurrentItem(nullptr);
    // Calling the handler directly with no current item changes nothing.
    dialog->ListBoxTagsDblClick();
    QCOMPARE(text(), QByteArray("one <I>.<BR> align=&amp; word</I> two"));
  }

  // DialogQueue answers each modal showing in turn. The first answer switches to the third page
  // and row 2; the second records the page that is showing. Both clicks show the same dialog
  // object, which keeps its page and row between showings.
  void dialogIsReusedWithItsPage() {
    openWindow();
    DialogQueue queue;
    QWidget* pageAtSecondShowing = nullptr;
    queue.then([](QDialog& d) {
      auto& dialog = static_cast<TDlgTagandAttrib&>(d);
      dialog.PageControl1->setCurrentWidget(dialog.TabSheet3);
      dialog.ListBoxSC->setCurrentRow(2);
      return int(QDialog::Rejected);
    });
    queue.then([&](QDialog& d) {
      pageAtSecondShowing = static_cast<TDlgTagandAttrib&>(d).PageControl1->currentWidget();
      return int(QDialog::Rejected);
    });
    form->sbLists->click();
    form->sbLists->click();
    // seen records the class name of each dialog shown, one entry per showing.
    QCOMPARE(queue.seen, (QStringList{"TDlgTagandAttrib", "TDlgTagandAttrib"}));
    QCOMPARE(pageAtSecondShowing, form->tagList().DlgTagandAttrib->TabSheet3);
    QCOMPARE(form->tagList().DlgTagandAttrib->ListBoxSC->currentRow(), 2);
  }

  // With only attrib.lst present, each failed read is reported and construction still finishes.
  // The expected report names tag.lst twice and spc.lst once.
  void missingListFilesAreReportedAndStartUpGoesOn() {
    // Only the attribute list is there.
    QVERIFY(writeFileBytes(dir->filePath("attrib.lst"), "align=\r\n"));
    // A settings file is written so the test can show that it is still read after the list errors:
    // Caption2 becomes the caption of sbC[1].
    QVERIFY(writeFileBytes(dir->filePath("orvane.ini"), "[CustomButton]\r\nCaption2=Em\r\nC2Open=<EM>\r\n"));
    form = std::make_unique<TForm1>(dir->path());
    // The file name is appended directly to AppPath, so AppPath must end with a separator.
    const QString folder = form->AppPath;
    QCOMPARE(fakeUi->texts("error"), (QStringList{"Cannot open file " + folder + "tag.lst",
                                                  "Cannot open file " + folder + "tag.lst",
                                                  "Cannot open file " + folder + "spc.lst"}));
    QCOMPARE(form->tagList().cbTagList1->count(), 0);
    QCOMPARE(form->tagList().DlgTagandAttrib->ListBoxTags->count(), 0);
    QCOMPARE(form->tagList().DlgTagandAttrib->ListBoxSC->count(), 0);
    QCOMPARE(entries(form->tagList().DlgTagandAttrib->ListBoxAttrib), QStringList{"align="});
    // The settings were still read.
    QCOMPARE(form->customButtons().sbC[1]->text(), QString("Em"));
  }

  void shippedListFiles() {
    // Reads the list files shipped in the source tree, found through ORVANE_SOURCE_DIR.
    const QString data = qEnvironmentVariable("ORVANE_SOURCE_DIR") + "/editor/data/";
    const QStringList characters = readListFile(data + "spc.lst");
    // Every named character entity of HTML 4.01, each with its description.
    QCOMPARE(characters.size(), 252);
    QStringList entities;
    for (const QString& entry : characters) {
      // Each entry needs a blank that is not its first character and some text after that blank.
      QVERIFY2(entry.indexOf(' ') > 0 && entry.size() > entry.indexOf(' ') + 1, qPrintable(entry));
      entities << characterEntryInsertion(entry);
    }
    for (const char* e : {"&nbsp;", "&yuml;", "&fnof;", "&Omega;", "&thetasym;", "&loz;", "&quot;", "&OElig;", "&euro;",
                          "&rsaquo;", "&zwj;"})
      QVERIFY2(entities.contains(e), e);
    // removeDuplicates returns how many entries it dropped, so 0 means no entity appears twice.
    QCOMPARE(entities.removeDuplicates(), 0);

    const QStringList tags = readListFile(data + "tag.lst");
    for (const char* t : {"<B>..</B>", "<BR>", "<TABLE>..</TABLE>", "<ARTICLE>..</ARTICLE>", "<ACRONYM>..</ACRONYM>",
                          "<IMG>", "<VIDEO>..</VIDEO>"})
      QVERIFY2(tags.contains(t), t);
    const QStringList attributes = readListFile(data + "attrib.lst");
    for (const char* a : {"align=", "href=", "colspan=", "checked"}) QVERIFY2(attributes.contains(a), a);
  }
};

// Generates main for this test class. The moc include that follows is needed because a Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(ListsTest)
#include "lists_test.moc"
