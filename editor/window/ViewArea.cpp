/*
 * Fills the View menu and the status bar's caret label, and applies line numbers, zoom and the
 * line end for new documents to every editor slot at once. The menu actions are built and
 * connected in the constructor; readSettings later overrides their defaults (line numbers on, CR
 * LF, zoom 0) from the [Options] section, and writeSettings stores them there again. Zoom is held
 * in m_zoom as points added to the font and stays within -10 to 20. Caret moves in any editor
 * restart one zero-interval single-shot timer, which then shows the active editor's place.
 */
#include "editor/window/ViewArea.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>

#include "platform/TIniFile.h"

namespace orvane {

using namespace ::platform;

namespace {
const QString kOptions = QStringLiteral("Options");
const QString kLineNumbersKey = QStringLiteral("LineNumbers");
const QString kNewLineEndsKey = QStringLiteral("NewLineEnds");
const QString kZoomKey = QStringLiteral("Zoom");
// Scintilla's own limits of its zoom, in points added to the font.
constexpr int kZoomMin = -10;
constexpr int kZoomMax = 20;

// Helper that names each action with objectName and gives it its shortcuts; an empty key list
// leaves the action without a shortcut.
QAction* menuItem(QMenu* menu, const char* name, const QString& caption, const QList<QKeySequence>& keys = {}) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  action->setShortcuts(keys);
  return action;
}
}  // namespace

ViewArea::ViewArea(Workspace& workspace, QMenu* mmView, QStatusBar* statusBar) : Area(workspace) {
  mmiLineNumbers = menuItem(mmView, "mmiLineNumbers", QStringLiteral("&Line Numbers"));
  mmiLineNumbers->setCheckable(true);
  // Checked until readSettings says otherwise; applyLineNumbers at the end of the constructor
  // makes the editors match.
  mmiLineNumbers->setChecked(true);
  mmView->addSeparator();
  mmiZoomIn = menuItem(mmView, "mmiZoomIn", QStringLiteral("Zoom &In"),
                       {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                        // "+" is a shifted key on most keyboards
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus)});
  mmiZoomOut = menuItem(mmView, "mmiZoomOut", QStringLiteral("Zoom &Out"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  mmiZoomReset = menuItem(mmView, "mmiZoomReset", QStringLiteral("&Reset Zoom"), {QKeySequence(Qt::CTRL | Qt::Key_0)});
  mmView->addSeparator();
  mmiNewLineEnds = mmView->addMenu(QStringLiteral("Line &ends for new documents"));
  mmiNewLineEnds->setObjectName(QStringLiteral("mmiNewLineEnds"));
  mmiNewLineEndsCRLF = menuItem(mmiNewLineEnds, "mmiNewLineEndsCRLF", QStringLiteral("CR LF (Windows)"));
  mmiNewLineEndsLF = menuItem(mmiNewLineEnds, "mmiNewLineEndsLF", QStringLiteral("LF (Linux, macOS)"));
  // The group makes the two line-end items exclusive, so exactly one stays checked once CR LF is
  // checked below.
  auto* lineEnds = new QActionGroup(this);
  for (QAction* action : {mmiNewLineEndsCRLF, mmiNewLineEndsLF}) {
    action->setCheckable(true);
    lineEnds->addAction(action);
  }
  mmiNewLineEndsCRLF->setChecked(true);
  // Adding the View actions to the main window keeps their shortcuts working while the menu is
  // closed.
  for (QAction* action : mmView->actions()) workspace.mainWindow()->addAction(action);

  lblCaretPosition = new QLabel(statusBar);
  lblCaretPosition->setObjectName(QStringLiteral("lblCaretPosition"));
  statusBar->addPermanentWidget(lblCaretPosition);
  m_caretTimer = new QTimer(this);
  m_caretTimer->setSingleShot(true);
  m_caretTimer->setInterval(0);
  connect(m_caretTimer, &QTimer::timeout, this, &ViewArea::showCaretPosition);
  // Every slot's editor is connected, not only the active one. A move in any of them only restarts
  // the timer, and the label always shows the active editor.
  for (int i = 0; i < SlotCount; ++i)
    connect(workspace.documents().editor(i), &TPlusMemo::caretMoved, m_caretTimer, qOverload<>(&QTimer::start));

  connectGuarded(mmiLineNumbers, &QAction::triggered, this, &ViewArea::mmiLineNumbersClick);
  connectGuarded(mmiZoomIn, &QAction::triggered, this, &ViewArea::mmiZoomInClick);
  connectGuarded(mmiZoomOut, &QAction::triggered, this, &ViewArea::mmiZoomOutClick);
  connectGuarded(mmiZoomReset, &QAction::triggered, this, &ViewArea::mmiZoomResetClick);
  connectGuarded(lineEnds, &QActionGroup::triggered, this, &ViewArea::mmiNewLineEndsClick);
  applyLineNumbers();
  // Shows a caret place straight away instead of an empty label before the first move.
  showCaretPosition();
}

QString ViewArea::caretPositionText(int line, int column) {
  return QStringLiteral("Line %1, Column %2").arg(line).arg(column);
}

void ViewArea::showCaretPosition() {
  const TPlusMemo* memo = activeMemo();
  lblCaretPosition->setText(caretPositionText(memo->caretLine(), memo->caretColumn()));
}

void ViewArea::applyLineNumbers() {
  for (int i = 0; i < SlotCount; ++i)
    workspace().documents().editor(i)->setLineNumbersShown(mmiLineNumbers->isChecked());
}

void ViewArea::mmiLineNumbersClick() { applyLineNumbers(); }

void ViewArea::zoomAll(int delta) {
  // A delta of 0 resets to 0 rather than adding nothing. Otherwise the sum is clamped: at 20,
  // zooming in stays at 20, and at -10, zooming out stays at -10.
  m_zoom = delta == 0 ? 0 : qBound(kZoomMin, m_zoom + delta, kZoomMax);
  for (int i = 0; i < SlotCount; ++i) workspace().documents().editor(i)->zoomTo(m_zoom);
}

void ViewArea::mmiZoomInClick() { zoomAll(+1); }
void ViewArea::mmiZoomOutClick() { zoomAll(-1); }
void ViewArea::mmiZoomResetClick() { zoomAll(0); }

void ViewArea::applyNewLineEnds(const QByteArray& lineEnd) {
  // The line end is set for all new documents first, and then each editor is asked to adopt it.
  // Any value other than "\n" checks the CR LF item.
  TPlusMemo::setLineEndForNewDocuments(lineEnd);
  (lineEnd == "\n" ? mmiNewLineEndsLF : mmiNewLineEndsCRLF)->setChecked(true);
  for (int i = 0; i < SlotCount; ++i) workspace().documents().editor(i)->adoptLineEndForNewDocuments();
}

void ViewArea::mmiNewLineEndsClick() {
  // The group is exclusive, so an unchecked LF item means CR LF.
  applyNewLineEnds(mmiNewLineEndsLF->isChecked() ? QByteArray("\n") : QByteArray("\r\n"));
}

void ViewArea::readSettings(const TIniFile& ini) {
  // On for a new install: the key is written only at the end of a run.
  mmiLineNumbers->setChecked(ini.ReadBool(kOptions, kLineNumbersKey, true));
  applyLineNumbers();
  // Any stored text other than "LF", including a missing key, gives CR LF.
  applyNewLineEnds(ini.ReadString(kOptions, kNewLineEndsKey, QStringLiteral("CRLF")) == QLatin1String("LF")
                       ? QByteArray("\n")
                       : QByteArray("\r\n"));
  // zoomAll adds its delta to m_zoom, so m_zoom is set to 0 first to make the stored value
  // absolute. A stored 35 is clamped to 20, and a stored 0 resets to 0.
  m_zoom = 0;
  zoomAll(qBound(kZoomMin, ini.ReadInteger(kOptions, kZoomKey, 0), kZoomMax));
}

void ViewArea::writeSettings(TIniFile& ini) const {
  ini.WriteBool(kOptions, kLineNumbersKey, mmiLineNumbers->isChecked());
  ini.WriteString(kOptions, kNewLineEndsKey,
                  mmiNewLineEndsLF->isChecked() ? QStringLiteral("LF") : QStringLiteral("CRLF"));
  // m_zoom is already within its bounds, so readSettings reads back the same value.
  ini.WriteInteger(kOptions, kZoomKey, m_zoom);
}

}  // namespace orvane
