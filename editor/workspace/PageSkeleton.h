#pragma once
// The skeleton of a new HTML page, built from the answers of the New File dialog.
#include <QString>
#include <QStringList>

namespace orvane {

struct PageAnswers {
  QString title;
  QString backgroundImage;  // no background attribute when empty
  // The five body colours as HTML colour texts.
  QString backgroundColor;
  QString textColor;
  QString linkColor;
  QString visitedLinkColor;
  QString activeLinkColor;
  QString metaDescription;  // no description line when empty
  QString metaKeywords;     // no keywords line when empty
};

struct PageSkeleton {
  QStringList lines;  // each is added with a line break behind it
  int caretLine = 0;  // the caret goes to the start of this line
};

PageSkeleton buildPageSkeleton(const PageAnswers& answers);

}  // namespace orvane
