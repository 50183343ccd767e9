#include "editor/core/TabCaptions.h"

#include <QHash>
#include <QSet>

#include "platform/NameBytes.h"

namespace orvane {

using namespace ::platform;

namespace {

// Split by hand: a name may hold lone surrogates (held bytes), which a regular expression
// refuses to look at.
QStringList pathParts(const QString& path) {
  QStringList parts;
  QString part;
  for (const QChar c : path) {
    if (c != u'/' && c != u'\\') {
      part += c;
    } else if (!part.isEmpty()) {
      parts << part;
      part.clear();
    }
  }
  if (!part.isEmpty()) parts << part;
  return parts;
}

// The last `count` parts of `parts` joined with "/" (all of them when there are fewer).
QString lastParts(const QStringList& parts, qsizetype count) {
  return parts.mid(qMax<qsizetype>(0, parts.size() - count)).join(QLatin1Char('/'));
}

}  // namespace

QStringList tabCaptions(const QStringList& paths) {
  QList<QStringList> parts;
  QHash<QString, QList<int>> byName;
  for (int i = 0; i < paths.size(); ++i) {
    parts << pathParts(paths.at(i));
    if (!parts.last().isEmpty()) byName[parts.last().last()] << i;
  }
  QStringList captions(paths.size());
  for (const QList<int>& sharing : std::as_const(byName)) {
    qsizetype longest = 0;
    for (int i : sharing) longest = qMax(longest, parts.at(i).size());
    // One part (the name) when it is alone; else one folder more until all differ.
    for (qsizetype count = 1; count <= longest; ++count) {
      QSet<QString> seen;
      for (int i : sharing) {
        captions[i] = lastParts(parts.at(i), count);
        seen.insert(captions[i]);
      }
      if (seen.size() == sharing.size()) break;
    }
  }
  for (QString& caption : captions) caption = visibleName(caption);
  return captions;
}

}  // namespace orvane
