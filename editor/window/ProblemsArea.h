#pragma once
// HTML checked as you type: a pause in typing starts a check of the page (on the worker of
// BackgroundChecker), whose problems are marked in the editor, counted on the tab and
// listed in the problems pane under the editor; F8 / Shift+F8 step through them. Tools >
// Tidy Up tidies the selection or the whole page as one undo step.
#include <QList>
#include <array>

#include "editor/checking/HtmlCheck.h"
#include "editor/window/Area.h"

class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class TIniFile;
}  // namespace platform

namespace orvane {

class BackgroundChecker;

class ProblemsArea : public Area {
  Q_OBJECT
public:
  static constexpr int SlotCount = 9;
  // Pages above this size are checked only on request (Check Page Now).
  static constexpr int AutoCheckLimitBytes = 5 * 1024 * 1024;
  // The pause in typing after which a page is checked.
  static constexpr int PauseMs = 300;

  struct Controls {
    QMenu* mmTools = nullptr;
    QTabWidget* pgcEdit = nullptr;
    // The pane goes under the document tabs, in this splitter.
    QSplitter* documentSplitter = nullptr;
  };
  ProblemsArea(Workspace& workspace, const Controls& controls);
  ~ProblemsArea() override;

  QAction* mmiCheckAsYouType = nullptr;
  QAction* mmiCheckNow = nullptr;
  QAction* mmiNextProblem = nullptr;
  QAction* mmiPreviousProblem = nullptr;
  QAction* mmiTidyUp = nullptr;
  QWidget* pnlProblems = nullptr;
  QLabel* lblProblems = nullptr;
  QTreeWidget* lvProblems = nullptr;

  void readSettings(const platform::TIniFile& ini);
  void writeSettings(platform::TIniFile& ini) const;

  void mmiCheckAsYouTypeClick();
  void mmiCheckNowClick();
  void mmiNextProblemClick();
  void mmiPreviousProblemClick();
  void mmiTidyUpClick();
  void lvProblemsClick(QTreeWidgetItem* item);

  // The problems shown for slot `index` (in the order of the page), for tests and the pane.
  const QList<Problem>& problemsOf(int index) const { return m_slots[size_t(index)].problems; }
  // Where problem `row` of slot `index` stands now (it moves with edits above it).
  int currentPosition(int index, int row) const;
  // Whether slot `index` is checked as its text changes.
  bool checksAsYouType(int index) const;
  // Waits (running the event loop) until no check of slot `index` is pending: for tests and
  // benchmarks.
  bool waitForCheck(int index, int timeoutMs = 30000);

signals:
  // A check's result was applied to slot `index`.
  void problemsShown(int index);

private:
  struct SlotState {
    quint64 generation = 0;
    // The generation that a check was asked for and has not reported yet (0: none).
    quint64 pendingGeneration = 0;
    QList<Problem> problems;
    QList<int> markHandles;
    QList<int> offsetsInLine;
    bool checked = false;
    QTimer* pause = nullptr;
  };

  void buildMenu(QMenu* mmTools);
  void buildPane(QSplitter* splitter);
  void onTextChanged(int index);
  void onPathChanged(int index);
  void requestCheck(int index);
  void onChecked(int index, quint64 generation, const CheckResult& result);
  void showProblems(int index, QList<Problem> problems);
  void forgetProblems(int index);
  void refreshBadge(int index);
  void refreshPane();
  void refreshPaneLines();
  void stepToProblem(int direction);
  int activeIndex() const;
  bool isHtmlSlot(int index) const;
  CheckSettings settings() const;

  Controls m_controls;
  BackgroundChecker* m_checker = nullptr;
  std::array<SlotState, SlotCount> m_slots{};
  QTimer* m_paneLinesTimer = nullptr;
  QString m_tidyConfigFile;
};

}  // namespace orvane
