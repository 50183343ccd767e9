#include "platform/TPlusMemo.h"

#include <Qsci/qscilexer.h>

#include <QElapsedTimer>
#include <limits>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSaveFile>
#include <QTimer>

#include "platform/AppError.h"
#include "platform/Highlighters.h"

namespace {
// Background styling works in slices this long, so a key pressed meanwhile waits at most
// about this much.
constexpr int kStyleSliceMs = 4;
// The first piece after an edit is small, so that the usual edit (which changes nothing
// past its own line) is styled and done at once; later pieces grow up to the largest.
constexpr int kFirstStylePiece = 2048;
constexpr int kLargestStylePiece = 256 * 1024;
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
  const bool unseen = from > endShown;
  QWidget* view = memo.viewport();
  if (unseen) view->setUpdatesEnabled(false);
  memo.SendScintilla(QsciScintillaBase::SCI_COLOURISE, static_cast<unsigned long>(from), static_cast<long>(to));
  if (unseen) {
    // Not setUpdatesEnabled(true): that would ask for the repaint after all.
    view->setAttribute(Qt::WA_ForceUpdatesDisabled, false);
    view->setAttribute(Qt::WA_UpdatesDisabled, false);
  }
}

}  // namespace

TPlusMemo::TPlusMemo(QWidget* parent) : QsciScintilla(parent) {
  SendScintilla(SCI_SETCODEPAGE, SC_CP_UTF8);
  // Enter and every inserted block use CR LF; pasted text is brought to CR LF as well.
  SendScintilla(SCI_SETEOLMODE, SC_EOL_CRLF);
  SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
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
  // Scintilla styles what it paints; the rest is styled here, in slices, while the program
  // is idle (styleInBackground), and an edit restyles only as far as it changes anything.
  SendScintilla(SCI_SETIDLESTYLING, SC_IDLESTYLING_NONE);
  // Keeps the laid-out lines of the visible page, so a repaint without a change is cheap.
  SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
  m_styleTimer = new QTimer(this);
  m_styleTimer->setSingleShot(true);
  m_styleTimer->setInterval(0);
  connect(m_styleTimer, &QTimer::timeout, this, &TPlusMemo::styleInBackground);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setAcceptDrops(true);
  setHighlighter(Highlighter::Html);
  applyWrapPolicy();
}

TPlusMemo::~TPlusMemo() = default;

QFont TPlusMemo::documentFont() {
  // A sans-serif face 13 pixels high at 96 dpi. Given in points, because Scintilla's styles
  // (and so printing) know only point sizes.
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(10);
  return font;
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

void TPlusMemo::replaceSelection(const QByteArray& text) {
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

void TPlusMemo::setBytes(const QByteArray& data) {
  SendScintilla(SCI_BEGINUNDOACTION);
  SendScintilla(SCI_CLEARALL);
  SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(data.size()), data.constData());
  SendScintilla(SCI_ENDUNDOACTION);
  applyWrapPolicy();
}

void TPlusMemo::clearText() {
  SendScintilla(SCI_CLEARALL);
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  applyWrapPolicy();
}

void TPlusMemo::loadFromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw AppError::cannotOpen(path);
  // Loading is not something to undo, and recording it would double the memory.
  SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
  const int oldLength = textLength();
  try {
    appendFileContents(file, file.size());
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
  applyWrapPolicy();
}

// Reads the file straight into the editor's buffer, after the text it holds, in pieces: the
// buffer is made big enough once and no second copy of the file is ever held.
void TPlusMemo::appendFileContents(QFile& file, qint64 expectedBytes) {
  const qint64 finalLength = textLength() + expectedBytes;
  if (finalLength > WrapLimitBytes) SendScintilla(SCI_SETWRAPMODE, SC_WRAP_NONE);
  if (finalLength >= std::numeric_limits<int>::max()) throw AppError::cannotOpen(file.fileName());
  SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(finalLength + 1));
  QByteArray piece(kLoadPiece, Qt::Uninitialized);
  for (;;) {
    const qint64 got = file.read(piece.data(), piece.size());
    if (got < 0 || file.error() != QFileDevice::NoError) throw AppError::cannotOpen(file.fileName());
    if (got == 0) break;
    if (textLength() + got >= std::numeric_limits<int>::max()) throw AppError::cannotOpen(file.fileName());
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(got), piece.constData());
  }
}

void TPlusMemo::saveToFile(const QString& path) const {
  const QFileInfo old(path);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw AppError::cannotCreate(path);
  if (old.exists()) file.setPermissions(old.permissions());
  const qint64 length = textLength();
  // QSaveFile does not notice a failure of the buffered flush inside commit() and would
  // move a short file over the document: flush first and check.
  if ((length > 0 && file.write(characterPointer(), length) != length) || !file.flush()) {
    file.cancelWriting();
    throw AppError::cannotCreate(path);
  }
  if (!file.commit()) throw AppError::cannotCreate(path);
}

void TPlusMemo::setModifiedFlag(bool modified) {
  m_modified = modified;
  if (!modified) SendScintilla(SCI_SETSAVEPOINT);
}

void TPlusMemo::onModified(int position, int modificationType, const char*, int length, int, int, int, int, int,
                           int) {
  if (modificationType & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) {
    const bool insert = modificationType & SC_MOD_BEFOREINSERT;
    noteEditForStyling(position, insert ? length : 0, insert ? 0 : length);
    m_modified = true;
    emit changed();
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
  const bool comparable = m_editTo >= 0 && to <= m_oldStylesEnd && to > 0 && lastLine > editLine;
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

void TPlusMemo::setHighlighter(Highlighter kind) {
  if (kind == m_highlighterKind && (m_lexer || kind == Highlighter::None)) return;
  QsciLexer* old = m_lexer;
  m_lexer = createHighlighter(kind, this);
  m_highlighterKind = kind;
  setLexer(m_lexer);
  delete old;
  forgetEditsForStyling();
  if (m_lexer) m_styleTimer->start();
  // setLexer resets fonts; the documents keep their own.
  if (!m_lexer) setFont(documentFont());
  SendScintilla(SCI_SETMODEVENTMASK, SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE);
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
  // Tab puts a tab character in place of the selection, as in any plain text box.
  if (event->key() == Qt::Key_Tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    replaceSelection(QByteArray("\t"));
    event->accept();
    return;
  }
  QsciScintilla::keyPressEvent(event);
}
