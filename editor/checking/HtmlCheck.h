#pragma once
// Checking a page's mark-up and tidying it up, both through libtidy. The checker turns
// tidy's reports into problems placed on the page's own bytes: a byte position for the
// marks, and a line and column counted as the status bar counts them (characters from the
// line's start, a tab or a byte that is not UTF-8 counting as one). Messages keep tidy's
// wording. Nothing here touches a widget, so the checks run on a worker thread.
#include <QByteArray>
#include <QList>
#include <QString>

namespace orvane {

enum class ProblemSeverity { Warning, Error };

struct Problem {
  int line = 1;      // counted from 1
  int column = 1;    // counted from 1, in characters as the status bar counts them
  int position = 0;  // byte offset of the place in the checked text
  int length = 1;    // bytes the mark under the text covers
  ProblemSeverity severity = ProblemSeverity::Warning;
  QString message;  // tidy's text, without its "line .. column .. - Warning:" prefix

  bool operator==(const Problem&) const = default;
};

struct CheckSettings {
  // A tidy configuration file of the author's, read over the checker's own options; empty
  // for none.
  QString tidyConfigFile;
};

struct CheckResult {
  QList<Problem> problems;  // in the order tidy reported them
  int errors = 0;
  int warnings = 0;
  // Set when the check could not run (a configuration file that cannot be read); the
  // problems are then empty.
  QString failure;
};

// tidy's name of the encoding the page is read in: "utf8" for valid UTF-8, otherwise the
// single-byte encoding the page declares ("win1252", "latin0", "mac") or else "latin1", so
// that every byte is one character, as the status bar counts it.
QByteArray inputEncodingFor(const QByteArray& page);

// Checks `page`. The options beside the author's file: tab size 1 (a tab is one column, as
// in the status bar), every error reported, no tidied output made.
CheckResult checkHtml(const QByteArray& page, const CheckSettings& settings = {});

// The tidy command line that reports what checkHtml reports for `page` (the comparison the
// tests make): "-q -e --tab-size 1 --show-errors N --input-encoding E".
QStringList equivalentTidyArguments(const QByteArray& page, const CheckSettings& settings = {});

// "FILE:LINE:COLUMN: Error: text" (or "Warning:"), one line of `orvane --check`; the file's
// name stays its own bytes, the rest is UTF-8.
QByteArray problemLine(const QByteArray& fileName, const Problem& problem);

// "2 errors, 1 warning"; "No problems" when there are none.
QString problemCountText(int errors, int warnings);

// Tidy up: the page (or a piece of one) indented, with lower-case tags and no wrapping, in
// the page's own encoding and line end. A piece (`fragment`) comes back as body content
// only. When tidy finds errors it makes no output: `tidied` stays empty and `failure` holds
// tidy's reason.
struct TidyUpResult {
  QByteArray tidied;
  QString failure;
  bool ok() const { return failure.isEmpty(); }
};
TidyUpResult tidyUpHtml(const QByteArray& page, bool fragment, const QByteArray& lineEnd,
                        const CheckSettings& settings = {});

// Whether a document of this name is an HTML page (an untitled page is one).
bool isHtmlDocumentName(const QString& path);

}  // namespace orvane
