#include "editor/control/TPlusMemo.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <limits>

#include "editor/control/Highlighters.h"
#include "editor/control/HtmlLexer.h"
#include "platform/AppError.h"
#include "platform/CharacterCount.h"
#include "platform/DocumentFile.h"
#include "platform/ForeignClipboard.h"
#include "platform/NameBytes.h"
#include "platform/NamedFiles.h"

namespace orvane {

using namespace ::platform;

namespace {
// Background styling works in slices this long, so a key pressed meanwhile waits at most
// about this much.
constexpr int kStyleSliceMs = 4;
// The first piece after an edit is small, so that the usual edit (which changes nothing
// past its own line) is styled and done at once; later pieces grow up to the largest.
constexpr int kFirstStylePiece = 2048;
constexpr int kLargestStylePiece = 256 * 1024;
// A text given the plain style in a hurry is styled properly in pieces of this size.
constexpr int kRoughPiece = 64 * 1024;
// Asked for styles this far beyond the styled text, the text up to a window this long
// before the place asked for is given the plain style at once (see styleFarAheadRoughly).
constexpr int kRoughGap = 4 << 20;
constexpr int kRoughWindow = 256 * 1024;
// Files are read into the buffer in pieces of this size.
constexpr qint64 kLoadPiece = 1 << 20;
// Styles [from, to). Scintilla repaints the whole view after it; below what is shown that
// repaint is wasted (and would cost more than the styling), so it is left out there.
void colourise(TPlusMemo& memo, int from, int to) {
  const long firstShown = memo.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
  const long lastShown = memo.SendScintilla(
      QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
      static_cast<unsigned long>(firstShown + memo.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN) + 1));
  const long endShown =
      memo.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(lastShown));
  const long startShown =
      memo.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                         static_cast<unsigned long>(memo.SendScintilla(QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                                                                       static_cast<unsigned long>(firstShown))));
  // Above the view too, unless lines are wrapped (a line's style can change how many rows
  // it takes, and so what the view shows).
  const bool above = to < startShown && memo.SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE) == 0;
  const bool unseen = from > endShown || above;
  QWidget* view = memo.viewport();
  if (unseen) view->setUpdatesEnabled(false);
  memo.SendScintilla(QsciScintillaBase::SCI_COLOURISE, static_cast<unsigned long>(from), static_cast<long>(to));
  if (unseen) {
    // Not setUpdatesEnabled(true): that would ask for the repaint after all.
    view->setAttribute(Qt::WA_ForceUpdatesDisabled, false);
    view->setAttribute(Qt::WA_UpdatesDisabled, false);
  }
}

// QScintilla's accessibility interface reports the caret to assistive tools after every
// move by counting the characters from the start of the text: a quarter of a second per key
// in the middle of a 50 MB page. Qt creates that interface on the first focus change even
// when no assistive tool listens; the editor then gets Qt's plain one instead.
QAccessibleInterface* plainAccessibleWhileNoToolListens(const QString& className, QObject* object) {
  if (className != QLatin1String(TPlusMemo::staticMetaObject.className()) || QAccessible::isActive() || !object ||
      !object->isWidgetType())
    return nullptr;
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}

}  // namespace

TPlusMemo::TPlusMemo(QWidget* parent) : QsciScintilla(parent) {
  static const bool plainAccessibleInstalled = (QAccessible::installFactory(plainAccessibleWhileNoToolListens), true);
  Q_UNUSED(plainAccessibleInstalled);
  SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
  // Enter and every inserted block use the document's own line end (lineEnd()). Text from
  // other programs is brought to it in fromMimeData; bytes from our own editors go in
  // unchanged.
  applyLineEnd(lineEndForNewDocuments());
  SendScintilla(SCI_SETPASTECONVERTENDINGS, 0L);
  // Only the "before" events: the default mask makes every edit cost time proportional to
  // its position (the accessibility hook counts characters from the start).
  SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
  connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &TPlusMemo::onModified);
  // QScintilla reports the caret's column after every move, counting from the line's start:
  // on a line of megabytes that costs milliseconds per key, and nothing here uses it.
  disconnect(this, SIGNAL(SCN_UPDATEUI(int)), this, SLOT(handleUpdateUI(int)));
  connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
    if (updated & SC_UPDATE_SELECTION) scheduleLongLinePartCheck();
    if (updated & SC_UPDATE_CONTENT) updateLineNumberWidth();
    if (updated & (SC_UPDATE_SELECTION | SC_UPDATE_CONTENT)) emit caretMoved();
  });
  connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &TPlusMemo::characterTyped);
  connect(this, &QsciScintillaBase::SCN_SAVEPOINTREACHED, this, &TPlusMemo::onSavePointReached);
  connect(this, &QsciScintillaBase::SCN_ZOOM, this, &TPlusMemo::updateLineNumberWidth);

  // Word separators: tab, blank, ",", ".", ":", ";" (and the line ends).
  QByteArray wordChars;
  for (int c = 0x21; c < 0x100; ++c)
    if (c != ',' && c != '.' && c != ':' && c != ';') wordChars.append(char(c));
  SendScintilla(SCI_SETWORDCHARS, 0UL, wordChars.constData());

  setFont(documentFont());
  setCaretWidth(2);
  setIndentationsUseTabs(true);
  setMarginWidth(1, 0);
  setUtf8(true);
  SendScintilla(SCI_SETOVERTYPE, 0L);
  // Scintilla styles what it paints; the rest is styled here, in slices, while the program
  // is idle (styleInBackground), and an edit restyles only as far as it changes anything.
  SendScintilla(SCI_SETIDLESTYLING, SC_IDLESTYLING_NONE);
  // Keeps the laid-out lines of the visible page, so a repaint without a change is cheap.
  SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
  // Before the highlighter's own handler, which lexes everything from the styled end on.
  connect(this, &QsciScintillaBase::SCN_STYLENEEDED, this, &TPlusMemo::styleFarAheadRoughly);
  m_styleTimer = new QTimer(this);
  m_styleTimer->setSingleShot(true);
  m_styleTimer->setInterval(0);
  connect(m_styleTimer, &QTimer::timeout, this, &TPlusMemo::styleInBackground);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setAcceptDrops(true);
  setHighlighter(Highlighter::Html);
  applyWrapPolicy();
  keepOnlyEditorKeys();
}

namespace {
// The keys the editor offers: moving and selecting, deleting, Enter, Insert (overwrite
// mode), Escape, and the edit commands of the Edit menu in their usual places. QScintilla's
// other bindings (Ctrl+U lowercases, Ctrl+L deletes the line, Ctrl+T swaps lines ...) are
// easy to hit and change the text silently, so they are removed.
bool isEditorKey(int key) {
  const int ctrl = Qt::ControlModifier;
  const int shift = Qt::ShiftModifier;
  const int modifiers = key & int(Qt::KeyboardModifierMask);
  const int bare = key & ~int(Qt::KeyboardModifierMask);
  static const QList<int> moves = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                                   Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};
  if (moves.contains(bare))
    return modifiers == 0 || modifiers == shift || modifiers == ctrl || modifiers == (ctrl | shift);
  static const QList<int> plain = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return,
                                   Qt::Key_Enter,     Qt::Key_Insert, Qt::Key_Escape};
  if (plain.contains(bare) && modifiers == 0) return true;
  static const QList<int> commands = {ctrl | Qt::Key_Z,       ctrl | Qt::Key_Y,          ctrl | Qt::Key_X,
                                      ctrl | Qt::Key_C,       ctrl | Qt::Key_V,          ctrl | Qt::Key_A,
                                      shift | Qt::Key_Delete, ctrl | Qt::Key_Insert,     shift | Qt::Key_Insert,
                                      shift | Qt::Key_Return, shift | Qt::Key_Backspace, ctrl | Qt::Key_Backspace,
                                      ctrl | Qt::Key_Delete};
  return commands.contains(key);
}
// A key with Ctrl, Alt or Meta held is a command: when nothing here is bound to it, it
// goes on to the window (zoom, tab keys) instead of typing its character.
bool isUnboundCommandKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers command = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
  if (!(event.modifiers() & command)) return false;
  const int modifiers = int(event.modifiers() & (command | Qt::ShiftModifier));
  return !isEditorKey(event.key() | modifiers);
}
}  // namespace

void TPlusMemo::keepOnlyEditorKeys() {
  // Scintilla has bindings of its own beside QScintilla's command list: clear them all, then
  // give back the listed commands' keys that the editor offers.
  SendScintilla(SCI_CLEARALLCMDKEYS);
  for (QsciCommand* command : standardCommands()->commands()) {
    const int key = command->key();
    const int alternate = command->alternateKey();
    command->setKey(0);
    command->setAlternateKey(0);
    if (isEditorKey(key)) command->setKey(key);
    if (isEditorKey(alternate)) command->setAlternateKey(alternate);
  }
}

QMimeData* TPlusMemo::toMimeData(const QByteArray& text, bool rectangular) const {
  // Scintilla hands over the selection with every NUL made a blank (for clipboards that
  // stop at a NUL): when that is what `text` is, the selection's own bytes go along.
  QByteArray exact = text;
  const QByteArray selected = selectedBytes();
  if (!rectangular && selected.size() == text.size()) {
    QByteArray blanked = selected;
    blanked.replace('\0', ' ');
    if (blanked == text) exact = selected;
  }
  QMimeData* data = QsciScintilla::toMimeData(exact, rectangular);
  data->setData(QLatin1String(BytesMimeType), exact);
  return data;
}

void TPlusMemo::copy() {
  if (selLength() == 0) return;
  QApplication::clipboard()->setMimeData(toMimeData(selectedBytes(), false));
}

void TPlusMemo::cut() {
  if (selLength() == 0 || isReadOnly()) return;
  copy();
  replaceSelection(QByteArray());
}

namespace {
QByteArray withLineEnds(const QByteArray& text, const QByteArray& lineEnd);
}  // namespace

std::optional<QByteArray> TPlusMemo::pastedBytes(QClipboard::Mode mode) const {
  QClipboard* clipboard = QApplication::clipboard();
  const bool ownedHere = mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
  // Another program's text straight from the X server: Qt's reader idles between pieces.
  if (!ownedHere)
    if (std::optional<QByteArray> utf8 = foreignSelectionUtf8(mode)) return withLineEnds(*utf8, m_lineEnd);
  const QMimeData* data = clipboard->mimeData(mode);
  if (!data || !canInsertFromMimeData(data)) return std::nullopt;
  bool rectangular = false;
  return fromMimeData(data, rectangular);
}

void TPlusMemo::paste() {
  if (isReadOnly()) return;
  const std::optional<QByteArray> pasted = pastedBytes(QClipboard::Clipboard);
  if (!pasted) return;
  const QByteArray& bytes = *pasted;
  SendScintilla(SCI_BEGINUNDOACTION);
  replaceSelection(bytes);
  SendScintilla(SCI_ENDUNDOACTION);
}

void TPlusMemo::mousePressEvent(QMouseEvent* event) {
  QClipboard* clipboard = QApplication::clipboard();
  if (event->button() != Qt::MiddleButton || !clipboard->supportsSelection()) {
    QsciScintilla::mousePressEvent(event);
    return;
  }
  // Scintilla's own middle-click paste would turn every line end into CR LF.
  event->accept();
  if (isReadOnly()) return;
  const std::optional<QByteArray> pasted = pastedBytes(QClipboard::Selection);
  if (!pasted) return;
  const QByteArray& bytes = *pasted;
  const QPoint point = event->position().toPoint();
  const int at =
      int(SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(point.x()), static_cast<long>(point.y())));
  SendScintilla(SCI_BEGINUNDOACTION);
  setAnchorAndCaret(at, at);
  replaceSelection(bytes);
  SendScintilla(SCI_ENDUNDOACTION);
  setFocus();
}

namespace {
// `text` with each CR LF, lone CR and lone LF made `lineEnd`, in one pass into a buffer
// sized once (a 50 MB paste made three copies of itself with three replace passes).
QByteArray withLineEnds(const QByteArray& text, const QByteArray& lineEnd) {
  qsizetype breaks = 0;
  for (const char c : text) breaks += c == '\n' || c == '\r';
  QByteArray out(text.size() + breaks * (lineEnd.size() - 1) + 1, Qt::Uninitialized);
  char* to = out.data();
  const char* from = text.constData();
  const char* end = from + text.size();
  while (from < end) {
    const char* lineBreak = std::find_if(from, end, [](char c) { return c == '\n' || c == '\r'; });
    to = std::copy(from, lineBreak, to);
    if (lineBreak == end) break;
    to = std::copy(lineEnd.cbegin(), lineEnd.cend(), to);
    from = lineBreak + (lineBreak[0] == '\r' && lineBreak + 1 < end && lineBreak[1] == '\n' ? 2 : 1);
  }
  out.truncate(to - out.constData());
  return out;
}
}  // namespace

bool TPlusMemo::isOwnBytesDrop(const QDropEvent* event) const {
  return event->mimeData() && event->mimeData()->hasFormat(QLatin1String(BytesMimeType));
}

void TPlusMemo::insertSelected(int position, const QByteArray& bytes) {
  SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(position), static_cast<long>(position));
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
  setAnchorAndCaret(position, position + int(bytes.size()));
}

void TPlusMemo::dropEvent(QDropEvent* event) {
  if (!isOwnBytesDrop(event) || isReadOnly()) {
    QsciScintilla::dropEvent(event);
    return;
  }
  const QPoint point = event->position().toPoint();
  int at =
      int(SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(point.x()), static_cast<long>(point.y())));
  const QByteArray bytes = event->mimeData()->data(QLatin1String(BytesMimeType));
  const int from = qMin(selStart(), caretPosition());
  const int to = qMax(selStart(), caretPosition());
  const bool fromHere = event->source() == this;
  // Dropped onto the dragged text itself: nothing moves.
  if (fromHere && at >= from && at <= to) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return;
  }
  SendScintilla(SCI_BEGINUNDOACTION);
  if (fromHere && event->dropAction() == Qt::MoveAction) {
    replaceSelection(QByteArray());
    if (at > to) at -= to - from;
  }
  insertSelected(at, bytes);
  SendScintilla(SCI_ENDUNDOACTION);
  // The move is done here; a move reported back would make the drag's source delete again.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  setFocus();
}

QByteArray TPlusMemo::fromMimeData(const QMimeData* source, bool& rectangular) const {
  if (source->hasFormat(QLatin1String(BytesMimeType))) {
    rectangular = false;
    return source->data(QLatin1String(BytesMimeType));
  }
  // Text from other programs: its UTF-8 bytes, with the document's line ends.
  return withLineEnds(QsciScintilla::fromMimeData(source, rectangular), m_lineEnd);
}

TPlusMemo::~TPlusMemo() = default;

QFont TPlusMemo::documentFont() {
  // A sans-serif face 13 pixels high at 96 dpi. Given in points, because Scintilla's styles
  // (and so printing) know only point sizes.
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(10);
  return installedFont(font);
}

int TPlusMemo::selStart() const { return int(SendScintilla(SCI_GETANCHOR)); }

int TPlusMemo::selLength() const { return int(SendScintilla(SCI_GETCURRENTPOS) - SendScintilla(SCI_GETANCHOR)); }

int TPlusMemo::caretPosition() const { return int(SendScintilla(SCI_GETCURRENTPOS)); }

int TPlusMemo::textLength() const { return int(SendScintilla(SCI_GETLENGTH)); }

int TPlusMemo::clampPosition(int position) const { return qBound(0, position, textLength()); }

void TPlusMemo::setAnchorAndCaret(int anchor, int caret) {
  // Unlike SCI_SETSEL these do not lay out the caret's line to scroll it into view; a
  // command that moves the selection many times scrolls once, when it is done. Collapsed
  // at the caret first: moving the anchor alone made a passing selection from the old caret,
  // and a selection made is claimed as X11's primary selection, its text copied whole (the
  // caret put after a 50 MB paste took 4 s that way).
  SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caret));
  if (anchor != caret) SendScintilla(SCI_SETANCHOR, static_cast<unsigned long>(anchor));
  scheduleScrollToCaret();
}

void TPlusMemo::scheduleScrollToCaret() {
  if (m_scrollPending) return;
  m_scrollPending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_scrollPending = false;
        styleThroughCaretLine();
        SendScintilla(SCI_CHOOSECARETX);
        scrollSelectionIntoView();
      },
      Qt::QueuedConnection);
}

void TPlusMemo::setSelLength(int length) {
  const int anchor = selStart();
  setAnchorAndCaret(anchor, clampPosition(anchor + length));
}

void TPlusMemo::setSelStart(int start) {
  const int length = selLength();
  const int anchor = clampPosition(start);
  setAnchorAndCaret(anchor, clampPosition(anchor + length));
}

void TPlusMemo::groupUntilIdle() {
  if (m_userActionOpen) return;
  m_userActionOpen = true;
  SendScintilla(SCI_BEGINUNDOACTION);
  QMetaObject::invokeMethod(this, &TPlusMemo::closeUserAction, Qt::QueuedConnection);
}

void TPlusMemo::closeUserAction() {
  if (!m_userActionOpen) return;
  m_userActionOpen = false;
  SendScintilla(SCI_ENDUNDOACTION);
}

void TPlusMemo::replaceSelection(const QByteArray& text) {
  // A command (a tag button, a dialog, a drop) may insert several pieces; they all belong to
  // the one action of the user, so they are undone together.
  groupUntilIdle();
  const int anchor = selStart();
  const int caret = caretPosition();
  const int from = qMin(anchor, caret);
  const int to = qMax(anchor, caret);
  // A page that grows past the wrap limit stops wrapping before the text goes in: Scintilla
  // would wrap it all first (half a second a megabyte: a 50 MB paste froze for 25 s).
  const bool crossesWrapLimit =
      (textLength() <= WrapLimitBytes) != (textLength() - (to - from) + text.size() <= WrapLimitBytes);
  if (crossesWrapLimit && wrapActive()) SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
  // The target form takes a length, so NUL bytes go in as they are.
  SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(from), static_cast<long>(to));
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.constData());
  if (crossesWrapLimit) applyWrapPolicy();
  const int end = from + int(text.size());
  setAnchorAndCaret(end, end);
}

QByteArray TPlusMemo::selectedBytes() const {
  const int a = selStart();
  const int c = caretPosition();
  return bytesBetween(qMin(a, c), qMax(a, c));
}

QByteArray TPlusMemo::bytesBetween(int from, int to) const {
  from = clampPosition(from);
  to = qMax(from, clampPosition(to));
  // The range alone: asking for the whole buffer would move the gap to its end.
  const auto* range = reinterpret_cast<const char*>(
      SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(to - from)));
  return QByteArray(range, to - from);
}

const char* TPlusMemo::characterPointer() const {
  return static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
}

std::string_view TPlusMemo::textBefore(int position) const {
  position = clampPosition(position);
  const auto* range =
      reinterpret_cast<const char*>(SendScintilla(SCI_GETRANGEPOINTER, 0UL, static_cast<long>(position)));
  return {range, size_t(position)};
}

QByteArray TPlusMemo::bytes() const { return QByteArray(characterPointer(), textLength()); }

void TPlusMemo::undo() {
  closeUserAction();  // an action still open is complete by now
  QsciScintilla::undo();
}

void TPlusMemo::redo() {
  closeUserAction();
  QsciScintilla::redo();
}

void TPlusMemo::setBytes(const QByteArray& data) {
  closeUserAction();
  // Wrapping a large text as it goes in would lay it all out at once (see WrapLimitBytes).
  if (data.size() > WrapLimitBytes) SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
  SendScintilla(SCI_BEGINUNDOACTION);
  SendScintilla(SCI_CLEARALL);
  SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(data.size()), data.constData());
  SendScintilla(SCI_ENDUNDOACTION);
  detectLineEnd();
  applyWrapPolicy();
}

void TPlusMemo::clearText() {
  closeUserAction();
  SendScintilla(SCI_CLEARALL);
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  applyLineEnd(lineEndForNewDocuments());
  applyWrapPolicy();
}

namespace {

// Opens `path` by its own bytes (its name need not be UTF-8).
void openForLoading(QFile& file, const QString& path) {
  if (!openNamedFileForReading(file, path)) throw AppError::cannotOpen(path);
  if (file.size() > TPlusMemo::MaxDocumentBytes)
    throw AppError(
        QStringLiteral("Cannot open file %1: it is larger than the editor can hold (2 GiB).").arg(visibleName(path)));
}

// Bytes equal at the start of both; compared a block at a time with memcmp first.
qsizetype commonPrefixLength(const char* a, const char* b, qsizetype length) {
  constexpr qsizetype kBlock = 4096;
  qsizetype at = 0;
  while (at + kBlock <= length && std::memcmp(a + at, b + at, kBlock) == 0) at += kBlock;
  while (at < length && a[at] == b[at]) ++at;
  return at;
}

// Bytes equal at the end of both, looking back at most `limit` bytes.
qsizetype commonSuffixLength(const char* aEnd, const char* bEnd, qsizetype limit) {
  constexpr qsizetype kBlock = 4096;
  qsizetype n = 0;
  while (n + kBlock <= limit && std::memcmp(aEnd - n - kBlock, bEnd - n - kBlock, kBlock) == 0) n += kBlock;
  while (n < limit && aEnd[-n - 1] == bEnd[-n - 1]) ++n;
  return n;
}

}  // namespace

void TPlusMemo::reloadFromFile(const QString& path) {
  QFile file;
  openForLoading(file, path);
  const QByteArray fresh = file.readAll();
  if (file.error() != QFileDevice::NoError) throw AppError::cannotOpen(path);
  closeUserAction();
  const qsizetype oldLength = textLength();
  const char* old = characterPointer();
  const qsizetype prefix = commonPrefixLength(old, fresh.constData(), qMin(oldLength, fresh.size()));
  const qsizetype suffix =
      commonSuffixLength(old + oldLength, fresh.constData() + fresh.size(), qMin(oldLength, fresh.size()) - prefix);
  if (fresh.size() > WrapLimitBytes) SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
  SendScintilla(SCI_BEGINUNDOACTION);
  SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(prefix), static_cast<long>(oldLength - suffix));
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(fresh.size() - prefix - suffix), fresh.constData() + prefix);
  SendScintilla(SCI_ENDUNDOACTION);
  detectLineEnd();
  applyWrapPolicy();
  emit fileLoaded(path);
}

void TPlusMemo::loadFromFile(const QString& path) {
  QFile file;
  openForLoading(file, path);
  closeUserAction();
  // Loading is not something to undo, and recording it would double the memory.
  SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
  const int oldLength = textLength();
  try {
    appendFileContents(file, file.size(), path);
  } catch (...) {
    // The old text stays as it was.
    SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(oldLength), static_cast<long>(textLength() - oldLength));
    SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
    applyWrapPolicy();
    throw AppError::cannotOpen(path);
  }
  SendScintilla(SCI_DELETERANGE, 0UL, static_cast<long>(oldLength));
  SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  setAnchorAndCaret(0, 0);
  detectLineEnd();
  applyWrapPolicy();
  emit fileLoaded(path);
}

// Reads the file straight into the editor's buffer, after the text it holds, in pieces: the
// buffer is made big enough once and no second copy of the file is ever held.
void TPlusMemo::appendFileContents(QFile& file, qint64 expectedBytes, const QString& path) {
  const qint64 finalLength = textLength() + expectedBytes;
  if (finalLength > WrapLimitBytes) SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
  if (finalLength >= std::numeric_limits<int>::max()) throw AppError::cannotOpen(path);
  // Room for the first edits too: a buffer filled to the last byte is copied whole, text
  // and styles, on the first key (a second of page faults on 50 MB, and twice the memory
  // for that moment).
  const qint64 room = qMin(finalLength / 16 + 4096, qint64(std::numeric_limits<int>::max()) - finalLength - 1);
  SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(finalLength + room));
  QByteArray piece(kLoadPiece, Qt::Uninitialized);
  for (;;) {
    const qint64 got = file.read(piece.data(), piece.size());
    if (got < 0 || file.error() != QFileDevice::NoError) throw AppError::cannotOpen(path);
    if (got == 0) break;
    if (textLength() + got >= std::numeric_limits<int>::max()) throw AppError::cannotOpen(path);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(got), piece.constData());
  }
}

void TPlusMemo::saveToFile(const QString& path) const {
  // The length as Scintilla keeps it, not cut to int.
  const qint64 length = qint64(SendScintilla(SCI_GETLENGTH));
  writeDocumentFile(path, characterPointer(), length);
  emit const_cast<TPlusMemo*>(this)->fileSaved(path);
}

void TPlusMemo::setModifiedFlag(bool modified) {
  const bool was = m_modified;
  m_modified = modified;
  m_modifiedByProgram = modified;
  if (!modified) SendScintilla(SCI_SETSAVEPOINT);
  if (was != modified) emit modifiedFlagChanged(modified);
}

void TPlusMemo::onModified(int position, int modificationType, const char*, int length, int, int, int, int, int, int) {
  if (modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) {
    const bool was = m_modified;
    const bool insert = modificationType & SC_MOD_BEFOREINSERT;
    noteEditForStyling(position, insert ? length : 0, insert ? 0 : length);
    m_typedAhead.clear();
    if (position < m_columnFrom) m_columnFrom = -1;
    m_modified = true;
    emit editing(position);
    emit changed();
    if (!was) emit modifiedFlagChanged(true);
  }
}

// --- highlighting after edits ---
// Scintilla keeps one mark, the end of the styled text, and an edit moves it back to the
// edit: styling everything after it again would cost time in proportion to the rest of the
// document for every key. But the text after an edit is unchanged and so are its old
// styles; they hold again as soon as the lexer, restyling forwards from the edit, reaches a
// line end in unchanged text in the same state as before (the same line state and the same
// style of that line end). From there on the old styles are taken as they are.

int TPlusMemo::endStyled() const { return int(SendScintilla(SCI_GETENDSTYLED)); }

int TPlusMemo::lineStartOf(int position) const {
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
  return int(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
}

int TPlusMemo::lineStartAfter(int position) const {
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
  const long next = SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line + 1));
  return next < 0 ? textLength() : int(qMin<long>(textLength(), next));
}

// Called before each change: keeps the end of the old styles and the changed range in step
// with the text.
void TPlusMemo::noteEditForStyling(int position, int inserted, int deleted) {
  m_oldStylesEnd = qMax(m_oldStylesEnd, endStyled());
  const auto shifted = [&](int mark) {
    if (mark > position + deleted) return mark - deleted + inserted;
    return qMin(mark, position);
  };
  m_oldStylesEnd = shifted(m_oldStylesEnd);
  m_editTo = qMax(m_editTo < 0 ? 0 : shifted(m_editTo), position + inserted);
  m_editFrom = m_editFrom < 0 ? position : qMin(m_editFrom, position);
  if (m_roughFrom >= 0) {
    m_roughFrom = shifted(m_roughFrom);
    m_roughTo = shifted(m_roughTo);
    if (m_roughFrom >= m_roughTo) m_roughFrom = m_roughTo = -1;
  }
  if (m_lexer) m_styleTimer->start();
}

void TPlusMemo::forgetEditsForStyling() {
  m_editFrom = m_editTo = -1;
  m_oldStylesEnd = endStyled();
}

// Styles [from, to) and answers whether the old styles from `to` on hold again.
bool TPlusMemo::styleAndCheckConvergence(int from, int to) {
  const long lastLine = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(to)) - 1;
  const long editLine = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(qMax(m_editTo, 0)));
  // The plain style given in a hurry is no old style to hold again.
  const bool rough = m_roughFrom >= 0 && to > m_roughFrom && to <= m_roughTo;
  const bool comparable = m_editTo >= 0 && to <= m_oldStylesEnd && to > 0 && lastLine > editLine && !rough;
  const long oldState = comparable ? SendScintilla(SCI_GETLINESTATE, static_cast<unsigned long>(lastLine)) : 0;
  const long oldStyle = comparable ? SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(to - 1)) : 0;
  colourise(*this, from, to);
  return comparable && SendScintilla(SCI_GETLINESTATE, static_cast<unsigned long>(lastLine)) == oldState &&
         SendScintilla(SCI_GETSTYLEAT, static_cast<unsigned long>(to - 1)) == oldStyle;
}

void TPlusMemo::styleInBackground() {
  if (!m_lexer) return;
  QElapsedTimer clock;
  clock.start();
  int piece = kFirstStylePiece;
  while (clock.elapsed() < kStyleSliceMs) {
    if (m_roughFrom >= 0 && endStyled() > m_roughFrom) {
      styleRoughPiece();
      continue;
    }
    const int from = endStyled();
    const int length = textLength();
    if (from >= length) {
      forgetEditsForStyling();
      return;
    }
    if (m_editTo >= 0 && from >= m_oldStylesEnd) forgetEditsForStyling();
    int to = lineStartAfter(qMin(length, from + piece));
    // A very long line is styled in pieces too (no convergence test inside a line).
    if (to < from || to - from > 2 * piece) to = qMin(length, from + piece);
    const qint64 started = clock.nsecsElapsed();
    if (styleAndCheckConvergence(from, to)) {
      SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(m_oldStylesEnd), 0L);
      forgetEditsForStyling();
    }
    // The next piece fills about half of what the slice allows at the speed just seen.
    const double bytesPerMs = (to - from) * 1e6 / double(qMax<qint64>(1, clock.nsecsElapsed() - started));
    piece = int(qBound(double(kFirstStylePiece), bytesPerMs * kStyleSliceMs / 2, double(kLargestStylePiece)));
  }
  m_styleTimer->start();
}

// A paste of megabytes, or Ctrl+End in a page whose styling has not got far: Scintilla has
// every byte from the styled end up to the view lexed before it draws, seconds for a large
// page, since a line's highlighting depends on every line before it. Instead the text up to a
// window before the place asked for gets the plain style at once, the window is lexed from
// a fresh state (right for nearly every page: the window starts at a line start outside any
// tag or comment), and the text in between is styled properly in the background
// (styleRoughPiece), which then makes good the window should its start have been otherwise.
void TPlusMemo::styleFarAheadRoughly(int position) {
  if (!m_lexer || m_exactStyling) return;
  const int styled = lineStartOf(endStyled());
  if (position - styled <= kRoughGap) return;
  const int window = lineStartOf(position - kRoughWindow);
  if (window - styled <= kRoughWindow) return;
  SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(styled), 0L);
  SendScintilla(SCI_SETSTYLING, static_cast<unsigned long>(window - styled), 0L);
  const long windowLine = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(window));
  SendScintilla(SCI_SETLINESTATE, static_cast<unsigned long>(windowLine - 1), 0L);
  m_roughFrom = m_roughFrom < 0 ? styled : qMin(m_roughFrom, styled);
  m_roughTo = qMax(m_roughTo, window);
  m_styleTimer->start();
}

// The next piece of the text given the plain style in a hurry, lexed from the state its
// line really starts in; what was styled after it stays as it is.
void TPlusMemo::styleRoughPiece() {
  const int to = qMin(m_roughTo, lineStartAfter(qMin(textLength(), m_roughFrom + kRoughPiece)));
  const int styledEnd = endStyled();
  colourise(*this, m_roughFrom, to);
  if (styledEnd > to) SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(styledEnd), 0L);
  m_roughFrom = to;
  if (m_roughFrom < m_roughTo) return;
  // The window after it was lexed from a fresh state: right when its line starts in one.
  const int window = m_roughTo;
  m_roughFrom = m_roughTo = -1;
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(window));
  if (line == 0 || SendScintilla(SCI_GETLINESTATE, static_cast<unsigned long>(line - 1)) == 0) return;
  if (endStyled() <= window) return;
  // Else as after an edit there: styled again until the styles after it hold again.
  noteEditForStyling(window, 0, 0);
  SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(window), 0L);
}

void TPlusMemo::styleWholeText() {
  if (!m_lexer) return;
  while (m_roughFrom >= 0) {
    if (endStyled() <= m_roughFrom) {
      m_roughFrom = m_roughTo = -1;  // styled again from before it below
      break;
    }
    styleRoughPiece();
  }
  const QScopedValueRollback exact(m_exactStyling, true);
  if (endStyled() < textLength()) colourise(*this, endStyled(), textLength());
}

void TPlusMemo::setHighlighter(Highlighter kind) {
  if (kind == m_highlighterKind && (m_lexer || kind == Highlighter::None)) return;
  QsciLexer* old = m_lexer;
  m_lexer = createHighlighter(kind, this);
  m_highlighterKind = kind;
  setLexer(m_lexer);
  delete old;
  if (m_highlighterKind == Highlighter::Html)
    SendScintilla(SCI_STYLESETVISIBLE, static_cast<unsigned long>(HtmlLexer::Hidden), 0L);
  forgetEditsForStyling();
  if (m_lexer) m_styleTimer->start();
  // setLexer resets fonts; the documents keep their own.
  if (!m_lexer) setFont(documentFont());
  SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
  emit highlighterChanged();
}

// Scintilla lays out the caret's line to scroll it into view with the styles it has then:
// a very long line not yet styled would be laid out whole (seconds for 10 MB), so it is
// styled first, as the repaint would do right after.
void TPlusMemo::styleThroughCaretLine() {
  if (!m_lexer) return;
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caretPosition()));
  const int lineEnd = int(SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
  if (endStyled() < lineEnd) colourise(*this, endStyled(), lineEnd);
}

// The caret moved: on a line too long to highlight, the part shown follows it (see
// HtmlLexer::LongLinePart). Checked once the command that moved it is done.
void TPlusMemo::scheduleLongLinePartCheck() {
  if (m_partCheckPending || m_highlighterKind != Highlighter::Html) return;
  m_partCheckPending = true;
  QMetaObject::invokeMethod(this, &TPlusMemo::moveLongLinePartToCaret, Qt::QueuedConnection);
}

void TPlusMemo::moveLongLinePartToCaret() {
  m_partCheckPending = false;
  auto* lexer = dynamic_cast<HtmlLexer*>(m_lexer);
  if (!lexer) return;
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caretPosition()));
  const long length = SendScintilla(SCI_LINELENGTH, static_cast<unsigned long>(line));
  if (length <= HtmlLexer::LongestStyledLine || lexer->partStartForCaret(int(line)) == lexer->shownPartStart(int(line)))
    return;
  const int lineStart = int(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
  const int lineEnd = lineStart + int(length);
  // The part's new extent moves every x on the line: the caret keeps its place on the
  // screen, so the text beside it stays in view (after End, the text before the line's end).
  const long caretXBefore = caretX();
  // Only this line's styles change: what was styled after it stays styled.
  const int styledBefore = endStyled();
  colourise(*this, lineStart, lineEnd);
  if (styledBefore > lineEnd) SendScintilla(SCI_STARTSTYLING, static_cast<unsigned long>(styledBefore), 0L);
  if (caretXBefore >= 0 && caretXBefore < viewport()->width()) {
    const long xOffset = SendScintilla(SCI_GETXOFFSET) + caretX() - caretXBefore;
    SendScintilla(SCI_SETXOFFSET, static_cast<unsigned long>(qMax(0L, xOffset)));
  }
  scrollSelectionIntoView();
}

// The caret in view, and as much of the selection as fits beside it: a match found downwards
// has the caret at its start, and showing the caret alone could leave the match out of view.
void TPlusMemo::scrollSelectionIntoView() {
  SendScintilla(SCI_SCROLLRANGE, static_cast<unsigned long>(caretPosition()), static_cast<long>(selStart()));
}

long TPlusMemo::caretX() const {
  return SendScintilla(SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(caretPosition()));
}

void TPlusMemo::beginBatch() {
  if (m_batchDepth++ == 0) {
    SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
    SendScintilla(SCI_BEGINUNDOACTION);
  }
}

void TPlusMemo::endBatch() {
  if (m_batchDepth > 0 && --m_batchDepth == 0) {
    SendScintilla(SCI_ENDUNDOACTION);
    applyWrapPolicy();
  }
}

void TPlusMemo::setWrapWanted(bool wanted) {
  m_wrapWanted = wanted;
  applyWrapPolicy();
}

bool TPlusMemo::wrapActive() const { return SendScintilla(SCI_GETWRAPMODE) != SC_WRAP_NONE; }

void TPlusMemo::applyWrapPolicy() {
  if (m_batchDepth > 0) return;
  const bool wrap = m_wrapWanted && textLength() <= WrapLimitBytes;
  if (wrap != wrapActive()) SendScintilla(SCI_SETWRAPMODE, wrap ? SC_WRAP_WORD : SC_WRAP_NONE);
  // Wrapped text needs no horizontal scroll bar.
  SendScintilla(SCI_SETHSCROLLBAR, wrap ? 0L : 1L);
}

// Qt asks for the text around the caret after every move. Scintilla answers with the caret's
// paragraph (the text between blank lines): on a large page with no blank lines, or on one
// very long line, that is megabytes copied and converted per key. Input methods need only
// the caret's neighbourhood: at most kSurroundingBytes on either side, within its line.
QVariant TPlusMemo::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query != Qt::ImSurroundingText && query != Qt::ImCursorPosition) return QsciScintilla::inputMethodQuery(query);
  constexpr int kSurroundingBytes = 1024;
  const int caret = caretPosition();
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
  const int from =
      qMax(int(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))), caret - kSurroundingBytes);
  const int to =
      qMin(int(SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line))), caret + kSurroundingBytes);
  // The range alone: asking for the whole buffer would move the gap to its end.
  const auto* text = reinterpret_cast<const char*>(
      SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(to - from)));
  if (query == Qt::ImCursorPosition) return int(QString::fromUtf8(text, caret - from).size());
  return QString::fromUtf8(text, to - from);
}

void TPlusMemo::keyPressEvent(QKeyEvent* event) {
  if (takeTypedAhead(*event)) {
    event->accept();
    return;
  }
  // The clipboard keys go through our commands, which keep the exact bytes.
  if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)) {
    if (event->matches(QKeySequence::Copy)) copy();
    if (event->matches(QKeySequence::Cut)) cut();
    if (event->matches(QKeySequence::Paste)) paste();
    event->accept();
    return;
  }
  if (isUnboundCommandKey(*event)) {
    event->ignore();
    return;
  }
  // Tab puts a tab character in place of the selection, as in any plain text box; with the
  // completion list open it takes the chosen item (the key has no binding of Scintilla's).
  if (event->key() == Qt::Key_Tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    if (completionListShown())
      SendScintilla(SCI_TAB);
    else
      replaceSelection(QByteArray("\t"));
    event->accept();
    return;
  }
  QsciScintilla::keyPressEvent(event);
}

// Undo or redo back to the text last loaded or saved: nothing is changed any more.
void TPlusMemo::onSavePointReached() {
  if (!m_modified || m_modifiedByProgram) return;
  m_modified = false;
  emit modifiedFlagChanged(false);
}

// --- line ends ---

namespace {
QByteArray& newDocumentLineEnd() {
  static QByteArray lineEnd("\r\n");
  return lineEnd;
}

// Where the first line end of `text` starts, or -1.
qsizetype firstLineEnd(const char* text, qsizetype length) {
  const char* end = text + length;
  const char* found = std::find_if(text, end, [](char c) { return c == '\n' || c == '\r'; });
  return found == end ? -1 : found - text;
}
}  // namespace

QByteArray TPlusMemo::lineEndForNewDocuments() { return newDocumentLineEnd(); }

void TPlusMemo::setLineEndForNewDocuments(const QByteArray& lineEnd) { newDocumentLineEnd() = lineEnd; }

void TPlusMemo::applyLineEnd(const QByteArray& lineEnd) {
  m_lineEnd = lineEnd;
  const long mode = lineEnd == "\n" ? SC_EOL_LF : lineEnd == "\r" ? SC_EOL_CR : SC_EOL_CRLF;
  SendScintilla(SCI_SETEOLMODE, mode);
}

void TPlusMemo::detectLineEnd() {
  const char* text = characterPointer();
  const int length = textLength();
  const qsizetype at = firstLineEnd(text, length);
  if (at < 0)
    applyLineEnd(lineEndForNewDocuments());
  else if (text[at] == '\n')
    applyLineEnd("\n");
  else
    applyLineEnd(at + 1 < length && text[at + 1] == '\n' ? "\r\n" : "\r");
}

void TPlusMemo::adoptLineEndForNewDocuments() {
  if (firstLineEnd(characterPointer(), textLength()) < 0) applyLineEnd(lineEndForNewDocuments());
}

QByteArray TPlusMemo::withOwnLineEnds(const QString& text) const {
  QByteArray bytes = text.toUtf8();
  if (m_lineEnd != "\r\n") bytes.replace("\r\n", m_lineEnd);
  return bytes;
}

// --- caret position ---

int TPlusMemo::caretLine() const {
  return int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caretPosition()))) + 1;
}

int TPlusMemo::lineCount() const { return int(SendScintilla(SCI_GETLINECOUNT)); }

// Counts on from the last position asked for when it is on the same line and no edit came
// before it, so moving along a line of megabytes costs only the distance moved.
int TPlusMemo::caretColumn() const {
  const int caret = caretPosition();
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret));
  const int lineStart = int(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
  const auto charactersBetween = [this](int from, int to) {
    // The range alone: the gap stays where it is (at the caret after typing).
    const auto* text = reinterpret_cast<const char*>(
        SendScintilla(SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), static_cast<long>(to - from)));
    return countCharacters(text, to - from);
  };
  int count = 0;
  if (m_columnFrom >= lineStart && m_columnFrom <= caret)
    count = m_columnCount + charactersBetween(m_columnFrom, caret);
  else if (m_columnFrom > caret && m_columnFrom - caret < caret - lineStart &&
           SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(m_columnFrom)) == line)
    count = m_columnCount - charactersBetween(caret, m_columnFrom);
  else
    count = charactersBetween(lineStart, caret);
  m_columnFrom = caret;
  m_columnCount = count;
  return count + 1;
}

void TPlusMemo::goToLine(int line) {
  const int target = qBound(1, line, lineCount()) - 1;
  const int position = int(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(target)));
  setAnchorAndCaret(position, position);
}

// --- view ---

void TPlusMemo::setLineNumbersShown(bool shown) {
  m_lineNumbersShown = shown;
  setMarginType(0, NumberMargin);
  updateLineNumberWidth();
}

// Room for the digits of the last line number, at the current zoom.
void TPlusMemo::updateLineNumberWidth() {
  if (!m_lineNumbersShown) {
    if (marginWidth(0) != 0) setMarginWidth(0, 0);
    return;
  }
  const QByteArray widest = "_" + QByteArray(QByteArray::number(lineCount()).size(), '9');
  const int width = int(SendScintilla(SCI_TEXTWIDTH, static_cast<unsigned long>(STYLE_LINENUMBER), widest.constData()));
  if (marginWidth(0) != width) setMarginWidth(0, width);
}

// --- problem marks ---

namespace {
// Margin symbols and squiggles of the HTML check: below the fold markers (25..31) and above
// the indicators the lexers use (0..7).
constexpr int kProblemMargin = 1;
constexpr int kWarningMarker = 23;
constexpr int kErrorMarker = 24;
constexpr int kWarningIndicator = 20;
constexpr int kErrorIndicator = 21;
constexpr int kProblemMarginWidth = 14;

int markerOf(TPlusMemo::ProblemKind kind) {
  return kind == TPlusMemo::ProblemKind::Error ? kErrorMarker : kWarningMarker;
}
int indicatorOf(TPlusMemo::ProblemKind kind) {
  return kind == TPlusMemo::ProblemKind::Error ? kErrorIndicator : kWarningIndicator;
}
}  // namespace

void TPlusMemo::setProblemMarginShown(bool shown) {
  if (shown && !m_problemMarksDefined) {
    m_problemMarksDefined = true;
    const auto define = [this](int marker, int indicator, QColor colour) {
      const long rgb = colour.red() | (colour.green() << 8) | (colour.blue() << 16);
      SendScintilla(SCI_MARKERDEFINE, marker, SC_MARK_CIRCLE);
      SendScintilla(SCI_MARKERSETFORE, marker, rgb);
      SendScintilla(SCI_MARKERSETBACK, marker, rgb);
      SendScintilla(SCI_INDICSETSTYLE, indicator, INDIC_SQUIGGLE);
      SendScintilla(SCI_INDICSETFORE, indicator, rgb);
      SendScintilla(SCI_INDICSETUNDER, indicator, 1L);
    };
    define(kWarningMarker, kWarningIndicator, QColor(0xd0, 0x90, 0x00));
    define(kErrorMarker, kErrorIndicator, QColor(0xd0, 0x20, 0x20));
    SendScintilla(SCI_SETMARGINTYPEN, kProblemMargin, SC_MARGIN_SYMBOL);
    SendScintilla(SCI_SETMARGINMASKN, kProblemMargin, (1L << kWarningMarker) | (1L << kErrorMarker));
  }
  setMarginWidth(kProblemMargin, shown ? kProblemMarginWidth : 0);
}

void TPlusMemo::clearProblemMarks() {
  for (int marker : {kWarningMarker, kErrorMarker}) SendScintilla(SCI_MARKERDELETEALL, marker);
  for (int indicator : {kWarningIndicator, kErrorIndicator}) {
    SendScintilla(SCI_SETINDICATORCURRENT, indicator);
    SendScintilla(SCI_INDICATORCLEARRANGE, 0UL, long(textLength()));
  }
}

int TPlusMemo::addProblemMark(int position, int length, ProblemKind kind) {
  position = clampPosition(position);
  length = qMax(0, qMin(length, textLength() - position));
  if (length > 0) {
    SendScintilla(SCI_SETINDICATORCURRENT, indicatorOf(kind));
    SendScintilla(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(position), long(length));
  }
  const long line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
  return int(SendScintilla(SCI_MARKERADD, static_cast<unsigned long>(line), long(markerOf(kind))));
}

int TPlusMemo::problemMarkLine(int handle) const {
  return int(SendScintilla(SCI_MARKERLINEFROMHANDLE, static_cast<unsigned long>(handle))) + 1;
}

QList<QPair<int, int>> TPlusMemo::problemRanges(ProblemKind kind) const {
  QList<QPair<int, int>> ranges;
  const int indicator = indicatorOf(kind);
  const int length = textLength();
  for (int at = 0; at < length;) {
    const int end = int(SendScintilla(SCI_INDICATOREND, indicator, long(at)));
    if (SendScintilla(SCI_INDICATORVALUEAT, indicator, long(at)) != 0) ranges.append({at, end});
    if (end <= at) break;
    at = end;
  }
  return ranges;
}

int TPlusMemo::lineOfPosition(int position) const {
  return int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(clampPosition(position)))) + 1;
}

int TPlusMemo::lineStartPosition(int line) const {
  return int(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(qBound(1, line, lineCount()) - 1)));
}

int TPlusMemo::columnOfPosition(int position) const {
  position = clampPosition(position);
  const int lineStart = lineStartPosition(lineOfPosition(position));
  const auto* text = reinterpret_cast<const char*>(SendScintilla(
      SCI_GETRANGEPOINTER, static_cast<unsigned long>(lineStart), static_cast<long>(position - lineStart)));
  return countCharacters(text, position - lineStart) + 1;
}

void TPlusMemo::goToPosition(int position) {
  position = clampPosition(position);
  setAnchorAndCaret(position, position);
}
// --- typing help ---

// Plain inserts right behind the typed character: Scintilla merges them into the undo step
// of the typing, so one undo takes back "<b>" and the "</b>" written for it together.
void TPlusMemo::insertAfterCaret(const QByteArray& text) {
  const int caret = caretPosition();
  SendScintilla(SCI_INSERTTEXT, static_cast<unsigned long>(caret), text.constData());
  setAnchorAndCaret(caret, caret);
}

void TPlusMemo::typeAtCaret(const QByteArray& text) {
  const int caret = caretPosition();
  SendScintilla(SCI_INSERTTEXT, static_cast<unsigned long>(caret), text.constData());
  setAnchorAndCaret(caret + int(text.size()), caret + int(text.size()));
}

void TPlusMemo::stepOver(int typedBytes, int aheadBytes) {
  const int caret = caretPosition();
  typedBytes = qMin(typedBytes, caret);
  SendScintilla(SCI_DELETERANGE, static_cast<unsigned long>(caret - typedBytes), static_cast<long>(typedBytes));
  const int behind = clampPosition(caret - typedBytes + aheadBytes);
  setAnchorAndCaret(behind, behind);
}

void TPlusMemo::acceptTypedAhead(const QByteArray& text) {
  m_typedAhead = text;
  m_typedAheadAt = caretPosition();
}

bool TPlusMemo::takeTypedAhead(const QKeyEvent& event) {
  if (m_typedAhead.isEmpty()) return false;
  // Shift on its own (on the way to '>') is no key of the text.
  switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
      return false;
    default:
      break;
  }
  const QString typed = event.text();
  const bool repeats = typed.size() == 1 && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                       caretPosition() == m_typedAheadAt && SendScintilla(SCI_GETSELECTIONEMPTY) != 0 &&
                       typed[0].toLower() == QChar::fromLatin1(m_typedAhead[0]).toLower();
  if (!repeats) {
    m_typedAhead.clear();
    return false;
  }
  m_typedAhead.remove(0, 1);
  return true;
}

void TPlusMemo::showCompletionList(const QStringList& items, int typedLength) {
  if (items.isEmpty()) return;
  SendScintilla(SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>('\n'));
  SendScintilla(SCI_AUTOCSETIGNORECASE, 1UL);
  SendScintilla(SCI_AUTOCSETORDER, static_cast<unsigned long>(SC_ORDER_PERFORMSORT));
  // The list stays open while the typed text matches an item, and closes when none does.
  SendScintilla(SCI_AUTOCSETAUTOHIDE, 1UL);
  SendScintilla(SCI_AUTOCSETCANCELATSTART, 1UL);
  const QByteArray list = items.join(QLatin1Char('\n')).toUtf8();
  SendScintilla(SCI_AUTOCSHOW, static_cast<unsigned long>(typedLength), list.constData());
}

bool TPlusMemo::completionListShown() const { return SendScintilla(SCI_AUTOCACTIVE) != 0; }

}  // namespace orvane
