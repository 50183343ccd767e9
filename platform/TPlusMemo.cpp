#include "platform/TPlusMemo.h"

#include <Qsci/qscilexer.h>

#include <QFile>
#include <QFileInfo>
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "platform/AppError.h"
#include "platform/DocumentFile.h"
#include "platform/Highlighters.h"

TPlusMemo::TPlusMemo(QWidget* parent) : QsciScintilla(parent) {
  SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
  // Enter and every inserted block use CR LF. Text from other programs is brought to CR LF
  // in fromMimeData; bytes from our own editors go in unchanged.
  SendScintilla(SCI_SETEOLMODE, SC_EOL_CRLF);
  SendScintilla(SCI_SETPASTECONVERTENDINGS, 0L);
  // Only the "before" events: the default mask makes every edit cost time proportional to
  // its position (the accessibility hook counts characters from the start).
  SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
  connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &TPlusMemo::onModified);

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
  setEolMode(EolWindows);
  SendScintilla(SCI_SETOVERTYPE, 0L);
  SendScintilla(SCI_SETIDLESTYLING, SC_IDLESTYLING_ALL);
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
  static const QList<int> moves = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,    Qt::Key_Down,
                                   Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};
  if (moves.contains(bare)) return modifiers == 0 || modifiers == shift || modifiers == ctrl || modifiers == (ctrl | shift);
  static const QList<int> plain = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Insert,
                                   Qt::Key_Escape};
  if (plain.contains(bare) && modifiers == 0) return true;
  static const QList<int> commands = {
      ctrl | Qt::Key_Z,      ctrl | Qt::Key_Y,         ctrl | Qt::Key_X,          ctrl | Qt::Key_C,
      ctrl | Qt::Key_V,      ctrl | Qt::Key_A,         shift | Qt::Key_Delete,    ctrl | Qt::Key_Insert,
      shift | Qt::Key_Insert, shift | Qt::Key_Return,  shift | Qt::Key_Backspace, ctrl | Qt::Key_Backspace,
      ctrl | Qt::Key_Delete};
  return commands.contains(key);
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

void TPlusMemo::paste() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !canInsertFromMimeData(data) || isReadOnly()) return;
  bool rectangular = false;
  const QByteArray bytes = fromMimeData(data, rectangular);
  SendScintilla(SCI_BEGINUNDOACTION);
  replaceSelection(bytes);
  SendScintilla(SCI_ENDUNDOACTION);
}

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
  int at = int(SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(point.x()), static_cast<long>(point.y())));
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
  // Text from other programs: its UTF-8 bytes, with our line ends.
  QByteArray text = QsciScintilla::fromMimeData(source, rectangular);
  text.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
  return text;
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
  // Unlike SCI_SETSEL these two do not lay out the caret's line to scroll it into view;
  // a command that moves the selection many times scrolls once, when it is done.
  SendScintilla(SCI_SETANCHOR, static_cast<unsigned long>(anchor));
  SendScintilla(SCI_SETCURRENTPOS, static_cast<unsigned long>(caret));
  scheduleScrollToCaret();
}

void TPlusMemo::scheduleScrollToCaret() {
  if (m_scrollPending) return;
  m_scrollPending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        m_scrollPending = false;
        SendScintilla(SCI_CHOOSECARETX);
        SendScintilla(SCI_SCROLLCARET);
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
  // The target form takes a length, so NUL bytes go in as they are.
  SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(from), static_cast<long>(to));
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(text.size()), text.constData());
  const int end = from + int(text.size());
  setAnchorAndCaret(end, end);
}

QByteArray TPlusMemo::selectedBytes() const {
  const int a = selStart();
  const int c = caretPosition();
  const char* buffer = characterPointer();
  return QByteArray(buffer + qMin(a, c), qAbs(c - a));
}

const char* TPlusMemo::characterPointer() const {
  return static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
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
  SendScintilla(SCI_BEGINUNDOACTION);
  SendScintilla(SCI_CLEARALL);
  SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(data.size()), data.constData());
  SendScintilla(SCI_ENDUNDOACTION);
  applyWrapPolicy();
}

void TPlusMemo::clearText() {
  closeUserAction();
  SendScintilla(SCI_CLEARALL);
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  applyWrapPolicy();
}

void TPlusMemo::loadFromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw AppError::cannotOpen(path);
  if (file.size() > MaxDocumentBytes)
    throw AppError(QStringLiteral("Cannot open file %1: it is larger than the editor can hold (2 GiB).").arg(path));
  const QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) throw AppError::cannotOpen(path);
  closeUserAction();
  // Loading is not something to undo, and recording it would double the memory.
  SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
  SendScintilla(SCI_CLEARALL);
  applyWrapPolicy();  // a big document must not be wrapped while it goes in
  if (data.size() > WrapLimitBytes) SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
  SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(data.size()), data.constData());
  SendScintilla(SCI_SETUNDOCOLLECTION, 1L);
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  setAnchorAndCaret(0, 0);
  applyWrapPolicy();
  emit fileLoaded(path);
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
  if (!modified) SendScintilla(SCI_SETSAVEPOINT);
  if (was != modified) emit modifiedFlagChanged(modified);
}

void TPlusMemo::onModified(int, int modificationType, const char*, int, int, int, int, int, int, int) {
  if (modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) {
    const bool was = m_modified;
    m_modified = true;
    emit changed();
    if (!was) emit modifiedFlagChanged(true);
  }
}

void TPlusMemo::setHighlighter(Highlighter kind) {
  if (kind == m_highlighterKind && (m_lexer || kind == Highlighter::None)) return;
  QsciLexer* old = m_lexer;
  m_lexer = createHighlighter(kind, this);
  m_highlighterKind = kind;
  setLexer(m_lexer);
  delete old;
  // setLexer resets fonts; the documents keep their own.
  if (!m_lexer) setFont(documentFont());
  SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
  emit highlighterChanged();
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

void TPlusMemo::keyPressEvent(QKeyEvent* event) {
  // The clipboard keys go through our commands, which keep the exact bytes.
  if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut) ||
      event->matches(QKeySequence::Paste)) {
    if (event->matches(QKeySequence::Copy)) copy();
    if (event->matches(QKeySequence::Cut)) cut();
    if (event->matches(QKeySequence::Paste)) paste();
    event->accept();
    return;
  }
  // Tab puts a tab character in place of the selection, as in any plain text box.
  if (event->key() == Qt::Key_Tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    replaceSelection(QByteArray("\t"));
    event->accept();
    return;
  }
  QsciScintilla::keyPressEvent(event);
}
