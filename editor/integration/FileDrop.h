#pragma once
// What a file from the file pane turns into in a document: a link, a picture with its
// size, or one of four sound forms, chosen by the file's extension.
#include <QSize>
#include <QString>

namespace orvane {

enum class DropKind { Nothing, Link, Picture, Audio };

// By the lower-case extension with its dot: ".html" links, ".gif" is a picture, ".wav" a
// sound; ".jpeg", ".tif", ".midi" and no extension are nothing.
DropKind dropKindOf(const QString& lowerExtension);

// The file's address as written into the document, relative to the folder of the active
// document `documentPath`, with "/" separators. An untitled document (empty path) counts
// from the file's own folder; a bare name without a folder gives the file's full path.
QString dropRelativePath(const QString& documentPath, const QString& file);

// "<A href=\"{path}\">" and "</A>" of a dropped page.
QString dropLinkOpen(const QString& path);
QString dropLinkClose();
// "<IMG src=\"{path}\" width={w} height={h} border=0>".
QString dropPictureTag(const QString& path, QSize size);
// The sound form chosen in the audio radio group: 0 "N", 1 "IE", 2 "C", 3 "L"; any other
// index (a group left without a choice) takes the default, 1.
QString dropAudioTag(const QString& path, int form);
// "<A HREF=\"{path}\">" of the L key in the file list (capital attribute name).
QString fileListLinkOpen(const QString& path);

// Width and height of a picture file by its lower-case extension: ".gif" and ".png" from
// their headers (0 x 0 when none is found), ".jpg" and ".bmp" from theirs too. Raises "Cannot
// open file %s" for an unreadable file and "Invalid picture %s: {reason}" for a JPEG or
// BMP whose header gives no size.
QSize pictureSizeOf(const QString& file, const QString& lowerExtension);

// The addresses handed to outside browsers: `twoSlashes` gives "file://" followed by the
// path as stored, otherwise "file:///" followed by it. A POSIX path already begins with
// "/", so its three-slash form is "file://" followed by the path, never four slashes.
QString browserUrl(const QString& path, bool twoSlashes);
// The item of the browser's DDE open request: the address, then the empty save-as file,
// the last active window, the flags 0x3 and three empty fields.
QString openUrlRequestItem(const QString& url);

}  // namespace orvane
