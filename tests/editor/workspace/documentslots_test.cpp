// The open documents without a window: opening into the free slot, the nine-slot limit, an
// already open file, save and save as, closing with each answer, and the close-all loop that
// stops at a refused save.
#include "editor/workspace/DocumentSlots.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "editor/control/TPlusMemo.h"
#include "tests/support/FakeUi.h"
#include "tests/support/TestFiles.h"

using namespace orvane;

// Each test function gets a fresh temporary folder, FakeUi and set of editors from init, and
// cleanup drops them, so no slot state carries over.
class DocumentSlotsTest : public QObject {
  Q_OBJECT
private slots:
  void init();
  void cleanup();
  void startsWithSlotOneShownAndActive();
  void openFillsTheFreeSlotsInTurn();
  void openTellsWhatChanged();
  void tenthDocumentIsRefused();
  void unreadableFileLeavesTheSlotFree();
  void alreadyOpenShowsItsSlot();
  void saveWritesInPlace();
  void saveOfUntitledAsksForAName();
  void saveAs_data();
  void saveAs();
  void refusedSaveOverFileWritesNothing();
  void closeWithEachAnswer_data();
  void closeWithEachAnswer();
  void closeActivatesNeighbour_data();
  void closeActivatesNeighbour();
  void closingTheLastShowsSlotOneAgain();
  void closeAllAsksFromTheRight();
  void closeAllStopsAtRefusedSave();

private:
  QString path(const QString& name) const { return m_dir->filePath(name); }
  // The default content is what saveAs and refusedSaveOverFileWritesNothing check is still on disk
  // when a save doesn't touch the original. The result of writeFileBytes is not checked.
  QString makeFile(const QString& name, const QByteArray& data = "<HTML></HTML>\r\n");
  void openFiles(const QStringList& names);
  QStringList visiblePaths() const;

  std::unique_ptr<QTemporaryDir> m_dir;
  std::unique_ptr<FakeUi> m_ui;
  std::vector<std::unique_ptr<TPlusMemo>> m_editors;
  std::unique_ptr<DocumentSlots> m_slots;
};

QString DocumentSlotsTest::makeFile(const QString& name, const QByteArray& data) {
  const QString p = path(name);
  writeFileBytes(p, data);
  return p;
}

void DocumentSlotsTest::openFiles(const QStringList& names) {
  // A failing open returns from this helper, so later names in the list are not opened.
  for (const QString& name : names) QVERIFY(m_slots->open(makeFile(name)));
}

// File names only, in slot order, for shown slots; an untitled slot shows the name of
// DocumentSlots::untitled(), "Untitled" in closeAllStopsAtRefusedSave.
QStringList DocumentSlotsTest::visiblePaths() const {
  QStringList paths;
  for (int i = 0; i < DocumentSlots::SlotCount; ++i)
    if (m_slots->isVisible(i)) paths << QFileInfo(m_slots->path(i)).fileName();
  return paths;
}

void DocumentSlotsTest::init() {
  m_dir = std::make_unique<QTemporaryDir>();
  m_ui = std::make_unique<FakeUi>();
  // Editors{} starts with null pointers; the loop fills each entry with an editor kept in
  // m_editors, so DocumentSlots only holds pointers it does not own.
  DocumentSlots::Editors editors{};
  m_editors.clear();
  for (TPlusMemo*& editor : editors) {
    m_editors.push_back(std::make_unique<TPlusMemo>());
    editor = m_editors.back().get();
  }
  m_slots = std::make_unique<DocumentSlots>(editors);
}

void DocumentSlotsTest::cleanup() {
  // The slots go before the editors they point to.
  m_slots.reset();
  m_editors.clear();
  m_ui.reset();
  m_dir.reset();
}

void DocumentSlotsTest::startsWithSlotOneShownAndActive() {
  QCOMPARE(m_slots->visibleCount(), 1);
  QVERIFY(m_slots->isVisible(0));
  QCOMPARE(m_slots->activeIndex(), 0);
  QCOMPARE(m_slots->activeEditor(), m_editors[0].get());
  // An empty slot counts as free, so slot 0 is both shown and the next to be filled.
  QCOMPARE(m_slots->freeSlot(), 0);
}

void DocumentSlotsTest::openFillsTheFreeSlotsInTurn() {
  QVERIFY(m_slots->open(makeFile("a.html", "AAA")));
  QCOMPARE(m_slots->path(0), path("a.html"));
  QCOMPARE(m_slots->editor(0)->bytes(), QByteArray("AAA"));
  // A freshly loaded document is not changed.
  QVERIFY(!m_slots->isChanged(0));
  QVERIFY(m_slots->open(makeFile("b.html", "BBB")));
  QCOMPARE(m_slots->path(1), path("b.html"));
  // Opening makes the new slot the active one.
  QCOMPARE(m_slots->activeIndex(), 1);
  QCOMPARE(visiblePaths(), (QStringList{"a.html", "b.html"}));

  // Slot 1 is free again once closed, but not while an untitled page there is typed into.
  m_slots->setActive(0);
  // Slot 0 is unchanged, so it closes without a question and becomes free again.
  QVERIFY(m_slots->closeActive());
  QCOMPARE(m_slots->freeSlot(), 0);
  m_slots->setPath(0, DocumentSlots::untitled());
  m_slots->editor(0)->replaceSelection(QByteArray("typed"));
  QVERIFY(m_slots->isChanged(0));
  // Slot 0 now holds a typed, untitled page and slot 1 holds b.html, so the first free slot is 2.
  QCOMPARE(m_slots->freeSlot(), 2);
}

void DocumentSlotsTest::openTellsWhatChanged() {
  QSignalSpy paths(m_slots.get(), &DocumentSlots::pathChanged);
  QSignalSpy shown(m_slots.get(), &DocumentSlots::visibilityChanged);
  QSignalSpy active(m_slots.get(), &DocumentSlots::activeChanged);
  QSignalSpy changed(m_slots.get(), &DocumentSlots::changedStateChanged);
  openFiles({"a.html", "b.html"});
  // One pathChanged per open, with arguments (slot, path).
  QCOMPARE(paths.count(), 2);
  QCOMPARE(paths.at(1), (QVariantList{1, path("b.html")}));
  // Slot 1 was shown already; slot 2 is shown for b.html.
  QCOMPARE(shown.count(), 1);
  QCOMPARE(shown.at(0), (QVariantList{1, true}));
  // Both opens report activeChanged, the first even though slot 0 was already active at the start.
  QCOMPARE(active.count(), 2);
  QCOMPARE(active.at(1), QVariantList{1});
  QVERIFY(!m_slots->isChanged(1));
  // Only the notification caused by the edit below is counted.
  changed.clear();
  m_slots->editor(1)->replaceSelection(QByteArray("x"));
  QCOMPARE(changed.count(), 1);
  // Arguments are (slot, changed), sent once on the first edit.
  QCOMPARE(changed.at(0), (QVariantList{1, true}));
}

void DocumentSlotsTest::tenthDocumentIsRefused() {
  for (int i = 1; i <= 9; ++i) openFiles({QString("f%1.html").arg(i)});
  QCOMPARE(m_slots->visibleCount(), 9);
  // -1: no slot is free once all nine hold a file.
  QCOMPARE(m_slots->freeSlot(), -1);
  QVERIFY(!m_slots->open(makeFile("tenth.html")));
  QCOMPARE(m_ui->texts("message"), QStringList{"Sorry, Only 9 files open at a time."});
  QCOMPARE(m_ui->beeps, 1);
  // The refused open leaves the last opened slot active and every path as it was.
  QCOMPARE(m_slots->activeIndex(), 8);
  for (int i = 0; i < 9; ++i) QCOMPARE(m_slots->path(i), path(QString("f%1.html").arg(i + 1)));
}

void DocumentSlotsTest::unreadableFileLeavesTheSlotFree() {
  openFiles({"a.html"});
  QSignalSpy paths(m_slots.get(), &DocumentSlots::pathChanged);
  bool raised = false;
  try {
    // A missing file makes open throw rather than return false; nothing may change on the way out:
    // no pathChanged, slot 1 stays empty and hidden, slot 0 stays active.
    m_slots->open(path("missing.html"));
  } catch (const std::exception&) {
    raised = true;
  }
  QVERIFY(raised);
  QCOMPARE(paths.count(), 0);
  QVERIFY(m_slots->path(1).isEmpty());
  QVERIFY(!m_slots->isVisible(1));
  QCOMPARE(m_slots->activeIndex(), 0);
}

void DocumentSlotsTest::alreadyOpenShowsItsSlot() {
  openFiles({"a.html", "b.html"});
  QVERIFY(QDir().mkpath(path("other")));
  // Whole paths: a page of the same name in another folder is another document.
  QVERIFY(!m_slots->showIfOpen(makeFile("other/a.html")));
  QVERIFY(m_ui->texts("message").isEmpty());
  QVERIFY(m_slots->showIfOpen(path("a.html")));
  QCOMPARE(m_ui->texts("message"), QStringList{"A file named \"a.html\" is already open."});
  QCOMPARE(m_ui->beeps, 1);
  // The already open document's slot is activated, though b.html in slot 1 was active.
  QCOMPARE(m_slots->activeIndex(), 0);
}

void DocumentSlotsTest::saveWritesInPlace() {
  openFiles({"a.html"});
  m_slots->activeEditor()->setBytes("edited\r\n");
  m_slots->activeEditor()->setModifiedFlag(true);
  QSignalSpy saved(m_slots.get(), &DocumentSlots::documentSaved);
  QVERIFY(m_slots->saveActive());
  // The bytes are written as they are, CRLF included.
  QCOMPARE(readFileBytes(path("a.html")), QByteArray("edited\r\n"));
  QVERIFY(!m_slots->isChanged(0));
  QCOMPARE(saved.count(), 1);
  // Arguments are (slot, path, flag); the flag is false when an existing file was written over, as
  // saveAs checks with !exists.
  QCOMPARE(saved.at(0), (QVariantList{0, path("a.html"), false}));
  // A named document is saved without a save dialog.
  QVERIFY(m_ui->texts("save").isEmpty());
}

void DocumentSlotsTest::saveOfUntitledAsksForAName() {
  m_slots->activeEditor()->setBytes("new page");
  m_slots->activeEditor()->setModifiedFlag(true);
  // For an untitled page the dialog starts in the folder this callback returns, passed on
  // unchanged.
  m_slots->saveDialogFolder = [this] { return m_dir->path(); };
  QSignalSpy folders(m_slots.get(), &DocumentSlots::saveFolderChosen);
  // Filter 1 adds ".html", so "named" is saved as named.html.
  m_ui->saveChoices.enqueue(FileChoice{path("named"), 1});
  QVERIFY(m_slots->saveActive());
  QCOMPARE(m_ui->lastSaveSpec.initialDir, m_dir->path());
  QCOMPARE(m_slots->path(0), path("named.html"));
  QCOMPARE(readFileBytes(path("named.html")), QByteArray("new page"));
  QCOMPARE(folders.count(), 1);

  // Cancelled: nothing is written and the page stays changed.
  QVERIFY(m_slots->open(makeFile("x.html")));
  m_slots->setPath(1, DocumentSlots::untitled());
  m_slots->activeEditor()->setModifiedFlag(true);
  // No save choice is queued now, so the dialog gives no name and saveActive returns false,
  // leaving path and changed state as they were.
  QVERIFY(!m_slots->saveActive());
  QVERIFY(m_slots->isChanged(1));
  QCOMPARE(m_slots->path(1), DocumentSlots::untitled());
}

void DocumentSlotsTest::saveAs_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("filter");
  QTest::addColumn<bool>("exists");
  // The overwrite answer is queued only in rows where the file exists.
  QTest::addColumn<int>("overwrite");
  QTest::addColumn<QString>("written");  // "" = nothing written
  // Filters 1, 2 and 3 add .html, .htm and .txt to a name without an extension; a typed extension
  // is kept whatever the filter.
  QTest::newRow("html filter adds .html") << "page" << 1 << false << 0 << "page.html";
  QTest::newRow("htm filter adds .htm") << "page" << 2 << false << 0 << "page.htm";
  QTest::newRow("txt filter adds .txt") << "page" << 3 << false << 0 << "page.txt";
  QTest::newRow("own extension kept") << "page.shtml" << 1 << false << 0 << "page.shtml";
  QTest::newRow("overwrite yes") << "old.html" << 1 << true << int(Answer::Yes) << "old.html";
  QTest::newRow("overwrite no") << "old.html" << 1 << true << int(Answer::No) << "";
  QTest::newRow("overwrite cancel") << "old.html" << 1 << true << int(Answer::Cancel) << "";
}

void DocumentSlotsTest::saveAs() {
  QFETCH(QString, typed);
  QFETCH(int, filter);
  QFETCH(bool, exists);
  QFETCH(int, overwrite);
  QFETCH(QString, written);
  // The existing file holds "old bytes", so a refused overwrite can be seen on disk.
  if (exists) makeFile(typed, "old bytes");
  openFiles({"a.html"});
  m_slots->activeEditor()->setBytes("mine");
  m_slots->activeEditor()->setModifiedFlag(true);
  QSignalSpy saved(m_slots.get(), &DocumentSlots::documentSaved);
  m_ui->saveChoices.enqueue(FileChoice{path(typed), filter});
  if (exists) m_ui->answers.enqueue(Answer(overwrite));
  QCOMPARE(m_slots->saveActiveAs(), !written.isEmpty());
  // The dialog starts in the document's own folder.
  QCOMPARE(m_ui->lastSaveSpec.initialDir, m_dir->path() + "/");
  if (exists) QCOMPARE(m_ui->texts("question"), QStringList{typed + " already exists, Overwrite?"});
  if (written.isEmpty()) {
    QCOMPARE(readFileBytes(path(typed)), QByteArray("old bytes"));
    QCOMPARE(m_slots->path(0), path("a.html"));
    QVERIFY(m_slots->isChanged(0));
    QCOMPARE(saved.count(), 0);
    return;
  }
  QCOMPARE(readFileBytes(path(written)), QByteArray("mine"));
  // Save as leaves the original file untouched; the slot now names the new file.
  QCOMPARE(readFileBytes(path("a.html")), QByteArray("<HTML></HTML>\r\n"));
  QCOMPARE(m_slots->path(0), path(written));
  QVERIFY(!m_slots->isChanged(0));
  QCOMPARE(saved.count(), 1);
  // The flag is true only when the file did not exist before.
  QCOMPARE(saved.at(0).at(2).toBool(), !exists);
}

void DocumentSlotsTest::refusedSaveOverFileWritesNothing() {
  openFiles({"a.html"});
  m_slots->activeEditor()->setBytes("mine");
  QList<std::pair<int, QString>> asked;
  // Called with the slot and the path before writing over an existing file; returning false ends
  // the save with false and writes nothing.
  m_slots->beforeSaveOverFile = [&asked](int index, const QString& file) {
    asked.append({index, file});
    return false;
  };
  QVERIFY(!m_slots->saveActive());
  QCOMPARE(asked, (QList<std::pair<int, QString>>{{0, path("a.html")}}));
  QCOMPARE(readFileBytes(path("a.html")), QByteArray("<HTML></HTML>\r\n"));
}

void DocumentSlotsTest::closeWithEachAnswer_data() {
  QTest::addColumn<int>("answer");
  // The untitled case gets no save choice queued, so its save dialog yields no name.
  QTest::addColumn<bool>("named");  // false: the save dialog for an untitled page is cancelled
  QTest::addColumn<bool>("closed");
  QTest::addColumn<QByteArray>("onDisk");
  QTest::newRow("yes saves and closes") << int(Answer::Yes) << true << true << QByteArray("edited");
  QTest::newRow("no closes without saving") << int(Answer::No) << true << true << QByteArray("orig");
  QTest::newRow("cancel keeps it open") << int(Answer::Cancel) << true << false << QByteArray("orig");
  // Yes on an untitled page with its save dialog cancelled keeps the page open, and close.html
  // keeps "orig" since the slot no longer names it.
  QTest::newRow("yes, save dialog cancelled keeps it") << int(Answer::Yes) << false << false << QByteArray("orig");
}

void DocumentSlotsTest::closeWithEachAnswer() {
  QFETCH(int, answer);
  QFETCH(bool, named);
  QFETCH(bool, closed);
  QFETCH(QByteArray, onDisk);
  const QString file = makeFile("close.html", "orig");
  // left.html in slot 0 gives the closed slot a neighbour to activate.
  openFiles({"left.html"});
  QVERIFY(m_slots->open(file));
  if (!named) m_slots->setPath(1, DocumentSlots::untitled());
  m_slots->activeEditor()->setBytes("edited");
  m_slots->activeEditor()->setModifiedFlag(true);
  m_ui->answers.enqueue(Answer(answer));
  QCOMPARE(m_slots->closeActive(), closed);
  // The question names the file, or "Untitled" for an untitled page.
  const QString name = named ? "close.html" : "Untitled";
  QCOMPARE(m_ui->texts("question"), QStringList{name + " has been changed, Save?"});
  QCOMPARE(readFileBytes(file), onDisk);
  if (closed) {
    // A closed slot is cleared whole: hidden, no path, no text, not changed, and slot 0 is active.
    QCOMPARE(visiblePaths(), QStringList{"left.html"});
    QVERIFY(m_slots->path(1).isEmpty());
    QVERIFY(m_slots->editor(1)->bytes().isEmpty());
    QVERIFY(!m_slots->isChanged(1));
    QCOMPARE(m_slots->activeIndex(), 0);
  } else {
    QCOMPARE(visiblePaths().size(), 2);
    QCOMPARE(m_slots->activeEditor()->bytes(), QByteArray("edited"));
    QCOMPARE(m_slots->activeIndex(), 1);
  }
}

void DocumentSlotsTest::closeActivatesNeighbour_data() {
  QTest::addColumn<int>("closeIndex");
  QTest::addColumn<QStringList>("left");
  QTest::addColumn<int>("active");
  // Slots keep their indices after a close: closing slot 1 leaves a.html in slot 0 and c.html in
  // slot 2, so the active value is 2.
  QTest::newRow("middle activates the right one") << 1 << QStringList{"a.html", "c.html"} << 2;
  QTest::newRow("rightmost activates the new rightmost") << 2 << QStringList{"a.html", "b.html"} << 1;
  QTest::newRow("leftmost activates the next") << 0 << QStringList{"b.html", "c.html"} << 1;
}

void DocumentSlotsTest::closeActivatesNeighbour() {
  QFETCH(int, closeIndex);
  QFETCH(QStringList, left);
  QFETCH(int, active);
  openFiles({"a.html", "b.html", "c.html"});
  m_slots->setActive(closeIndex);
  QVERIFY(m_slots->closeActive());
  QCOMPARE(visiblePaths(), left);
  QCOMPARE(m_slots->activeIndex(), active);
  // Unchanged documents close without a question.
  QVERIFY(m_ui->texts("question").isEmpty());
}

void DocumentSlotsTest::closingTheLastShowsSlotOneAgain() {
  openFiles({"a.html", "b.html"});
  m_slots->setActive(0);
  QVERIFY(m_slots->closeActive());
  // After the first close slot 1 (b.html) is active; closing it leaves no document, and slot 0 is
  // shown again, empty.
  QVERIFY(m_slots->closeActive());
  QCOMPARE(m_slots->visibleCount(), 1);
  QVERIFY(m_slots->isVisible(0));
  QVERIFY(m_slots->path(0).isEmpty());
  QCOMPARE(m_slots->activeIndex(), 0);
}

void DocumentSlotsTest::closeAllAsksFromTheRight() {
  openFiles({"a.html", "b.html", "c.html"});
  // Slots 0 and 2 are changed; b.html in slot 1 is not and closes without a question.
  for (int i : {0, 2}) {
    m_slots->editor(i)->setBytes("changed");
    m_slots->editor(i)->setModifiedFlag(true);
  }
  // One No for each question; closeAll asks from the right, c.html before a.html.
  m_ui->answers.enqueue(Answer::No);
  m_ui->answers.enqueue(Answer::No);
  QVERIFY(m_slots->closeAll());
  QCOMPARE(m_ui->texts("question"), (QStringList{"c.html has been changed, Save?", "a.html has been changed, Save?"}));
  QCOMPARE(m_slots->visibleCount(), 1);
  // Every slot is emptied, and one slot is still shown.
  for (int i = 0; i < DocumentSlots::SlotCount; ++i) QVERIFY(m_slots->path(i).isEmpty());
}

void DocumentSlotsTest::closeAllStopsAtRefusedSave() {
  openFiles({"a.html", "b.html", "c.html"});
  // c.html in slot 2 is unchanged and closes silently; slot 1 is the first question.
  m_slots->setPath(1, DocumentSlots::untitled());
  for (int i : {0, 1}) {
    m_slots->editor(i)->setBytes("changed");
    m_slots->editor(i)->setModifiedFlag(true);
  }
  // Yes for the untitled page, whose save dialog is then cancelled: the loop stops there.
  m_ui->answers.enqueue(Answer::Yes);
  QVERIFY(!m_slots->closeAll());
  QCOMPARE(m_ui->texts("question"), QStringList{"Untitled has been changed, Save?"});
  // Yes opened exactly one save dialog, which got no name, and closeAll returns false.
  QCOMPARE(m_ui->texts("save").size(), 1);
  QCOMPARE(visiblePaths(), (QStringList{"a.html", "Untitled"}));
  // The slot where closing stopped is left active.
  QCOMPARE(m_slots->activeIndex(), 1);
  // The documents left of the refusal were never asked about and keep their text.
  QCOMPARE(m_slots->editor(0)->bytes(), QByteArray("changed"));
  QVERIFY(m_slots->isChanged(0));
  QVERIFY(m_slots->isChanged(1));
}

QTEST_MAIN(DocumentSlotsTest)
#include "documentslots_test.moc"
