/*
 * Each of the nine editor slots keeps a state record: a generation counter raised on every edit, a
 * pause timer that asks the background checker for a check, and the problems, mark handles and
 * in-line offsets of the last result applied. Edits go through onTextChanged, and path, load or
 * highlighter changes go through onPathChanged; both start or stop the pause. requestCheck sends a
 * snapshot tagged with the current generation, and onChecked drops any reply whose generation is
 * stale before showProblems marks the editor. refreshBadge and refreshPane redraw the tab count
 * and the pane from that state, and the pane's line numbers are re-read from the marks after
 * edits. F8 steps and pane clicks jump to where each mark stands now, and Tidy Up rewrites the
 * selection or the page in one batch.
 */
#include "editor/window/ProblemsArea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/checking/BackgroundChecker.h"
#include "platform/TIniFile.h"
#include "platform/UiServices.h"

namespace orvane {

using namespace ::platform;

namespace {

// The settings section and keys are shared by readSettings and writeSettings, so the stored values
// read back under the same names.
const QString kOptions = QStringLiteral("Options");
const QString kCheckAsYouTypeKey = QStringLiteral("CheckAsYouType");
const QString kTidyConfigKey = QStringLiteral("TidyConfig");
// The pane's line numbers follow edits a moment after them, not on every key.
constexpr int kPaneLinesDelayMs = 150;
// This is the pane's starting height in pixels; buildPane gives the rest of the splitter to the
// editor.
constexpr int kPaneHeight = 130;

// These are the column indexes of lvProblems, in the order of its header labels.
enum Column { LineColumn, ColumnColumn, MessageColumn };

// Any severity other than Error gets a warning mark.
TPlusMemo::ProblemKind kindOf(const Problem& problem) {
  return problem.severity == ProblemSeverity::Error ? TPlusMemo::ProblemKind::Error : TPlusMemo::ProblemKind::Warning;
}

QString severityText(const Problem& problem) {
  return problem.severity == ProblemSeverity::Error ? QStringLiteral("Error") : QStringLiteral("Warning");
}

// The count on a tab: white figures on red (errors) or amber (warnings only).
QLabel* newBadge(const QString& text, const QString& colour) {
  auto* badge = new QLabel(text);
  badge->setObjectName(QStringLiteral("lblProblemCount"));
  // The colour is kept as a property so that refreshBadge can tell when an existing badge already
  // shows the same count and colour, and keep it.
  badge->setProperty("colour", colour);
  badge->setAlignment(Qt::AlignCenter);
  badge->setStyleSheet(
      QStringLiteral("QLabel { color: white; background: %1; border-radius: 7px; padding: 0 4px; }").arg(colour));
  badge->setMinimumWidth(16);
  badge->adjustSize();
  return badge;
}

}  // namespace

ProblemsArea::ProblemsArea(Workspace& workspace, const Controls& controls)
    : Area(workspace), m_controls(controls), m_checker(new BackgroundChecker(this)) {
  buildMenu(controls.mmTools);
  buildPane(controls.documentSplitter);
  connect(m_checker, &BackgroundChecker::checked, this, &ProblemsArea::onChecked);
  m_paneLinesTimer = new QTimer(this);
  m_paneLinesTimer->setSingleShot(true);
  m_paneLinesTimer->setInterval(kPaneLinesDelayMs);
  connect(m_paneLinesTimer, &QTimer::timeout, this, &ProblemsArea::refreshPaneLines);
  // Each slot has its own single-shot pause. Every edit restarts it, so a check is asked for only
  // PauseMs after the last change in that slot.
  for (int i = 0; i < SlotCount; ++i) {
    SlotState& slot = m_slots[size_t(i)];
    slot.pause = new QTimer(this);
    slot.pause->setSingleShot(true);
    slot.pause->setInterval(PauseMs);
    connect(slot.pause, &QTimer::timeout, this, [this, i] { requestCheck(i); });
    TPlusMemo* memo = workspace.documents().editor(i);
    connect(memo, &TPlusMemo::changed, this, [this, i] { onTextChanged(i); });
    // A load or a highlighter change can change whether the slot counts as HTML, so both go
    // through onPathChanged and not onTextChanged.
    connect(memo, &TPlusMemo::fileLoaded, this, [this, i] { onPathChanged(i); });
    connect(memo, &TPlusMemo::highlighterChanged, this, [this, i] { onPathChanged(i); });
  }
  connect(&workspace.documents(), &DocumentSlots::pathChanged, this, [this](int index) { onPathChanged(index); });
  connect(controls.pgcEdit, &QTabWidget::currentChanged, this, &ProblemsArea::refreshPane);
  // This settles every slot's timer, margin, badge and pane once at start, before any signal
  // arrives.
  for (int i = 0; i < SlotCount; ++i) onPathChanged(i);
}

// The checker's thread is stopped before the editors it reports on go.
ProblemsArea::~ProblemsArea() { delete m_checker; }

void ProblemsArea::buildMenu(QMenu* mmTools) {
  mmTools->addSeparator();
  // Adds one Tools item. An item with a shortcut is also added to the main window, so its key
  // works while the menu is closed.
  auto item = [&](const char* name, const QString& caption, const QKeySequence& key = {}) {
    QAction* a = mmTools->addAction(caption);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) {
      a->setShortcut(key);
      workspace().mainWindow()->addAction(a);
    }
    return a;
  };
  mmiCheckAsYouType = item("mmiCheckAsYouType", QStringLiteral("Check HTML as You &Type"));
  mmiCheckAsYouType->setCheckable(true);
  // The item is on by default; readSettings replaces this with the stored value.
  mmiCheckAsYouType->setChecked(true);
  mmiCheckNow = item("mmiCheckNow", QStringLiteral("Check Page &Now"), QKeySequence(Qt::CTRL | Qt::Key_F8));
  mmiNextProblem = item("mmiNextProblem", QStringLiteral("Ne&xt Problem"), QKeySequence(Qt::Key_F8));
  mmiPreviousProblem =
      item("mmiPreviousProblem", QStringLiteral("Pre&vious Problem"), QKeySequence(Qt::SHIFT | Qt::Key_F8));
  mmiTidyUp = item("mmiTidyUp", QStringLiteral("Tidy &Up"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
  connectClick(mmiCheckAsYouType, &ProblemsArea::mmiCheckAsYouTypeClick);
  connectClick(mmiCheckNow, &ProblemsArea::mmiCheckNowClick);
  connectClick(mmiNextProblem, &ProblemsArea::mmiNextProblemClick);
  connectClick(mmiPreviousProblem, &ProblemsArea::mmiPreviousProblemClick);
  connectClick(mmiTidyUp, &ProblemsArea::mmiTidyUpClick);
}

void ProblemsArea::buildPane(QSplitter* splitter) {
  pnlProblems = new QWidget(splitter);
  pnlProblems->setObjectName(QStringLiteral("pnlProblems"));
  auto* layout = new QVBoxLayout(pnlProblems);
  layout->setContentsMargins(2, 2, 2, 0);
  layout->setSpacing(1);
  lblProblems = new QLabel(pnlProblems);
  lblProblems->setObjectName(QStringLiteral("lblProblems"));
  lvProblems = new QTreeWidget(pnlProblems);
  lvProblems->setObjectName(QStringLiteral("lvProblems"));
  lvProblems->setRootIsDecorated(false);
  lvProblems->setUniformRowHeights(true);
  lvProblems->setHeaderLabels({QStringLiteral("Line"), QStringLiteral("Column"), QStringLiteral("Message")});
  lvProblems->header()->setStretchLastSection(true);
  lvProblems->setColumnWidth(LineColumn, 60);
  lvProblems->setColumnWidth(ColumnColumn, 60);
  layout->addWidget(lblProblems);
  layout->addWidget(lvProblems, 1);
  // The editor side (index 0) takes all growth and cannot be collapsed, and the pane starts at
  // kPaneHeight. For example, a 600-pixel splitter gets 470 and 130. qMax keeps the editor at
  // least 1 pixel while the splitter has no height yet.
  splitter->addWidget(pnlProblems);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  splitter->setCollapsible(0, false);
  splitter->setSizes({qMax(1, splitter->height() - kPaneHeight), kPaneHeight});
  // Both a click and an activation (Enter or a double-click) jump to the problem.
  connectGuarded(lvProblems, &QTreeWidget::itemClicked, this, &ProblemsArea::lvProblemsClick);
  connectGuarded(lvProblems, &QTreeWidget::itemActivated, this, &ProblemsArea::lvProblemsClick);
}

// ---------------------------------------------------------------- settings

void ProblemsArea::readSettings(const TIniFile& ini) {
  mmiCheckAsYouType->setChecked(ini.ReadBool(kOptions, kCheckAsYouTypeKey, true));
  m_tidyConfigFile = ini.ReadString(kOptions, kTidyConfigKey, QString());
  // Every slot is looked at again, because the stored check-as-you-type value may differ from the
  // default set in buildMenu.
  for (int i = 0; i < SlotCount; ++i) onPathChanged(i);
}

void ProblemsArea::writeSettings(TIniFile& ini) const {
  ini.WriteBool(kOptions, kCheckAsYouTypeKey, mmiCheckAsYouType->isChecked());
  // Written (empty at first) so the author finds the key in the file to point at a tidy configuration.
  ini.WriteString(kOptions, kTidyConfigKey, m_tidyConfigFile);
}

// Checks and Tidy Up both receive only the tidy configuration path.
CheckSettings ProblemsArea::settings() const { return CheckSettings{m_tidyConfigFile}; }

// ---------------------------------------------------------------- when to check

bool ProblemsArea::isHtmlSlot(int index) const {
  const TPlusMemo* memo = documents().editor(index);
  // A slot counts as HTML only when its highlighter is HTML and its name is an HTML document name.
  return memo->highlighter() == TPlusMemo::Highlighter::Html && isHtmlDocumentName(documents().path(index));
}

bool ProblemsArea::checksAsYouType(int index) const {
  // For example, with the option on, a 6 MB HTML page is over AutoCheckLimitBytes (5,242,880
  // bytes), so it is checked only through Check Page Now.
  return mmiCheckAsYouType->isChecked() && isHtmlSlot(index) &&
         documents().editor(index)->textLength() <= AutoCheckLimitBytes;
}

int ProblemsArea::activeIndex() const {
  // This falls back to slot 0 when the active editor matches no slot.
  for (int i = 0; i < SlotCount; ++i)
    if (documents().editor(i) == activeMemo()) return i;
  return 0;
}

void ProblemsArea::onTextChanged(int index) {
  SlotState& slot = m_slots[size_t(index)];
  // The generation rises on every edit, even when no check will run, so onChecked always sees a
  // reply for an older snapshot as stale.
  ++slot.generation;
  if (checksAsYouType(index)) slot.pause->start();
  // The pane's line numbers are refreshed after kPaneLinesDelayMs, and only for the active slot
  // when it has problems.
  if (!slot.problems.isEmpty() && index == activeIndex()) m_paneLinesTimer->start();
}

void ProblemsArea::onPathChanged(int index) {
  SlotState& slot = m_slots[size_t(index)];
  if (checksAsYouType(index)) {
    slot.pause->start();
  } else {
    slot.pause->stop();
    // A page checked on request keeps its marks; one that is no longer HTML loses them.
    if (!mmiCheckAsYouType->isChecked() || !isHtmlSlot(index)) forgetProblems(index);
  }
  refreshBadge(index);
  if (index == activeIndex()) refreshPane();
}

// Called from the pause timer and from Check Page Now. Stopping the pause first keeps a timer that
// is still running from sending a second request for the same text.
void ProblemsArea::requestCheck(int index) {
  SlotState& slot = m_slots[size_t(index)];
  slot.pause->stop();
  TPlusMemo* memo = documents().editor(index);
  // An empty page (a closed slot, a new blank document) has nothing to tell.
  if (memo->textLength() == 0) {
    m_checker->cancel(index);
    slot.pendingGeneration = 0;
    forgetProblems(index);
    return;
  }
  // pendingGeneration records what was asked for, so waitForCheck knows that a reply is still due.
  slot.pendingGeneration = slot.generation;
  m_checker->request(index, slot.generation, memo->bytes(), settings());
}

void ProblemsArea::onChecked(int index, quint64 generation, const CheckResult& result) {
  SlotState& slot = m_slots[size_t(index)];
  // A reply for the awaited generation clears the pending mark, even when it is dropped just below
  // as stale.
  if (slot.pendingGeneration == generation) slot.pendingGeneration = 0;
  // The text changed since the snapshot: its places would be wrong, and the next pause
  // checks it again. The marks shown meanwhile move with the edits.
  if (generation != slot.generation) return;
  // A failure clears the marks. Its message goes to the pane's label and the status bar only for
  // the active slot.
  if (!result.failure.isEmpty()) {
    forgetProblems(index);
    if (index == activeIndex()) {
      lblProblems->setText(result.failure);
      workspace().showStatusMessage(result.failure);
    }
    return;
  }
  showProblems(index, result.problems);
}

bool ProblemsArea::waitForCheck(int index, int timeoutMs) {
  const SlotState& slot = m_slots[size_t(index)];
  QElapsedTimer clock;
  clock.start();
  // The loop waits while the pause still runs (no check asked for yet) or a reply is due. It
  // returns false once timeoutMs has passed. Events run in 20 ms slices so the timers and the
  // checker's signal can arrive.
  while (slot.pause->isActive() || slot.pendingGeneration != 0) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// ---------------------------------------------------------------- marks, badge, pane

void ProblemsArea::showProblems(int index, QList<Problem> problems) {
  SlotState& slot = m_slots[size_t(index)];
  TPlusMemo* memo = documents().editor(index);
  // The page's order: F8 and the pane go down the page.
  std::stable_sort(problems.begin(), problems.end(),
                   [](const Problem& a, const Problem& b) { return a.position < b.position; });
  memo->clearProblemMarks();
  slot.markHandles.clear();
  slot.offsetsInLine.clear();
  for (const Problem& problem : problems) {
    // markHandles and offsetsInLine stay index for index with problems: row n's mark, and its
    // distance from the start of its line. For example, a problem at 1040 on a line starting at
    // 1000 keeps offset 40, which currentPosition adds back after edits move the line.
    slot.markHandles.append(memo->addProblemMark(problem.position, problem.length, kindOf(problem)));
    slot.offsetsInLine.append(problem.position - memo->lineStartPosition(problem.line));
  }
  slot.problems = std::move(problems);
  // checked means that a result was applied, even one with no problems. It keeps the margin and
  // the pane shown.
  slot.checked = true;
  refreshBadge(index);
  if (index == activeIndex()) refreshPane();
  emit problemsShown(index);
}

void ProblemsArea::forgetProblems(int index) {
  SlotState& slot = m_slots[size_t(index)];
  // The editor's marks are cleared only when some may have been drawn.
  if (slot.checked || !slot.problems.isEmpty()) documents().editor(index)->clearProblemMarks();
  slot.problems.clear();
  slot.markHandles.clear();
  slot.offsetsInLine.clear();
  slot.checked = false;
  refreshBadge(index);
  if (index == activeIndex()) refreshPane();
}

int ProblemsArea::currentPosition(int index, int row) const {
  const SlotState& slot = m_slots[size_t(index)];
  const TPlusMemo* memo = documents().editor(index);
  const int line = memo->problemMarkLine(slot.markHandles.at(row));
  // A mark that reports no line falls back to the reported position, capped at the text's end.
  if (line <= 0) return qMin(slot.problems.at(row).position, memo->textLength());
  const int lineStart = memo->lineStartPosition(line);
  const int nextLine = line < memo->lineCount() ? memo->lineStartPosition(line + 1) : memo->textLength();
  return qMin(lineStart + slot.offsetsInLine.at(row), nextLine);
}

void ProblemsArea::refreshBadge(int index) {
  const SlotState& slot = m_slots[size_t(index)];
  TPlusMemo* memo = documents().editor(index);
  // The margin shows for slots checked as you type or checked on request.
  memo->setProblemMarginShown(checksAsYouType(index) || slot.checked);
  QTabBar* tabs = m_controls.pgcEdit->tabBar();
  QWidget* old = tabs->tabButton(index, QTabBar::RightSide);
  int errors = 0;
  for (const Problem& problem : slot.problems) errors += problem.severity == ProblemSeverity::Error ? 1 : 0;
  // No problems gives an empty text, which removes the badge below. Any error makes it red;
  // warnings alone make it amber.
  const QString text = slot.problems.isEmpty() ? QString() : QString::number(slot.problems.size());
  const QString colour = errors > 0 ? QStringLiteral("#c62828") : QStringLiteral("#b77900");
  // When the count and colour are the same, the existing badge is left as it is.
  if (auto* badge = qobject_cast<QLabel*>(old); badge && badge->text() == text && badge->property("colour") == colour)
    return;
  // A new badge for a new count: the tab bar sizes its buttons when they are set.
  tabs->setTabButton(index, QTabBar::RightSide, nullptr);
  if (old) old->deleteLater();
  if (text.isEmpty()) return;
  auto* badge = newBadge(text, colour);
  // The tooltip gives the error and warning counts separately.
  badge->setToolTip(problemCountText(errors, int(slot.problems.size()) - errors));
  tabs->setTabButton(index, QTabBar::RightSide, badge);
}

void ProblemsArea::refreshPane() {
  const int index = activeIndex();
  const SlotState& slot = m_slots[size_t(index)];
  const bool large = documents().editor(index)->textLength() > AutoCheckLimitBytes;
  // An empty page (a new "Untitled" one) has nothing to list: no pane for it.
  const bool empty = documents().editor(index)->textLength() == 0;
  // The pane shows for a page with text that was checked, or that is HTML with check-as-you-type
  // on, even when the page is too large to be checked automatically.
  pnlProblems->setVisible(!empty && (slot.checked || (mmiCheckAsYouType->isChecked() && isHtmlSlot(index))));
  lvProblems->clear();
  int errors = 0;
  QList<QTreeWidgetItem*> rows;
  rows.reserve(slot.problems.size());
  // The icons are fetched once per refresh, not once per row.
  const QIcon errorIcon = qApp->style()->standardIcon(QStyle::SP_MessageBoxCritical);
  const QIcon warningIcon = qApp->style()->standardIcon(QStyle::SP_MessageBoxWarning);
  for (const Problem& problem : slot.problems) {
    const bool error = problem.severity == ProblemSeverity::Error;
    errors += error ? 1 : 0;
    auto* row = new QTreeWidgetItem({QString::number(problem.line), QString::number(problem.column),
                                     severityText(problem) + QStringLiteral(": ") + problem.message});
    row->setIcon(MessageColumn, error ? errorIcon : warningIcon);
    rows.append(row);
  }
  lvProblems->addTopLevelItems(rows);
  // An unchecked large HTML page points to Check Page Now, other unchecked pages say "not checked
  // yet", and checked pages show the counts.
  if (!slot.checked && large && isHtmlSlot(index))
    lblProblems->setText(QStringLiteral("Problems: pages over 5 MB are checked on request (Tools > Check Page Now)"));
  else if (!slot.checked)
    lblProblems->setText(QStringLiteral("Problems: not checked yet"));
  else
    lblProblems->setText(QStringLiteral("Problems: ") + problemCountText(errors, int(slot.problems.size()) - errors));
  // The rows were built with the lines the checker reported; this replaces them with the lines
  // where the marks stand now.
  refreshPaneLines();
}

// The rows' line numbers as the marks stand now (they moved with edits above them).
void ProblemsArea::refreshPaneLines() {
  const int index = activeIndex();
  const SlotState& slot = m_slots[size_t(index)];
  const TPlusMemo* memo = documents().editor(index);
  // Rows and handles are walked only as far as both go. A mark that reports no line leaves its
  // row's number as it was.
  const int rows = qMin(lvProblems->topLevelItemCount(), int(slot.markHandles.size()));
  for (int row = 0; row < rows; ++row) {
    const int line = memo->problemMarkLine(slot.markHandles.at(row));
    if (line > 0) lvProblems->topLevelItem(row)->setText(LineColumn, QString::number(line));
  }
}

// ---------------------------------------------------------------- commands

void ProblemsArea::mmiCheckAsYouTypeClick() {
  // Turning the option off drops every slot's marks. Turning it on schedules a check for each HTML
  // slot under the size limit.
  for (int i = 0; i < SlotCount; ++i) onPathChanged(i);
}

void ProblemsArea::mmiCheckNowClick() {
  const int index = activeIndex();
  // This runs whatever the option and the size limit are.
  requestCheck(index);
  refreshBadge(index);
}

void ProblemsArea::lvProblemsClick(QTreeWidgetItem* item) {
  const int row = lvProblems->indexOfTopLevelItem(item);
  const int index = activeIndex();
  // Rows match problems one to one; a row outside that range is ignored.
  if (row < 0 || row >= m_slots[size_t(index)].problems.size()) return;
  activeMemo()->goToPosition(currentPosition(index, row));
  activeMemo()->setFocus();
}

void ProblemsArea::mmiNextProblemClick() { stepToProblem(+1); }
void ProblemsArea::mmiPreviousProblemClick() { stepToProblem(-1); }

// The next problem after the caret (or the one before it), round the page's ends.
void ProblemsArea::stepToProblem(int direction) {
  const int index = activeIndex();
  const SlotState& slot = m_slots[size_t(index)];
  const int count = int(slot.problems.size());
  if (count == 0) {
    ui().beep();
    return;
  }
  const int caret = activeMemo()->caretPosition();
  // Going forward, this finds the first problem whose current position lies after the caret, else
  // wraps to the first. Going back, it finds the last one before the caret, else wraps to the
  // last. For example, with problems at 10, 50 and 90 and the caret at 50, forward goes to 90 and
  // back goes to 10.
  int target = direction > 0 ? 0 : count - 1;
  for (int step = 0; step < count; ++step) {
    const int row = direction > 0 ? step : count - 1 - step;
    const int position = currentPosition(index, row);
    if (direction > 0 ? position > caret : position < caret) {
      target = row;
      break;
    }
  }
  activeMemo()->goToPosition(currentPosition(index, target));
  // The pane row is selected only when the pane has that many rows.
  if (target < lvProblems->topLevelItemCount()) lvProblems->setCurrentItem(lvProblems->topLevelItem(target));
  const Problem& problem = slot.problems.at(target);
  workspace().showStatusMessage(QStringLiteral("Problem %1 of %2: %3: %4")
                                    .arg(target + 1)
                                    .arg(count)
                                    .arg(severityText(problem), problem.message));
}

void ProblemsArea::mmiTidyUpClick() {
  TPlusMemo* memo = activeMemo();
  int from = memo->selStart();
  int length = memo->selLength();
  // A negative length means the selection runs backward; it becomes a start and a positive length.
  // For example, start 120 and length −20 give from 100 and length 20.
  if (length < 0) {
    from += length;
    length = -length;
  }
  // With no selection, the whole page is tidied as a full document; a selection is tidied as a
  // fragment.
  const bool fragment = length > 0;
  if (!fragment) {
    from = 0;
    length = memo->textLength();
  }
  const QByteArray original = memo->bytesBetween(from, from + length);
  const TidyUpResult result = tidyUpHtml(original, fragment, memo->lineEnd(), settings());
  if (!result.ok()) {
    ui().beep();
    ui().showMessage(result.failure);
    return;
  }
  QByteArray tidied = result.tidied;
  // A piece that did not end a line is put back without the line end tidy closes it with.
  const QByteArray lineEnd = memo->lineEnd();
  if (fragment && !original.endsWith('\n') && !original.endsWith('\r') && tidied.endsWith(lineEnd))
    tidied.chop(lineEnd.size());
  // When nothing changed, nothing is replaced, so no edit is made.
  if (tidied == original) {
    workspace().showStatusMessage(QStringLiteral("Tidy Up: the text is already tidy"));
    return;
  }
  const int caret = memo->caretPosition();
  // The batch wraps the selection and replacement so they count as one step.
  memo->beginBatch();
  memo->setSelStart(from);
  memo->setSelLength(length);
  memo->replaceSelection(tidied);
  memo->endBatch();
  // A tidied fragment stays selected at its new length. A whole-page tidy puts the caret back at
  // its old offset, capped at the new text's end.
  if (fragment) {
    memo->setSelStart(from);
    memo->setSelLength(int(tidied.size()));
  } else {
    memo->goToPosition(qMin(caret, memo->textLength()));
  }
  memo->setFocus();
}

}  // namespace orvane
