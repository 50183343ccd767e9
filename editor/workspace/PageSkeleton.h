#pragma once
// The skeleton of a new HTML page, built from the answers of the New File dialog.
#include <QString>
#include <QStringList>

#include "editor/core/Dialect.h"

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
  QString language;         // the lang of an HTML5 page ("en", "de-CH")
};

struct PageSkeleton {
  QStringList lines;  // each is added with a line break behind it
  int caretLine = 0;  // the caret goes to the start of this line
};

// The classic page carries its colours on the BODY tag; an HTML5 page declares its doctype,
// language, character set and viewport, and keeps the colours in a style block.
PageSkeleton buildPageSkeleton(const PageAnswers& answers, Dialect dialect = Dialect::Html32);

}  // namespace orvane
