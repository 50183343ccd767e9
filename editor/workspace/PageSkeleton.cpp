/*
 * Turns the New-page answers into the lines of a starting HTML page: an HTML5 form with a style
 * block, or a classic uppercase form with colour attributes on BODY. The lines carry no line
 * endings. caretLine gives the index of the line where typing should begin.
 */
#include "editor/workspace/PageSkeleton.h"

namespace orvane {

namespace {

QString bodyLine(const PageAnswers& a) {
  // Attributes come in a fixed order (bgcolor, text, link, vlink, alink), with each answer put in
  // as given.
  QString line = QStringLiteral("<BODY bgcolor=\"") + a.backgroundColor + QStringLiteral("\" text=\"") + a.textColor +
                 QStringLiteral("\" link=\"") + a.linkColor + QStringLiteral("\" vlink=\"") + a.visitedLinkColor +
                 QStringLiteral("\" alink=\"") + a.activeLinkColor + QStringLiteral("\"");
  // The background attribute appears only when an image was given.
  if (!a.backgroundImage.isEmpty()) line += QStringLiteral(" background=\"") + a.backgroundImage + QStringLiteral("\"");
  return line + QStringLiteral(">");
}

QString metaLine(const QString& name, const QString& content) {
  // Differs from html5MetaLine only in tag case, matching the uppercase classic head.
  return QStringLiteral("<META name=\"") + name + QStringLiteral("\" content=\"") + content + QStringLiteral("\">");
}

QString html5MetaLine(const QString& name, const QString& content) {
  return QStringLiteral("<meta name=\"") + name + QStringLiteral("\" content=\"") + content + QStringLiteral("\">");
}

// What the classic BODY tag says with attributes, as the rules of a style block.
QStringList colourStyleBlock(const PageAnswers& a) {
  QString body = QStringLiteral("body { background-color: ") + a.backgroundColor + QStringLiteral("; color: ") +
                 a.textColor + QLatin1Char(';');
  // As in bodyLine, the image rule is added only when an image was given.
  if (!a.backgroundImage.isEmpty())
    body += QStringLiteral(" background-image: url(\"") + a.backgroundImage + QStringLiteral("\");");
  return {QStringLiteral("<style>"),
          body + QStringLiteral(" }"),
          QStringLiteral("a:link { color: ") + a.linkColor + QStringLiteral("; }"),
          QStringLiteral("a:visited { color: ") + a.visitedLinkColor + QStringLiteral("; }"),
          QStringLiteral("a:active { color: ") + a.activeLinkColor + QStringLiteral("; }"),
          QStringLiteral("</style>")};
}

void addHead(QStringList& l, const PageAnswers& answers, Dialect dialect) {
  // The HTML5 branch returns here; both branches end with a blank line after the body opening tag.
  if (dialect == Dialect::Html5) {
    l << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html lang=\"") + answers.language + QStringLiteral("\">")
      << QStringLiteral("<head>") << QStringLiteral("<meta charset=\"utf-8\">")
      << QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">")
      << QStringLiteral("<title>") + answers.title + QStringLiteral("</title>");
    // An empty description or keywords answer leaves out its meta line entirely.
    if (!answers.metaDescription.isEmpty()) l << html5MetaLine(QStringLiteral("description"), answers.metaDescription);
    if (!answers.metaKeywords.isEmpty()) l << html5MetaLine(QStringLiteral("keywords"), answers.metaKeywords);
    l << colourStyleBlock(answers) << QStringLiteral("</head>") << QString() << QStringLiteral("<body>") << QString();
    return;
  }
  l << QStringLiteral("<HTML>") << QString() << QStringLiteral("<HEAD>")
    << QStringLiteral("<TITLE>") + answers.title + QStringLiteral("</TITLE>");
  if (!answers.metaDescription.isEmpty()) l << metaLine(QStringLiteral("description"), answers.metaDescription);
  if (!answers.metaKeywords.isEmpty()) l << metaLine(QStringLiteral("keywords"), answers.metaKeywords);
  l << QStringLiteral("</HEAD>") << QString() << bodyLine(answers) << QString();
}

}  // namespace

PageSkeleton buildPageSkeleton(const PageAnswers& answers, Dialect dialect) {
  PageSkeleton page;
  QStringList& l = page.lines;
  addHead(l, answers, dialect);
  // Typing starts on the middle one of the three empty lines before </BODY>.
  page.caretLine = int(l.size());
  l << QString() << QString();
  if (dialect == Dialect::Html5)
    l << QStringLiteral("</body>") << QStringLiteral("</html>");
  else
    l << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
  return page;
}

}  // namespace orvane
