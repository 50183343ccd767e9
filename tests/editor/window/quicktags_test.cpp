// The quick tag buttons and popup items, clicked through the real window: each one's
// texts, where it leaves the selection (forward, backward, empty), its hint and caption or
// picture, and where the popup menus open.
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "editor/window/corvane.h"
#include "tests/support/FakeUi.h"

// All rows share one window, created once in initTestCase, and each row works on its active memo.
class QuickTagsTest : public QObject {
  Q_OBJECT
private slots:
  void initTestCase();
  void cleanupTestCase();
  void textCommand_data();
  void textCommand();
  void cancelItemsChangeNothing_data();
  void cancelItemsChangeNothing();
  void menuItemsInOrder_data();
  void menuItemsInOrder();
  void dialogButtonsArePresent_data();
  void dialogButtonsArePresent();
  void fontPageHalfHeightBlock();

private:
  // Clicks the control: a button on its page, or a popup item through its menu button.
  void click(const QString& control);
  // Looks up a tool button by object name anywhere under the window and returns null when there is
  // none.
  QToolButton* button(const QString& name) const { return m_form->findChild<QToolButton*>(name); }
  QTemporaryDir m_dir;
  FakeUi* m_ui = nullptr;
  TForm1* m_form = nullptr;
};

namespace {

// Which button opens each popup menu.
const QHash<QString, QString> kMenuButton = {
    {"pmClear", "sbClear"}, {"pmAlign", "sbAlign"}, {"pmTarget", "sbTarget"}};

// Picks a popup by the item's name. "pmiClear…" and "Cancel1" belong to pmClear. "pmiA…",
// "pmiVA…", pmiBGProp and pmiCancel belong to pmAlign. Everything else, including pmiFrame1–4 and
// pmiTargetCancel, falls to pmTarget.
QString ownerMenu(const QString& item) {
  if (item.startsWith("pmiClear") || item == "Cancel1") return "pmClear";
  if (item.startsWith("pmiA") || item.startsWith("pmiVA") || item == "pmiBGProp" || item == "pmiCancel")
    return "pmAlign";
  return "pmTarget";
}

}  // namespace

void QuickTagsTest::initTestCase() {
  m_ui = new FakeUi;
  m_form = new TForm1(m_dir.path());
  m_form->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

// Only the active memo is edited by these tests, so only its flag is cleared.
void QuickTagsTest::cleanupTestCase() {
  m_form->ActiveMemo->setModifiedFlag(false);
  delete m_form;
  delete m_ui;
}

void QuickTagsTest::click(const QString& control) {
  // Names starting with "pmi", plus "Cancel1", are popup items, and anything else is treated as a
  // toolbar button.
  if (!control.startsWith("pmi") && control != "Cancel1") {
    QToolButton* b = button(control);
    QVERIFY2(b, qPrintable(control));
    QWidget* page = b->parentWidget();
    while (page && m_form->pgcToolbar->indexOf(page) < 0) page = page->parentWidget();
    QVERIFY(page);
    m_form->pgcToolbar->setCurrentWidget(page);
    // A button on a page that is not shown cannot take the mouse click, so this confirms the page
    // switch worked.
    QVERIFY(b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
    return;
  }
  const QString menuName = ownerMenu(control);
  auto* menu = m_form->findChild<QMenu*>(menuName);
  QVERIFY2(menu, qPrintable(menuName));
  QToolButton* opener = button(kMenuButton.value(menuName));
  // Here the opener's direct parent must itself be the page.
  m_form->pgcToolbar->setCurrentWidget(opener->parentWidget());
  QTest::mouseClick(opener, Qt::LeftButton);
  // Waits, because the menu need not be visible the moment the click returns.
  QTRY_VERIFY(menu->isVisible());
  // Just below its button.
  QCOMPARE(menu->pos(), opener->mapToGlobal(QPoint(0, opener->height())));
  auto* item = m_form->findChild<QAction*>(control);
  // The item must be listed in this menu and owned by it, not merely exist somewhere under the
  // window.
  QVERIFY2(item && menu->actions().contains(item), qPrintable(control));
  QCOMPARE(item->parent(), menu);
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  // Choosing an item must close the popup before the test checks the text.
  QTRY_VERIFY(!menu->isVisible());
}

void QuickTagsTest::textCommand_data() {
  QTest::addColumn<QString>("control");
  // Holds the expected text when the control shows a caption, or "" when it shows a picture.
  QTest::addColumn<QString>("caption");  // "" for a picture
  QTest::addColumn<QString>("hint");     // menu items have none
  QTest::addColumn<QString>("open");
  QTest::addColumn<QString>("close");  // null for a one-text command
  auto one = [](const char* control, const char* caption, const char* hint, const char* text) {
    QTest::newRow(control) << control << QString::fromUtf8(caption) << hint << text << QString();
  };
  auto two = [](const char* control, const char* caption, const char* hint, const char* open, const char* close) {
    QTest::newRow(control) << control << QString::fromUtf8(caption) << hint << open << QString(close);
  };
  one("sbParagraph", "\u00B6", "Paragraph\r\nWith open tag only", "<P>");
  two("sbParagraph2", "", "Paragraph\r\nWith open and close tags", "<P>", "</P>");
  one("sbBreak", "BR", "Break", "<BR>");
  two("sbBold", "", "Bold", "<B>", "</B>");
  two("sbItalic", "", "Italics", "<I>", "</I>");
  two("sbUnderline", "", "Underline", "<U>", "</U>");
  two("sbCenter", "", "Center", "<CENTER>", "</CENTER>");
  two("sbRight", "", "Right Justify ( <P align=right>..</P>", "<P align=right>", "</P>");
  two("sbComment", "", "Comment", "<!--", "-->");
  two("sbAnchorLink", "", "Anchor Link", "<A href=\"#", "\"></A>");
  two("sbAnchorName", "", "Anchor Name", "<A name=\"", "\"></A>");

  two("sbFontPlus", "F+", "Font Size +1", "<FONT size=+1>", "</FONT>");
  two("sbFontMinus", "F-", "Font Size -1", "<FONT size=-1>", "</FONT>");
  two("sbPre", "PRE", "Preformatted Text", "<PRE>", "</PRE>");
  two("sbSup", "SUP", "Superscript", "<SUP>", "</SUP>");
  two("sbSub", "SUB", "Subscript", "<SUB>", "</SUB>");
  two("sbStrong", "ST", "Strong", "<STRONG>", "</STRONG>");
  two("sbEmphasized", "EM", "Emphasized Text", "<EM>", "</EM>");
  // Makes sbH1 to sbH6, captioned "H1", hinted "Heading 1" and wrapping with "<H1>"/"</H1>". The
  // temporaries' constData stays valid until the newRow call has copied it.
  for (int n = 1; n <= 6; ++n) {
    const QByteArray h = "H" + QByteArray::number(n);
    two(("sb" + h).constData(), h.constData(), ("Heading " + QByteArray::number(n)).constData(),
        ("<" + h + ">").constData(), ("</" + h + ">").constData());
  }
  two("sbKeybd", "KBD", "Keyboard Input Monospaced Font", "<KBD>", "</KBD>");
  two("sbCode", "CDE", "Computer Code Monospaced Font", "<CODE>", "</CODE>");
  two("sbSample", "SAM", "Sample Text Monospaced Font", "<SAMP>", "</SAMP>");
  two("sbTypewriter", "TT", "Typewriter Text Monospaced Font", "<TT>", "</TT>");

  one("sbLI", "LI", "<LI> .. List Item", "<LI>");
  two("sbOL", "OL", "<OL>..</OL>", "<OL>", "</OL>");
  two("sbUL", "UL", "<UL>..</UL>", "<UL>", "</UL>");
  two("sbDL", "DL", "<DL>..</DL>", "<DL>", "</DL>");
  one("sbDT", "DT", "Defenition Term", "<DT>");
  one("sbDD", "DD", "Definition Item", "<DD>");
  two("sbMnuList", "Mnu", "Menu List", "<MENU>", "</MENU>");
  two("sbDirList", "Dir", "Directory List", "<DIR>", "</DIR>");

  two("sbTbl", "TBL", "<TABLE>..</TABLE>", "<TABLE>", "</TABLE>");
  two("sbTH", "TH", "Table Header", "<TH>", "</TH>");
  two("sbTR", "TR", "Table Row", "<TR>", "</TR>");
  two("sbTD", "TD", "Table Data", "<TD>", "</TD>");
  two("sbCA", "CA", "Table Caption", "<CAPTION>", "</CAPTION>");
  one("sbWid", "WID", "width=", " width=");
  one("sbHt", "HT", "height=", " height=");
  one("sbBor", "BOR", "border=", " border=");
  one("sbRSp", "RSp", "rowspan=", " rowspan=");
  one("sbCSp", "CSp", "colspan=", " colspan=");
  one("sbCes", "CeS", "cellspacing=", " cellspacing=");
  one("sbCep", "CeP", "cellpadding=", " cellpadding=");

  two("sbFS", "FS", "<FRAMESET>..</FRAMESET>", "<FRAMESET>", "</FRAMESET>");
  two("sbFR", "FR", "<FRAME>..</FRAME>", "<FRAME>", "</FRAME>");
  two("sbNF", "NF", "<NOFRAMES>..</NOFRAMES>", "<NOFRAMES>", "</NOFRAMES>");
  one("sbFB", "fb", "frameborder=", " frameborder=");
  one("sbMW", "mw", "marginwidth=", " marginwidth=");
  one("sbMH", "mh", "marginheight=", " marginheight=");

  for (const char* side : {"left", "right", "all"}) {
    const QByteArray text = QByteArray("<BR clear=") + side + ">";
    // Capitalises the side for the object name. side[0] - 32 turns 'l' (108) into 'L' (76), so
    // "left" gives pmiClearLeft, and "<BR clear=left>" is both the caption and the inserted text.
    const QByteArray name = "pmiClear" + QByteArray(side).replace(0, 1, QByteArray(1, char(side[0] - 32)));
    one(name.constData(), text.constData(), nullptr, text.constData());
  }
  const std::pair<const char*, const char*> align[] = {
      {"pmiALeft", "align=\"left\""},       {"pmiACenter", "align=\"center\""},  {"pmiARight", "align=\"right\""},
      {"pmiATop", "align=\"top\""},         {"pmiAMiddle", "align=\"middle\""},  {"pmiABottom", "align=\"bottom\""},
      {"pmiVATop", "valign=\"top\""},       {"pmiVAMiddle", "valign=\"middle\""}, {"pmiVABottom", "valign=\"bottom\""},
      {"pmiTargetNew", "target=\"_new\""},  {"pmiTargetTop", "target=\"_top\""}, {"pmiTargetSelf", "target=\"_self\""},
      {"pmiTargetParent", "target=\"_parent\""}, {"pmiFrame1", "target=\"Frame1\""},
      {"pmiFrame2", "target=\"Frame2\""},   {"pmiFrame3", "target=\"Frame3\""},  {"pmiFrame4", "target=\"Frame4\""},
      {"pmiTarget", "target="}};
  for (const auto& [item, text] : align) one(item, text, nullptr, (" " + QByteArray(text)).constData());
  // The one attribute item without a blank in front.
  one("pmiBGProp", "bgproperties=\"fixed\"", nullptr, "bgproperties=\"fixed\"");
}

void QuickTagsTest::textCommand() {
  QFETCH(QString, control);
  QFETCH(QString, caption);
  QFETCH(QString, hint);
  QFETCH(QString, open);
  QFETCH(QString, close);

  // Caption or picture, and hint.
  if (auto* item = m_form->findChild<QAction*>(control)) {
    QCOMPARE(item->text(), caption);
  } else {
    QToolButton* b = button(control);
    QVERIFY2(b, qPrintable(control));
    QCOMPARE(b->toolTip(), hint);
    QCOMPARE(b->text(), caption);
    // A button without a caption must have a picture that renders at 16×16.
    if (caption.isEmpty()) QVERIFY(!b->icon().pixmap(16, 16).isNull());
  }

  // "ab word cd" with "word" selected forwards, backwards, and the caret alone before it.
  const QByteArray o = open.toUtf8();
  const QByteArray c = close.toUtf8();
  struct Case {
    int start, length;
  };
  // Three selections on "ab word cd": {3, 4} selects "word" forwards, {7, -4} selects the same
  // bytes from the end back to 3, and {3, 0} is a caret just before "word".
  for (const Case sel : {Case{3, 4}, Case{7, -4}, Case{3, 0}}) {
    TPlusMemo* memo = m_form->ActiveMemo;
    memo->setBytes("ab word cd");
    // Empties the selection first, so the new start is not combined with the previous case's
    // length.
    memo->setSelLength(0);
    memo->setSelStart(sel.start);
    memo->setSelLength(sel.length);
    click(control);
    const int selectedLength = qAbs(sel.length);
    // Worked example: sbBold with {3, 4} gives "ab <B>word</B> cd", and with {3, 0} it gives "ab
    // <B></B>word cd". A one-text command like sbBreak only inserts, giving "ab <BR>word cd".
    const QByteArray expected = close.isNull() ? "ab " + o + "word cd"
                                               : "ab " + o + QByteArray("word").left(selectedLength) + c +
                                                     QByteArray("word cd").mid(selectedLength);
    QCOMPARE(memo->bytes(), expected);
    // The selection moves right by the opening text's length, so with "<B>" it starts at 6. It
    // keeps its length and its direction.
    QCOMPARE(memo->selStart(), sel.start + o.size());
    QCOMPARE(memo->selLength(), sel.length);
    QCOMPARE(memo->selectedBytes(), QByteArray("word").left(selectedLength));
  }
}

void QuickTagsTest::cancelItemsChangeNothing_data() {
  QTest::addColumn<QString>("item");
  // The row names are the menus. ownerMenu maps each cancel item back to the menu named here.
  QTest::newRow("pmClear") << "Cancel1";
  QTest::newRow("pmAlign") << "pmiCancel";
  QTest::newRow("pmTarget") << "pmiTargetCancel";
}

void QuickTagsTest::cancelItemsChangeNothing() {
  QFETCH(QString, item);
  TPlusMemo* memo = m_form->ActiveMemo;
  memo->setBytes("ab word cd");
  memo->setSelLength(0);
  memo->setSelStart(7);
  // A backward selection, so the check also covers the direction being kept.
  memo->setSelLength(-4);
  click(item);
  // All three cancel items are captioned "Cancel".
  QCOMPARE(m_form->findChild<QAction*>(item)->text(), "Cancel");
  QCOMPARE(memo->bytes(), QByteArray("ab word cd"));
  QCOMPARE(memo->selStart(), 7);
  QCOMPARE(memo->selLength(), -4);
}

void QuickTagsTest::menuItemsInOrder_data() {
  QTest::addColumn<QString>("menu");
  QTest::addColumn<QStringList>("items");
  QTest::newRow("pmClear") << "pmClear" << QStringList{"pmiClearLeft", "pmiClearRight", "pmiClearAll", "Cancel1"};
  QTest::newRow("pmAlign") << "pmAlign"
                           << QStringList{"pmiALeft", "pmiACenter", "pmiARight", "pmiATop", "pmiAMiddle",
                                          "pmiABottom", "pmiVATop", "pmiVAMiddle", "pmiVABottom", "pmiBGProp",
                                          "pmiCancel"};
  QTest::newRow("pmTarget") << "pmTarget"
                            << QStringList{"pmiTargetNew", "pmiTargetTop", "pmiTargetSelf", "pmiTargetParent",
                                           "pmiFrame1", "pmiFrame2", "pmiFrame3", "pmiFrame4", "pmiTarget",
                                           "pmiTargetCancel"};
}

void QuickTagsTest::menuItemsInOrder() {
  QFETCH(QString, menu);
  QFETCH(QStringList, items);
  auto* m = m_form->findChild<QMenu*>(menu);
  QVERIFY(m);
  QStringList names;
  // Separators are QActions too, so comparing object names in menu order would also catch any
  // unexpected separator.
  for (const QAction* a : m->actions()) names << a->objectName();
  QCOMPARE(names, items);
  // Its button: caption or picture and hint.
  QToolButton* opener = button(kMenuButton.value(menu));
  QVERIFY(opener);
  // The trailing blank in pmAlign's hint is part of the expected text.
  const QHash<QString, QString> hints = {
      {"pmClear", "<BR clear=***>"}, {"pmAlign", "align=***/ valign=*** Menu "}, {"pmTarget", "Target"}};
  QCOMPARE(opener->toolTip(), hints.value(menu));
  // Only pmClear's opener has a caption. The other two openers show a picture.
  if (menu == "pmClear")
    QCOMPARE(opener->text(), "Clr");
  else
    QVERIFY(!opener->icon().pixmap(16, 16).isNull());
}

void QuickTagsTest::dialogButtonsArePresent_data() {
  QTest::addColumn<QString>("page");
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("hint");
  // Each row is a page, a button and its hint. These buttons are only checked for being present,
  // never clicked.
  const char* rows[][3] = {{"tsStandard", "sbHR", "Horizontal Rule"},   {"tsStandard", "sbColor", "Color Selector"},
                           {"tsStandard", "sbImage", "Image Selector"},  {"tsStandard", "sbLink", "Link"},
                           {"tsStandard", "sbEMail", "E-Mail Link"},     {"tsFonts", "sbFontSelect", "Font Selector"},
                           {"tsLists", "sbOrderedList", "Ordered List"}, {"tsLists", "sbUnorderedList", "Unordered List"},
                           {"tsLists", "sbDefinitionList", "Definition List"},
                           {"tsTables", "sbTableWiz", "Table Wizard"},   {"tsFrames", "sbFrameWizard", "Frame Wizard"}};
  for (const auto& r : rows) QTest::newRow(r[1]) << r[0] << r[1] << r[2];
}

void QuickTagsTest::dialogButtonsArePresent() {
  QFETCH(QString, page);
  QFETCH(QString, control);
  QFETCH(QString, hint);
  QToolButton* b = button(control);
  QVERIFY(b);
  // The button's direct parent must be the named page.
  QCOMPARE(b->parentWidget()->objectName(), page);
  QCOMPARE(b->toolTip(), hint);
  QVERIFY(!b->icon().pixmap(16, 16).isNull());
}

void QuickTagsTest::fontPageHalfHeightBlock() {
  m_form->pgcToolbar->setCurrentWidget(m_form->tsFonts);
  QToolButton* kbd = button("sbKeybd");
  QToolButton* code = button("sbCode");
  QToolButton* sample = button("sbSample");
  QToolButton* tt = button("sbTypewriter");
  QVERIFY(kbd && code && sample && tt);
  // Maps each button to window coordinates, so buttons with different parents can be compared.
  const auto at = [](QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)); };
  // KBD and CDE side by side above, SAM and TT below them, all right of H6.
  QCOMPARE(at(kbd).y(), at(code).y());
  QCOMPARE(at(sample).y(), at(tt).y());
  QVERIFY(at(sample).y() >= at(kbd).y() + kbd->height());
  QCOMPARE(at(kbd).x(), at(sample).x());
  QVERIFY(at(code).x() > at(kbd).x());
  QVERIFY(at(kbd).x() > at(button("sbH6")).x());
  // The monospaced-font buttons are half height, 14 pixels at most, so that two rows fit beside
  // H6.
  QVERIFY(kbd->height() <= 14);
}

QTEST_MAIN(QuickTagsTest)
#include "quicktags_test.moc"
