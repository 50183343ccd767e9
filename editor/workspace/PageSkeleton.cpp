#include "editor/workspace/PageSkeleton.h"

namespace orvane {

namespace {

QString bodyLine(const PageAnswers& a) {
  QString line = QStringLiteral("<BODY bgcolor=\"") + a.backgroundColor + QStringLiteral("\" text=\"") + a.textColor +
                 QStringLiteral("\" link=\"") + a.linkColor + QStringLiteral("\" vlink=\"") + a.visitedLinkColor +
                 QStringLiteral("\" alink=\"") + a.activeLinkColor + QStringLiteral("\"");
  if (!a.backgroundImage.isEmpty()) line += QStringLiteral(" background=\"") + a.backgroundImage + QStringLiteral("\"");
  return line + QStringLiteral(">");
}

QString metaLine(const QString& name, const QString& content) {
  return QStringLiteral("<META name=\"") + name + QStringLiteral("\" content=\"") + content + QStringLiteral("\">");
}

}  // namespace

PageSkeleton buildPageSkeleton(const PageAnswers& answers) {
  PageSkeleton page;
  QStringList& l = page.lines;
  l << QStringLiteral("<HTML>") << QString() << QStringLiteral("<HEAD>")
    << QStringLiteral("<TITLE>") + answers.title + QStringLiteral("</TITLE>");
  if (!answers.metaDescription.isEmpty()) l << metaLine(QStringLiteral("description"), answers.metaDescription);
  if (!answers.metaKeywords.isEmpty()) l << metaLine(QStringLiteral("keywords"), answers.metaKeywords);
  l << QStringLiteral("</HEAD>") << QString() << bodyLine(answers) << QString();
  // Typing starts on the middle one of the three empty lines before </BODY>.
  page.caretLine = int(l.size());
  l << QString() << QString() << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
  return page;
}

}  // namespace orvane
