/*
 * Builds the lines of a frame set from a named layout and up to four frame slots. The output is
 * either classic FRAMESET and FRAME tags or nested HTML5 flex boxes holding iframes. buildFrameset
 * finds the layout's index and then drives FramesetWriter with open, frame and close calls in
 * document order. The writer collects CR LF-ended lines and keeps the dialect as its only state.
 * FrameUrl turns a picked file into a lower-case link relative to the document.
 */
#include "editor/dialogs/FrameBuilder.h"

#include "editor/core/myutils.h"
#include "platform/PathParts.h"

namespace orvane {

using namespace ::platform;

namespace {
QString blanks(int count) { return QString(count, QLatin1Char(' ')); }

QString line(const QString& text) { return text + QStringLiteral("\r\n"); }

// The share of its parent a frame or nested set takes in an HTML5 flex box: a size as
// typed, or the rest ("*").
QString flexOf(const QString& size) {
  // For example, "*" gives "flex:1" so the box takes the rest, while "30%" gives "flex:0 0 30%" so
  // it stays at that size.
  return size == QLatin1String("*") ? QStringLiteral("flex:1") : QStringLiteral("flex:0 0 ") + size;
}

// Writes the block's lines in either dialect. A classic frame set becomes, in HTML5, a flex
// box laid out the same way, each frame an iframe.
class FramesetWriter {
public:
  // In HTML5 the note is the first line, ahead of every box.
  explicit FramesetWriter(Dialect dialect) : m_html5(dialect == Dialect::Html5) {
    if (m_html5)
      lines << line(
          QStringLiteral("<!-- HTML5 has no frameset: the frames are iframes in flexible boxes, "
                         "inside the body -->"));
  }

  // `sizes` is the set's list without its final "*"; `share` its own size in its parent
  // set ("" for the outermost one).
  void open(const char* kind, const QString& sizes, bool border, int indent, const QString& share = QString()) {
    if (!m_html5) {
      // For example, open("rows", "20%", true, 0) writes <FRAMESET rows="20%,*" border=0>, since
      // the trailing "*" is always added.
      lines << line(blanks(indent) + QStringLiteral("<FRAMESET ") + QLatin1String(kind) + QStringLiteral("=\"") +
                    sizes + QStringLiteral(",*\"") + (border ? QStringLiteral(" border=0>") : QStringLiteral(">")));
      return;
    }
    QStringList css{QStringLiteral("display:flex")};
    if (qstrcmp(kind, "rows") == 0) css << QStringLiteral("flex-direction:column");
    // The outermost box fills the view height; a nested box takes its share of its parent.
    css << (share.isEmpty() ? QStringLiteral("height:100vh") : flexOf(share));
    lines << line(blanks(indent) + QStringLiteral("<div") + styleAttribute(css) + QLatin1Char('>'));
  }

  void frame(const FrameSlot& f, int indent, const QString& share) {
    if (!m_html5) {
      lines << frameLine(f, indent);
      return;
    }
    // The frame's name is written as both its name and its title.
    lines << line(blanks(indent) + QStringLiteral("<iframe name=\"") + f.name + QStringLiteral("\" src=\"") + f.url +
                  QStringLiteral("\" title=\"") + f.name + QStringLiteral("\" style=\"") + flexOf(share) +
                  QStringLiteral(";border:0\"></iframe>"));
  }

  void close(int indent = 0) {
    lines << line(blanks(indent) + (m_html5 ? QStringLiteral("</div>") : QStringLiteral("</FRAMESET>")));
  }

  QStringList lines;

private:
  bool m_html5;
};
}  // namespace

// The table's order fixes the case numbers buildFrameset switches on, because frameLayoutIndex
// returns a position in it.
const std::array<FrameLayout, 6>& frameLayouts() {
  static const std::array<FrameLayout, 6> layouts{{
      {QStringLiteral("2 Frame Horizontal"), 2, {}, QStringLiteral("50%"), {}, {}, {}},
      {QStringLiteral("2 Frame Vertical"), 2, QStringLiteral("50%"), {}, {}, {}, {}},
      {QStringLiteral("3 Frame"), 3, {}, QStringLiteral("20%"), QStringLiteral("50%"), {}, {}},
      {QStringLiteral("3 Frame Vert"), 3, QStringLiteral("50%"), {}, {}, QStringLiteral("50%"), {}},
      {QStringLiteral("4 Frame"), 4, {}, QStringLiteral("20%"), QStringLiteral("50%"), QStringLiteral("60%"), {}},
      {QStringLiteral("4 Frame Vert"), 4, QStringLiteral("50%"), QStringLiteral("50%"), {}, {}, QStringLiteral("50%")},
  }};
  return layouts;
}

int frameLayoutIndex(const QString& text) {
  const auto& layouts = frameLayouts();
  for (int i = 0; i < int(layouts.size()); ++i)
    if (layouts[i].name == text) return i;
  // Returns -1 for an unknown name, which makes buildFrameset return an empty list.
  return -1;
}

QString frameLine(const FrameSlot& frame, int indent) {
  return line(blanks(indent) + QStringLiteral("<FRAME name=\"") + frame.name + QStringLiteral("\" src=\"") + frame.url +
              QStringLiteral("\" scrolling=\"") + frame.scrolling + QLatin1Char('"') +
              (frame.noResize ? QStringLiteral(" noresize") : QString()) + QLatin1Char('>'));
}

// Only the slots a layout uses are read, and which slot's width or height counts depends on the
// case.
QStringList buildFrameset(const QString& layoutText, const FrameSlots& f, Dialect dialect) {
  const QString& w1 = f[0].width;
  const QString& h1 = f[0].height;
  const QString& w2 = f[1].width;
  const QString& h2 = f[1].height;
  const QString& h3 = f[2].height;
  const QString rest = QStringLiteral("*");
  FramesetWriter out(dialect);
  switch (frameLayoutIndex(layoutText)) {
    case 0:
      out.open("rows", h1, true, 0);
      out.frame(f[0], 5, h1);
      out.frame(f[1], 5, rest);
      break;
    case 1:
      out.open("cols", w1, true, 0);
      out.frame(f[0], 5, w1);
      out.frame(f[1], 5, rest);
      break;
    case 2:
      out.open("rows", h1, true, 0);
      out.frame(f[0], 5, h1);
      out.open("cols", w2, false, 5, rest);
      out.frame(f[1], 10, w2);
      out.frame(f[2], 10, rest);
      out.close(5);
      break;
    case 3:
      out.open("cols", w1, true, 0);
      out.frame(f[0], 5, w1);
      out.open("rows", h2, true, 5, rest);
      out.frame(f[1], 10, h2);
      out.frame(f[2], 10, rest);
      out.close(5);
      break;
    case 4:
      // Builds three rows: f[0] at h1, the nested columns at h2, and f[3] with the rest. For
      // example, h1 "20%" and h2 "50%" give rows="20%,50%,*".
      out.open("rows", h1 + QLatin1Char(',') + h2, true, 0);
      out.frame(f[0], 5, h1);
      out.open("cols", w2, false, 5, h2);
      out.frame(f[1], 10, w2);
      out.frame(f[2], 10, rest);
      out.close(5);
      out.frame(f[3], 5, rest);
      break;
    case 5:
      out.open("cols", w1, true, 0);
      // Builds two nested row sets side by side: the left one takes w1 and the right one takes the
      // rest.
      out.open("rows", h1, true, 5, w1);
      out.frame(f[0], 10, h1);
      out.frame(f[1], 10, rest);
      out.close(5);
      out.open("rows", h3, true, 5, rest);
      out.frame(f[2], 10, h3);
      out.frame(f[3], 10, rest);
      out.close(5);
      break;
    default:
      return {};
  }
  // Closes the outermost set with no indent.
  out.close();
  return out.lines;
}

QString FrameUrl(const QString& pickedName, const QString& documentPath, const QString& paneFolder) {
  QString target = pickedName;
  // Strips one pair of surrounding double quotes, so "\"a.htm\"" becomes a.htm; a lone quote is
  // kept because of the size check.
  if (target.size() >= 2 && target.startsWith(QLatin1Char('"')) && target.endsWith(QLatin1Char('"')))
    target = target.mid(1, target.size() - 2);
  // With no document path, the pane folder with a trailing separator serves as the base.
  const QString base = documentPath.isEmpty() ? withTrailingSeparator(paneFolder) : documentPath;
  return RelativeUrl(base, target).toLower();
}

}  // namespace orvane
