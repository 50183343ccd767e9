#pragma once
// The three list files beside the program ("tag.lst", "attrib.lst", "spc.lst") and what an
// entry of each turns into when the user picks it.
#include <QString>
#include <QStringList>

namespace orvane {

// The entries of a list file, one per line (CR LF, LF or a lone CR ends a line; a break at
// the very end starts no further entry), sorted without regard to case. Raises "Cannot
// open file %s" when the file cannot be read.
QStringList readListFile(const QString& path);
// Sorts list entries the way every list of the program shows them.
void sortListEntries(QStringList& entries);

// What picking an entry inserts: `open` alone at the selection start, or `open` and
// `close` around the selection when `wraps` is set.
struct ListInsertion {
  bool wraps = false;
  QString open;
  QString close;
  bool operator==(const ListInsertion&) const = default;
};

// A tag entry: split at its last ".." into an opening and a closing text, else whole.
ListInsertion tagEntryInsertion(const QString& entry);
// An attribute entry goes in behind a blank.
QString attributeEntryInsertion(const QString& entry);
// A character entry is the entity, a blank and a description: only the entity goes in;
// an entry without a blank gives nothing.
QString characterEntryInsertion(const QString& entry);

}  // namespace orvane
