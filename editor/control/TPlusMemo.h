#pragma once
// The document editor control. Its buffer is the file's bytes, kept byte for byte (CR, LF,
// CR LF, NUL and bytes that are not UTF-8 all survive); it shows them as UTF-8. Positions
// and lengths are byte counts, a CR LF counting two. The selection is an anchor (the
// selection start) and a signed length (caret - anchor), so a backward selection has a
// negative length.
#include <Qsci/qsciscintilla.h>

#include <QByteArray>
#include <QClipboard>
#include <QList>
#include <QPair>
#include <QString>
#include <limits>
#include <optional>
#include <string_view>

class QFile;
class QsciLexer;
class QTimer;

namespace orvane {

class TPlusMemo : public QsciScintilla {
  Q_OBJECT
public:
  enum class Highlighter { None, Html, Pascal };

  // Documents up to this size are word-wrapped. Scintilla wraps synchronously (about half a
  // second per megabyte) and every edit re-wraps, so a larger document is shown unwrapped
  // and stays responsive.
  static constexpr int WrapLimitBytes = 1024 * 1024;
  // Positions and lengths are int: a file larger than this is refused on opening.
  static constexpr qint64 MaxDocumentBytes = std::numeric_limits<int>::max();
  // The clipboard and drag format that carries a selection's exact bytes between editors.
  static constexpr const char* BytesMimeType = "application/x-orvane-document-bytes";

  explicit TPlusMemo(QWidget* parent = nullptr);
  ~TPlusMemo() override;

  // The documents' font.
  static QFont documentFont();

  // --- selection model ---
  int selStart() const;
  int selLength() const;
  // Keeps the start, selects |length| bytes forwards or backwards, cut at the text's ends.
  void setSelLength(int length);
  // Moves the start, keeps the length (cut at the text's ends).
  void setSelStart(int start);
  // Replaces the selected bytes with `text`; afterwards nothing is selected and the caret
  // stands after the text. A change of its own (modified flag, notification, undo); all the
  // replacements made before control goes back to the event loop are one undo step.
  void replaceSelection(const QByteArray& text);
  // A text the program built: its CR LFs become the document's line end.
  void replaceSelection(const QString& text) { replaceSelection(withOwnLineEnds(text)); }
  QByteArray selectedBytes() const;
  // The bytes [from, to), without moving the buffer's gap.
  QByteArray bytesBetween(int from, int to) const;
  int caretPosition() const;

  // Undo and redo take back or bring back whole user actions, one still open included.
  void undo() override;
  void redo() override;

  // --- clipboard: the selection's exact bytes between our editors, text for others ---
  void copy() override;
  void cut() override;
  void paste() override;

  // --- whole text ---
  int textLength() const;
  QByteArray bytes() const;
  // The buffer itself, contiguous, valid until the next change (for fast scans).
  const char* characterPointer() const;
  // The bytes [0, position) in place, valid until the next change. Unlike characterPointer
  // it leaves the buffer's gap where it is when that lies behind `position` (the caret's
  // place while typing), so asking costs nothing in a large text.
  std::string_view textBefore(int position) const;
  // Replaces the whole text; undoable like any change.
  void setBytes(const QByteArray& data);
  // Empties the text and forgets the undo history.
  void clearText();
  // Replaces the whole text with the file's bytes and forgets the undo history. Raises
  // "Cannot open file %s" when the file cannot be read or is larger than MaxDocumentBytes;
  // the text is then unchanged.
  void loadFromFile(const QString& path);
  // Replaces the whole text with the file's bytes as one undoable change (the file changed
  // on disk and the user chose to take it); only the part that differs is replaced, so a
  // large file with a small change costs little. Raises as loadFromFile.
  void reloadFromFile(const QString& path);
  // Writes the whole text to `path` (see writeDocumentFile: a complete write or none).
  // Raises "Cannot create file %s"; the old file then keeps its contents.
  void saveToFile(const QString& path) const;

  // --- line ends ---
  // The document's own line end: the first one in its file, else the one for new documents.
  // Enter, pasted text from other programs and every text the program inserts use it.
  QByteArray lineEnd() const { return m_lineEnd; }
  // `text` as inserted by the program: its UTF-8 bytes with each CR LF made this document's
  // line end.
  QByteArray withOwnLineEnds(const QString& text) const;
  // The line end of documents that have none yet (new, empty, or a single line), for every
  // editor: "\r\n" unless the user chose "\n".
  static QByteArray lineEndForNewDocuments();
  static void setLineEndForNewDocuments(const QByteArray& lineEnd);
  // Takes the line end for new documents when the text holds no line end yet.
  void adoptLineEndForNewDocuments();

  // --- modified flag and change notification ---
  // Set by every change; cleared by loading, saving and closing, and when undo or redo
  // brings the text back to what was last loaded or saved. A flag set by the program
  // (a new page, a document restored after a crash) stays until the next save.
  bool modifiedFlag() const { return m_modified; }
  void setModifiedFlag(bool modified);

  // --- caret position as shown to the user, both counted from 1; the column counts
  // characters (a byte that is not UTF-8 is one) ---
  int caretLine() const;
  int caretColumn() const;
  int lineCount() const;
  // Puts the caret at the start of `line` (counted from 1, cut to the text's lines) and
  // shows it.
  void goToLine(int line);

  // --- view ---
  void setLineNumbersShown(bool shown);
  bool lineNumbersShown() const { return m_lineNumbersShown; }

  // --- problem marks of the HTML check: a symbol in a margin beside the line and a squiggle
  // under the text; Scintilla moves both with the text as it is edited ---
  enum class ProblemKind { Warning, Error };
  // The margin of problem symbols; shown while the document is being checked.
  void setProblemMarginShown(bool shown);
  void clearProblemMarks();
  // Marks `length` bytes at `position`; the handle names the margin symbol, which follows
  // its line through edits.
  int addProblemMark(int position, int length, ProblemKind kind);
  // The line (counted from 1) the mark `handle` stands on now; 0 once its line is gone.
  int problemMarkLine(int handle) const;
  // The bytes under the problem squiggles of `kind`, as [start, end) ranges in order.
  QList<QPair<int, int>> problemRanges(ProblemKind kind) const;
  // Lines and columns as the status bar shows them (both from 1) and back.
  int lineOfPosition(int position) const;
  int lineStartPosition(int line) const;
  int columnOfPosition(int position) const;
  // Puts the caret at `position` with nothing selected, and shows it.
  void goToPosition(int position);

  // --- highlighting ---
  Highlighter highlighter() const { return m_highlighterKind; }
  void setHighlighter(Highlighter kind);

  // --- batches of many edits (replace all): one undo step, wrapping paused ---
  void beginBatch();
  void endBatch();
  // Styles the whole text as the highlighter has it, now (before printing, say).
  void styleWholeText();
  // Whether the background styling has work left.
  bool stylingPending() const { return m_lexer && (m_roughFrom >= 0 || endStyled() < textLength()); }

  // Word wrap as the user wants it; applied while the document is below WrapLimitBytes.
  void setWrapWanted(bool wanted);
  bool wrapActive() const;

  // --- typing help: what the window puts in after a typed character, and the completion list ---
  // Puts `text` at the caret, the caret staying in front of it; undone with the typing
  // before it.
  void insertAfterCaret(const QByteArray& text);
  // Puts `text` at the caret, the caret behind it; undone with the typing before it.
  void typeAtCaret(const QByteArray& text);
  // Takes back the `typedBytes` just typed before the caret and puts the caret behind the
  // `aheadBytes` after it: what was typed stands there already.
  void stepOver(int typedBytes, int aheadBytes);
  // The next keys, while they repeat `text` in order (letter case aside), are taken as typed
  // already: nothing is inserted and the caret stays. Any other key, a move of the caret or
  // a change of the text ends it.
  void acceptTypedAhead(const QByteArray& text);
  // Shows the completion list with `items` for the `typedLength` bytes before the caret;
  // Enter or Tab takes the chosen item, letter case is ignored while matching.
  void showCompletionList(const QStringList& items, int typedLength = 0);
  bool completionListShown() const;

signals:
  // Sent after the user typed a character (not for pasted or inserted text).
  void characterTyped(int character);
  // Sent for every change of the text, as the change is made.
  void changed();
  // Sent before every change of the text, with the position where it starts.
  void editing(int position);
  // Sent when the modified flag turns on or off.
  void modifiedFlagChanged(bool modified);
  void highlighterChanged();
  // Sent after the whole text was loaded from, or written to, `path`.
  void fileLoaded(const QString& path);
  void fileSaved(const QString& path);
  // Sent once the caret or the selection moved, or the text changed under them.
  void caretMoved();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Input methods are told about the text near the caret only (see TPlusMemo.cpp).
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  // Clipboard and drags: our own format carries the exact bytes beside the text.
  QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
  QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
  // What Paste or a middle click inserts from `mode`, line ends made the document's own;
  // nothing when it holds no text.
  std::optional<QByteArray> pastedBytes(QClipboard::Mode mode) const;
  // A drag of our own bytes is put in by us: Scintilla's drop would rewrite its line ends.
  void dropEvent(QDropEvent* event) override;
  // A middle click pastes the primary selection through the same byte path as Paste.
  void mousePressEvent(QMouseEvent* event) override;

private:
  void onModified(int position, int modificationType, const char* text, int length, int linesAdded, int line,
                  int foldLevelNow, int foldLevelPrev, int token, int annotationLinesAdded);
  void applyWrapPolicy();
  void keepOnlyEditorKeys();
  bool isOwnBytesDrop(const QDropEvent* event) const;
  bool takeTypedAhead(const QKeyEvent& event);
  // Puts `bytes` in at `position` as one undo step and selects them.
  void insertSelected(int position, const QByteArray& bytes);
  void setAnchorAndCaret(int anchor, int caret);
  void appendFileContents(QFile& file, qint64 expectedBytes, const QString& path);
  // Highlighting after edits: see TPlusMemo.cpp.
  void noteEditForStyling(int position, int inserted, int deleted);
  void forgetEditsForStyling();
  void styleInBackground();
  void styleFarAheadRoughly(int position);
  void styleRoughPiece();
  bool styleAndCheckConvergence(int from, int to);
  int endStyled() const;
  int lineStartOf(int position) const;
  int lineStartAfter(int position) const;
  void scheduleScrollToCaret();
  void scheduleLongLinePartCheck();
  void styleThroughCaretLine();
  void moveLongLinePartToCaret();
  long caretX() const;  // on the screen, in pixels from the view's left edge
  void scrollSelectionIntoView();
  void groupUntilIdle();
  void closeUserAction();
  int clampPosition(int position) const;
  void detectLineEnd();
  void applyLineEnd(const QByteArray& lineEnd);
  void onSavePointReached();
  void updateLineNumberWidth();

  bool m_modified = false;
  // Set by setModifiedFlag(true): the text may equal the saved one and still be changed
  // (a file deleted on the disk, a restored copy), so reaching the save point keeps it.
  bool m_modifiedByProgram = false;
  QByteArray m_lineEnd;
  bool m_lineNumbersShown = false;
  bool m_problemMarksDefined = false;
  // The column of the last caret position asked for, to count on from there on a long line.
  mutable int m_columnFrom = -1;
  mutable int m_columnCount = 0;
  bool m_wrapWanted = true;
  int m_batchDepth = 0;
  bool m_scrollPending = false;
  bool m_partCheckPending = false;
  bool m_userActionOpen = false;
  // Keys taken as typed already while the caret stays at m_typedAheadAt (acceptTypedAhead).
  QByteArray m_typedAhead;
  int m_typedAheadAt = -1;
  Highlighter m_highlighterKind = Highlighter::None;
  QsciLexer* m_lexer = nullptr;
  QTimer* m_styleTimer = nullptr;
  // Styles in [m_editTo, m_oldStylesEnd) were right before the pending edits; m_editFrom and
  // m_editTo bound the changed text (-1: no edit pending).
  int m_oldStylesEnd = 0;
  int m_editFrom = -1;
  int m_editTo = -1;
  // [m_roughFrom, m_roughTo) holds the plain style given in a hurry, still to be styled
  // properly (-1: none); while m_exactStyling, nothing is styled in a hurry.
  int m_roughFrom = -1;
  int m_roughTo = -1;
  bool m_exactStyling = false;
};

}  // namespace orvane
