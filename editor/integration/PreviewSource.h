#pragma once
// What the preview is given of a document: its bytes decoded as a browser would, with every
// start tag marked by the byte offset where it begins, so that the preview and the text can
// point at each other without searching the text.
#include <QByteArray>
#include <QList>
#include <QString>

namespace orvane {

// The attribute that carries a start tag's byte offset into the page the preview draws.
inline constexpr char kSourceMarkAttribute[] = "data-orvane-at";

// Where one element lies in the source: from its '<' to the end of its end tag (or of its
// start tag for an empty element; to the end tag that closed it implicitly, or to the end
// of the text, when it has none of its own).
struct ElementSpan {
  qint64 start = 0;
  qint64 end = 0;
  bool operator==(const ElementSpan&) const = default;
};

struct MarkedSource {
  QByteArray html;           // the source with a mark in every start tag
  QList<ElementSpan> spans;  // in the order of their start tags
};

// Marks every start tag outside comments, declarations and the raw text of script, style,
// textarea, title and xmp elements.
MarkedSource markStartTags(const QByteArray& source);

// The innermost element that holds byte `offset`: the start of its span, or -1.
qint64 elementAt(const QList<ElementSpan>& spans, qint64 offset);

// The character set the page declares (a byte order mark, else a meta tag in its first
// 1024 bytes), lower case; empty when it declares none.
QString declaredCharset(const QByteArray& html);

// The page's text as a browser decodes it: the declared character set; without one UTF-8
// when the bytes are valid UTF-8, else Windows-1252.
QString decodePage(const QByteArray& html);

}  // namespace orvane
