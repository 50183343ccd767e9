#include "editor/checking/HtmlCheck.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/CharacterCount.h"
#include "platform/PathParts.h"

namespace orvane {

using namespace ::platform;

namespace {

// Errors past tidy's default of six are reported too: the author wants every one listed.
constexpr int kShowAllErrors = 1000000;
// A mark under a tag covers it up to its ">", but never more than this.
constexpr int kLongestMark = 200;

struct TidyDocDeleter {
  void operator()(TidyDoc doc) const { tidyRelease(doc); }
};
using TidyDocument = std::unique_ptr<std::remove_pointer_t<TidyDoc>, TidyDocDeleter>;

struct TidyReport {
  int line;
  int column;
  ProblemSeverity severity;
  QString message;
};

Bool TIDY_CALL collectReport(TidyMessage message) {
  const TidyDoc doc = tidyGetMessageDoc(message);
  auto* reports = static_cast<std::vector<TidyReport>*>(tidyGetAppData(doc));
  // The author's "mute" list, read here: tidyGetMessageIsMuted of libtidy 5.6 reads a flag
  // it never sets, so it answers at random.
  const QByteArray muted = tidyOptGetValue(doc, TidyMuteReports);
  if (!muted.isEmpty() &&
      QByteArray(muted).replace(',', ' ').split(' ').contains(QByteArray(tidyGetMessageKey(message))))
    return no;
  ProblemSeverity severity;
  switch (tidyGetMessageLevel(message)) {
    case TidyWarning:
    case TidyAccess:
      // Told to the callback even when the author's "show-warnings: no" hides them.
      if (!tidyOptGetBool(doc, TidyShowWarnings)) return no;
      severity = ProblemSeverity::Warning;
      break;
    case TidyError:
    case TidyBadDocument:
    case TidyFatal:
      severity = ProblemSeverity::Error;
      break;
    default:
      return no;  // information, configuration notes and tidy's own dialogue
  }
  reports->push_back({tidyGetMessageLine(message), tidyGetMessageColumn(message), severity,
                      QString::fromUtf8(tidyGetMessage(message))});
  return no;  // nothing goes to tidy's own error output
}

bool setOption(TidyDoc doc, const char* name, const QByteArray& value) {
  return tidyOptParseValue(doc, name, value.constData()) == yes;
}

// A tidy document with our options, the author's file read over them. Empty when that file
// cannot be read (`failure` then says so).
TidyDocument newTidyDocument(const QByteArray& encoding, const CheckSettings& settings, QString& failure) {
  TidyDocument doc(tidyCreate());
  setOption(doc.get(), "input-encoding", encoding);
  setOption(doc.get(), "output-encoding", encoding);
  setOption(doc.get(), "quiet", "yes");
  if (!settings.tidyConfigFile.isEmpty()) {
    const QByteArray file = QFile::encodeName(settings.tidyConfigFile);
    if (!QFileInfo(settings.tidyConfigFile).isReadable() || tidyLoadConfig(doc.get(), file.constData()) < 0) {
      failure = QStringLiteral("Cannot read the tidy configuration file %1").arg(settings.tidyConfigFile);
      return nullptr;
    }
  }
  return doc;
}

// Where each line starts; CR LF, LF and a lone CR each end a line, as in tidy and the editor.
std::vector<int> lineStarts(const QByteArray& page) {
  std::vector<int> starts{0};
  const char* text = page.constData();
  const int length = int(page.size());
  for (int i = 0; i < length; ++i) {
    if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') ++i;
    if (text[i] == '\n' || text[i] == '\r') starts.push_back(i + 1);
  }
  return starts;
}

int lineEndAt(const QByteArray& page, int from) {
  int i = from;
  while (i < page.size() && page[i] != '\n' && page[i] != '\r') ++i;
  return i;
}

bool hasUtf8Bom(const QByteArray& page) { return page.startsWith("\xEF\xBB\xBF"); }

// The byte tidy's column `column` (counted from 1 in its own characters) names on the line
// starting at `lineStart`.
int positionOfTidyColumn(const QByteArray& page, int lineStart, int column, bool utf8) {
  const int end = lineEndAt(page, lineStart);
  int position = lineStart;
  // tidy reads past a byte-order mark without counting it.
  if (lineStart == 0 && utf8 && hasUtf8Bom(page)) position = 3;
  for (int step = 1; step < column && position < end; ++step)
    position += utf8 ? characterLength(page.constData() + position, end - position) : 1;
  return position;
}

// The bytes a mark covers: a tag up to its ">", else the word at the place.
int markLength(const QByteArray& page, int position) {
  const int end = qMin(lineEndAt(page, position), position + kLongestMark);
  int i = position;
  if (i < end && page[i] == '<') {
    while (i < end && page[i] != '>') ++i;
    if (i < end) ++i;
  } else {
    while (i < end && page[i] != '<' && page[i] != ' ' && page[i] != '\t') ++i;
  }
  return qMax(1, i - position);
}

Problem placeReport(const QByteArray& page, const std::vector<int>& starts, const TidyReport& report, bool utf8) {
  Problem problem;
  problem.severity = report.severity;
  problem.message = report.message;
  const int line = qBound(1, report.line, int(starts.size()));
  const int lineStart = starts[size_t(line - 1)];
  problem.position = positionOfTidyColumn(page, lineStart, qMax(1, report.column), utf8);
  problem.line = line;
  problem.column = countCharacters(page.constData() + lineStart, problem.position - lineStart) + 1;
  problem.length = problem.position < page.size() ? markLength(page, problem.position) : 0;
  return problem;
}

// tidy loses count of the columns after a lone CR (old Mac line ends): it reads an LF in
// each one's place, which keeps every byte where it was.
QByteArray withLoneCrsAsLf(const QByteArray& page) {
  const qsizetype first = page.indexOf('\r');
  if (first < 0) return page;
  QByteArray copy = page;
  for (qsizetype i = first; i < copy.size(); ++i)
    if (copy[i] == '\r' && (i + 1 == copy.size() || copy[i + 1] != '\n')) copy[i] = '\n';
  return copy;
}

QByteArray declaredCharset(const QByteArray& page) {
  static const QRegularExpression charset(QStringLiteral(R"(charset\s*=\s*["']?\s*([A-Za-z0-9_.:-]+))"),
                                          QRegularExpression::CaseInsensitiveOption);
  const auto match = charset.match(QString::fromLatin1(page.left(4096)));
  return match.hasMatch() ? match.captured(1).toLower().toLatin1() : QByteArray();
}

}  // namespace

QByteArray inputEncodingFor(const QByteArray& page) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The decoding happens when the result is made a string.
  const QString decoded = utf8.decode(page);
  if (!utf8.hasError()) return "utf8";
  const QByteArray declared = declaredCharset(page);
  if (declared == "windows-1252" || declared == "cp1252") return "win1252";
  if (declared == "iso-8859-15" || declared == "latin-9") return "latin0";
  if (declared == "macintosh" || declared == "x-mac-roman") return "mac";
  return "latin1";
}

CheckResult checkHtml(const QByteArray& page, const CheckSettings& settings) {
  CheckResult result;
  const QByteArray encoding = inputEncodingFor(page);
  TidyDocument doc = newTidyDocument(encoding, settings, result.failure);
  if (!doc) return result;
  // A tab is one column, as in the status bar; the author's file cannot change that, nor
  // how many errors are told.
  setOption(doc.get(), "tab-size", "1");
  setOption(doc.get(), "show-errors", QByteArray::number(kShowAllErrors));
  std::vector<TidyReport> reports;
  tidySetAppData(doc.get(), &reports);
  tidySetMessageCallback(doc.get(), collectReport);
  const QByteArray text = withLoneCrsAsLf(page);
  TidyBuffer input;
  tidyBufInit(&input);
  tidyBufAttach(&input, reinterpret_cast<byte*>(const_cast<char*>(text.constData())), uint(text.size()));
  // The same steps as tidy's own command: parse, repair, then the diagnostics.
  int status = tidyParseBuffer(doc.get(), &input);
  if (status >= 0) status = tidyCleanAndRepair(doc.get());
  if (status >= 0) tidyRunDiagnostics(doc.get());
  tidyBufDetach(&input);

  const std::vector<int> starts = lineStarts(page);
  const bool utf8 = encoding == "utf8";
  for (const TidyReport& report : reports) {
    result.problems.append(placeReport(page, starts, report, utf8));
    (report.severity == ProblemSeverity::Error ? result.errors : result.warnings) += 1;
  }
  return result;
}

QStringList equivalentTidyArguments(const QByteArray& page, const CheckSettings& settings) {
  QStringList arguments;
  if (!settings.tidyConfigFile.isEmpty()) arguments << QStringLiteral("-config") << settings.tidyConfigFile;
  arguments << QStringLiteral("-q") << QStringLiteral("-e") << QStringLiteral("--tab-size") << QStringLiteral("1")
            << QStringLiteral("--show-errors") << QString::number(kShowAllErrors) << QStringLiteral("--input-encoding")
            << QString::fromLatin1(inputEncodingFor(page));
  return arguments;
}

QByteArray problemLine(const QByteArray& fileName, const Problem& problem) {
  const char* severity = problem.severity == ProblemSeverity::Error ? "Error" : "Warning";
  return fileName + ':' + QByteArray::number(problem.line) + ':' + QByteArray::number(problem.column) + ": " +
         severity + ": " + problem.message.toUtf8();
}

QString problemCountText(int errors, int warnings) {
  if (errors == 0 && warnings == 0) return QStringLiteral("No problems");
  const auto count = [](int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
  };
  QStringList parts;
  if (errors > 0) parts << count(errors, "error", "errors");
  if (warnings > 0) parts << count(warnings, "warning", "warnings");
  return parts.join(QStringLiteral(", "));
}

TidyUpResult tidyUpHtml(const QByteArray& page, bool fragment, const QByteArray& lineEnd,
                        const CheckSettings& settings) {
  TidyUpResult result;
  const QByteArray encoding = inputEncodingFor(page);
  TidyDocument doc = newTidyDocument(encoding, settings, result.failure);
  if (!doc) return result;
  // "auto" is tidy's own -i: blocks indented, short inline content kept on its line ("yes"
  // breaks every element onto lines of its own).
  setOption(doc.get(), "indent", "auto");
  setOption(doc.get(), "uppercase-tags", "no");
  setOption(doc.get(), "wrap", "0");
  setOption(doc.get(), "tidy-mark", "no");
  // Entities stay as the author wrote them (&eacute; is not turned into the character).
  setOption(doc.get(), "preserve-entities", "yes");
  setOption(doc.get(), "show-body-only", fragment ? "yes" : "no");
  setOption(doc.get(), "newline", lineEnd == "\n" ? "LF" : lineEnd == "\r" ? "CR" : "CRLF");
  std::vector<TidyReport> reports;
  tidySetAppData(doc.get(), &reports);
  tidySetMessageCallback(doc.get(), collectReport);
  TidyBuffer input;
  tidyBufInit(&input);
  tidyBufAttach(&input, reinterpret_cast<byte*>(const_cast<char*>(page.constData())), uint(page.size()));
  int status = tidyParseBuffer(doc.get(), &input);
  if (status >= 0) status = tidyCleanAndRepair(doc.get());
  tidyBufDetach(&input);
  // With errors tidy makes no output of its own (it would drop what it does not know).
  if (status < 0 || tidyErrorCount(doc.get()) > 0) {
    const int errors = int(tidyErrorCount(doc.get()));
    result.failure = QStringLiteral(
                         "This document has errors that must be fixed before using HTML Tidy to generate a tidied "
                         "up version (%1).")
                         .arg(problemCountText(qMax(1, errors), 0));
    return result;
  }
  TidyBuffer output;
  tidyBufInit(&output);
  tidySaveBuffer(doc.get(), &output);
  result.tidied = QByteArray(reinterpret_cast<const char*>(output.bp), int(output.size));
  tidyBufFree(&output);
  return result;
}

bool isHtmlDocumentName(const QString& path) {
  static const QStringList html = {QString(), QStringLiteral(".html"), QStringLiteral(".htm"), QStringLiteral(".shtml"),
                                   QStringLiteral(".xhtml")};
  return html.contains(extensionPart(path).toLower());
}

}  // namespace orvane
