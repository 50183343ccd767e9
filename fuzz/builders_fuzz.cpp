// The page skeleton, table and frame builders on random dialog values. Whatever the user
// typed stands in the output as typed, every block is closed, and the pieces go together
// line by line.
#include <optional>

#include "FuzzSupport.h"
#include "editor/dialogs/FrameBuilder.h"
#include "editor/dialogs/TableBuilder.h"
#include "editor/workspace/PageSkeleton.h"
#include "platform/AppError.h"

using namespace platform;
using namespace orvane;

namespace {

const QString kCrlf = QStringLiteral("\r\n");

void checkSkeleton(FuzzInput& input) {
  PageAnswers a;
  for (QString* field : {&a.title, &a.backgroundImage, &a.backgroundColor, &a.textColor, &a.linkColor,
                         &a.visitedLinkColor, &a.activeLinkColor, &a.metaDescription, &a.metaKeywords})
    *field = input.flag() ? QString() : input.text(64);
  const PageSkeleton page = buildPageSkeleton(a);
  const QStringList& l = page.lines;
  FUZZ_CHECK(l.size() >= 10);
  FUZZ_CHECK(l.first() == QStringLiteral("<HTML>") && l.last() == QStringLiteral("</HTML>"));
  FUZZ_CHECK(l.contains(QStringLiteral("<TITLE>") + a.title + QStringLiteral("</TITLE>")));
  // Typing starts on an empty line inside the body.
  FUZZ_CHECK(page.caretLine > 0 && page.caretLine < l.size() && l[page.caretLine].isEmpty());
  FUZZ_CHECK(l.indexOf(QStringLiteral("</BODY>")) > page.caretLine);
  qsizetype body = 0;
  while (body < l.size() && !l[body].startsWith(QStringLiteral("<BODY "))) ++body;
  FUZZ_CHECK(body > 0 && body < page.caretLine);
  for (const QString* colour :
       {&a.backgroundColor, &a.textColor, &a.linkColor, &a.visitedLinkColor, &a.activeLinkColor})
    FUZZ_CHECK(l[body].contains(QLatin1Char('"') + *colour + QLatin1Char('"')));
  const QString bodyEnd = a.backgroundImage.isEmpty()
                              ? QStringLiteral("alink=\"") + a.activeLinkColor + QStringLiteral("\">")
                              : QStringLiteral(" background=\"") + a.backgroundImage + QStringLiteral("\">");
  FUZZ_CHECK(l[body].endsWith(bodyEnd));
  const auto meta = [&](const char* name, const QString& content) {
    return l.contains(QStringLiteral("<META name=\"") + QLatin1String(name) + QStringLiteral("\" content=\"") +
                      content + QStringLiteral("\">"));
  };
  FUZZ_CHECK(meta("description", a.metaDescription) == !a.metaDescription.isEmpty());
  FUZZ_CHECK(meta("keywords", a.metaKeywords) == !a.metaKeywords.isEmpty());
}

// A count text: mostly a small number in one of the forms the conversion takes, sometimes
// any text (a big number is brought down so one run stays short).
QString countText(FuzzInput& input) {
  switch (input.inRange(0, 4)) {
    case 0:
      return QString::number(input.inRange(-3, 12));
    case 1:
      return QStringLiteral("  $%1").arg(input.inRange(0, 12), 0, 16);
    case 2:
      return QStringLiteral("0X%1").arg(input.inRange(0, 12), 0, 16);
    default: {
      const QString text = input.text(12);
      try {
        if (qAbs(qint64(strToInt(text))) > 12) return QStringLiteral("12");
      } catch (const AppError&) {
      }
      return text;
    }
  }
}

// The number a count text stands for, or nothing when it is no whole number.
std::optional<int> countOf(const QString& text) {
  try {
    return strToInt(text);
  } catch (const AppError&) {
    return std::nullopt;
  }
}

// Each attribute the user set stands in the table tag as " name=value" with the value as
// typed, in the dialog's order; one left at its "not set" text is left out, and the tag
// holds nothing else.
void checkTableTag(const TableValues& v, const QString& tag) {
  const QString zero = QStringLiteral("0");
  const struct {
    const char* name;
    QString value;
    bool set;
  } attributes[] = {
      {"cellpadding", v.cellPadding, v.cellPadding != zero},
      {"cellspacing", v.cellSpacing, v.cellSpacing != zero},
      {"width", v.width + (v.widthPercent ? QStringLiteral("%") : QString()), v.width != zero},
      {"border", v.borderWidth, v.borderWidth != zero},
      {"align", v.align, !v.align.isEmpty()},
      {"valign", v.valign, !v.valign.isEmpty()},
      {"bgcolor", QLatin1Char('"') + v.bkgColor + QLatin1Char('"'), v.bkgColorWanted},
  };
  const QString open = QStringLiteral("<TABLE");
  const QString close = QStringLiteral(">\r\n");
  FUZZ_CHECK(tag.startsWith(open) && tag.endsWith(close));
  qsizetype at = open.size();
  qsizetype length = open.size() + close.size();
  for (const auto& a : attributes) {
    if (!a.set) continue;
    const QString text = QLatin1Char(' ') + QLatin1String(a.name) + QLatin1Char('=') + a.value;
    at = tag.indexOf(text, at);
    FUZZ_CHECK(at >= 0);
    at += text.size();
    length += text.size();
  }
  FUZZ_CHECK(tag.size() == length);
}

void checkTable(FuzzInput& input) {
  TableValues v;
  for (QString* field :
       {&v.caption, &v.width, &v.borderWidth, &v.cellPadding, &v.cellSpacing, &v.align, &v.valign, &v.bkgColor})
    *field = input.flag() ? (input.flag() ? QStringLiteral("0") : QString()) : input.text(16);
  v.widthPercent = input.flag();
  v.bkgColorWanted = input.flag();
  v.rows = countText(input);
  v.columns = countText(input);
  for (int r = input.inRange(0, 6); r > 0; --r) {
    QStringList row;
    for (int c = input.inRange(0, 6); c > 0; --c) row << input.text(16);
    v.cells << row;
  }
  const Pieces out = buildTable(v);
  FUZZ_CHECK(!out.texts.isEmpty() && out.texts.first() == tableTag(v));
  checkTableTag(v, out.texts.first());
  // The caption line follows the tag when there is a caption, as typed.
  const QString captionLine = QStringLiteral("     <CAPTION>") + v.caption + QStringLiteral("</CAPTION>\r\n");
  FUZZ_CHECK((out.texts.value(1) == captionLine) == !v.caption.isEmpty());

  const auto rows = countOf(v.rows);
  const auto columns = countOf(v.columns);
  const bool rowsRead = rows && (*rows <= 0 || columns);
  if (!rowsRead) {
    // Stopped on the count that is no number, with its message, and no closing tag.
    FUZZ_CHECK(out.error == AppError::notAnInteger(rows ? v.columns : v.rows).message());
    FUZZ_CHECK(!out.texts.contains(QStringLiteral("</TABLE>\r\n")));
    return;
  }
  FUZZ_CHECK(out.error.isEmpty());
  FUZZ_CHECK(out.texts.last() == QStringLiteral("</TABLE>\r\n"));
  const int r = qMax(*rows, 0);
  const int c = r > 0 ? qMax(*columns, 0) : 0;
  FUZZ_CHECK(out.texts.count(QStringLiteral("<TR>\r\n")) == r);
  FUZZ_CHECK(out.texts.count(QStringLiteral("</TR>\r\n")) == r);
  FUZZ_CHECK(out.texts.count(QStringLiteral("\t<TD>")) == r * c);
  // Each cell's text stands between its "<TD>" and "</TD>", in row order.
  qsizetype at = out.texts.indexOf(QStringLiteral("\t<TD>"));
  for (int row = 0; row < r; ++row) {
    for (int column = 0; column < c; ++column) {
      const QString cell = row < v.cells.size() ? v.cells[row].value(column) : QString();
      FUZZ_CHECK(at >= 0 && out.texts.value(at + 1) == cell && out.texts.value(at + 2) == QStringLiteral("</TD>\r\n"));
      at = out.texts.indexOf(QStringLiteral("\t<TD>"), at + 1);
    }
  }
}

void checkFrames(FuzzInput& input) {
  const auto& layouts = frameLayouts();
  const int pick = input.inRange(0, int(layouts.size()));
  const QString layoutText = pick < int(layouts.size()) ? layouts[size_t(pick)].name : input.text(20);
  FrameSlots frames;
  for (FrameSlot& f : frames) {
    for (QString* field : {&f.name, &f.url, &f.scrolling, &f.width, &f.height}) *field = input.text(16);
    f.noResize = input.flag();
  }
  const QStringList lines = buildFrameset(layoutText, frames);
  const int index = frameLayoutIndex(layoutText);
  if (index < 0) {
    FUZZ_CHECK(lines.isEmpty());
    return;
  }
  int depth = 0;
  int frameLines = 0;
  for (const QString& line : lines) {
    FUZZ_CHECK(line.endsWith(kCrlf));
    const QString t = line.trimmed();
    if (t.startsWith(QStringLiteral("<FRAMESET "))) ++depth;
    if (t == QStringLiteral("</FRAMESET>")) FUZZ_CHECK(--depth >= 0);
    if (t.startsWith(QStringLiteral("<FRAME name=\""))) ++frameLines;
  }
  FUZZ_CHECK(depth == 0);
  FUZZ_CHECK(frameLines == layouts[size_t(index)].frames);
  for (int i = 0; i < layouts[size_t(index)].frames; ++i)
    FUZZ_CHECK(lines.join(QString()).contains(frameLine(frames[size_t(i)], 0).trimmed()));

  // A picked file's address: lower case, without the picker's quotes.
  const QString url = FrameUrl(input.text(40), input.text(40), input.text(40));
  FUZZ_CHECK(url == url.toLower());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  switch (input.byte() % 3) {
    case 0:
      checkSkeleton(input);
      break;
    case 1:
      checkTable(input);
      break;
    default:
      checkFrames(input);
      break;
  }
  return 0;
}
