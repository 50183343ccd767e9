/*
 * Fills TForm1's style-sheet toolbar page and holds its click handlers. A button either wraps the
 * selection with html2, inserts one text with html1, or runs a modal dialog and uses its values
 * only when it is accepted. Rule pieces go to insertPieces with an empty error. The builders are
 * called without a dialect, so they use their Html32 default.
 */
#include <QFont>
#include <QLineEdit>
#include <QToolButton>

#include "editor/dialogs/Pieces.h"
#include "editor/dialogs/StyleSheetBuilders.h"
#include "editor/dialogs/cdlgCSS.h"
#include "editor/dialogs/cdlgStyImage.h"
#include "editor/dialogs/cdlgStyType.h"
#include "editor/dialogs/cdlgclassname.h"
#include "editor/workspace/corvane.h"
#include "platform/DialogRunner.h"

void TForm1::setupStyleSheetsPage() {
  auto button = [this](const char* name, const QString& caption, const QString& hint, const char* icon,
                       void (TForm1::*handler)()) {
    // An icon name becomes ":/icons/<name>.svg". nullptr gives an empty name; these are the
    // buttons that have a text caption.
    const QString iconName = icon ? QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon)) : QString();
    QToolButton* b = addSpeedButton(tsStyleSheets, name, caption, hint, iconName);
    connectClick(b, handler);
    return b;
  };
  CSS = button("CSS", QStringLiteral("CSS"), QStringLiteral("Link to an  external Style Sheet"), nullptr,
               &TForm1::CSSClick);
  // The font is copied, underlined and set back, so its other properties are kept.
  QFont cssFont = CSS->font();
  cssFont.setUnderline(true);
  CSS->setFont(cssFont);
  // Only the caption is blue: a bare rule would colour the button's hint as well.
  CSS->setStyleSheet(QStringLiteral("QToolButton { color: blue; }"));
  sbStyle =
      button("sbStyle", QStringLiteral("STY"), QStringLiteral("<STYLE>..</STYLE>"), nullptr, &TForm1::sbStyleClick);
  sbStyTypeClass = button("sbStyTypeClass", QString(), QStringLiteral("Create a Type or Class Definition"),
                          "stytypeclass", &TForm1::sbStyTypeClassClick);
  sbStyleDiv = button("sbStyleDiv", QStringLiteral("DIV"), QStringLiteral("<DIV class=\"XXX\">..</DIV>"), nullptr,
                      &TForm1::sbStyleDivClick);
  sbStyleSpan = button("sbStyleSpan", QStringLiteral("SPN"), QStringLiteral("<SPAN class=\"XXX\">..</SPAN>"), nullptr,
                       &TForm1::sbStyleSpanClick);
  // The paragraph button's caption is the pilcrow sign, drawn in Courier.
  sbStyleParagraph = button("sbStyleParagraph", QStringLiteral("\u00B6"), QStringLiteral("<P class=\"XXXX\">...</P>"),
                            nullptr, &TForm1::sbStyleParagraphClick);
  sbStyleParagraph->setFont(QFont(QStringLiteral("Courier")));
  sbStyleLink =
      button("sbStyleLink", QString(), QStringLiteral("Style Sheet Link"), "stylelink", &TForm1::sbStyleLinkClick);
  sbStyImage =
      button("sbStyImage", QString(), QStringLiteral("Style Sheet Image"), "styimage", &TForm1::sbStyImageClick);
  // The cast requires tsStyleSheets to have a box layout. The stretch keeps the buttons packed at
  // the start.
  static_cast<QBoxLayout*>(tsStyleSheets->layout())->addStretch(1);
}

void TForm1::CSSClick() {
  TDlgCSS dialog(activeDocumentFolder(), this);
  // A cancelled dialog inserts nothing.
  if (execDialog(dialog) != QDialog::Accepted) return;
  html1(buildStyleSheetLink(dialog.EditFNCss->text()));
}

void TForm1::sbStyleClick() { html2(QStringLiteral("<STYLE type=\"text/css\">"), QStringLiteral("</STYLE>")); }

void TForm1::sbStyTypeClassClick() {
  TdlgStyType dialog(ColorDialog1, this);
  if (execDialog(dialog) != QDialog::Accepted) return;
  // An empty error tells insertPieces the build ran to its end, so every piece is written.
  insertPieces({typeRulePieces(dialog.values()), QString()});
}

// Shared by the DIV, SPAN and P buttons: the dialog asks for the class name, and the element wraps
// the selection.
void TForm1::wrapInClassElement(const QString& tag) {
  TdlgClassName dialog(this);
  if (execDialog(dialog) != QDialog::Accepted) return;
  const TagPair element = buildClassElement(tag, dialog.edtClassName->text());
  html2(element.open, element.close);
}

void TForm1::sbStyleDivClick() { wrapInClassElement(QStringLiteral("DIV")); }

void TForm1::sbStyleSpanClick() { wrapInClassElement(QStringLiteral("SPAN")); }

void TForm1::sbStyleParagraphClick() { wrapInClassElement(QStringLiteral("P")); }

// The link rules need no values, so no dialog is run.
void TForm1::sbStyleLinkClick() { insertPieces({linkRulePieces(), QString()}); }

void TForm1::sbStyImageClick() {
  TdlgStyImage dialog(ColorDialog1, this);
  if (execDialog(dialog) != QDialog::Accepted) return;
  insertPieces({imageRulePieces(dialog.values()), QString()});
}
