/*
 * Builds the Style Sheets toolbar page and inserts the markup each of its buttons stands for into
 * the active document. The constructor adds the buttons in page order through one local helper
 * that also connects each click to its handler. Handlers that need input run a modal dialog and
 * insert nothing unless it is accepted; the others insert at once. Each insertion comes from a
 * builder given the workspace's dialect and goes in through html1 (one piece), html2 (an opening
 * and closing pair) or insertPieces.
 */
#include "editor/window/StyleSheetsArea.h"

#include <QFont>
#include <QLineEdit>
#include <QToolButton>

#include "editor/dialogs/Pieces.h"
#include "editor/dialogs/StyleSheetBuilders.h"
#include "editor/dialogs/cdlgCSS.h"
#include "editor/dialogs/cdlgStyImage.h"
#include "editor/dialogs/cdlgStyType.h"
#include "editor/dialogs/cdlgclassname.h"
#include "editor/window/InsertPieces.h"
#include "editor/window/SpeedButton.h"
#include "platform/DialogRunner.h"

namespace orvane {

using namespace ::platform;

StyleSheetsArea::StyleSheetsArea(Workspace& workspace, QWidget* page) : Area(workspace) {
  QWidget* tsStyleSheets = page;
  // A null `icon` gives an empty icon name, so addSpeedButton shows the caption, or the hint where
  // the caption is empty. A name such as "stylelink" becomes ":/icons/stylelink.svg".
  auto button = [&](const char* name, const QString& caption, const QString& hint, const char* icon,
                    void (StyleSheetsArea::*handler)()) {
    const QString iconName = icon ? QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon)) : QString();
    QToolButton* b = addSpeedButton(tsStyleSheets, name, caption, hint, iconName);
    connectClick(b, handler);
    return b;
  };
  CSS = button("CSS", QStringLiteral("CSS"), QStringLiteral("Link to an  external Style Sheet"), nullptr,
               &StyleSheetsArea::CSSClick);
  // The underline is set on a copy of the button's font, so it changes this button only.
  QFont cssFont = CSS->font();
  cssFont.setUnderline(true);
  CSS->setFont(cssFont);
  // Only the caption is blue: a bare rule would colour the button's hint as well.
  CSS->setStyleSheet(QStringLiteral("QToolButton { color: blue; }"));
  sbStyle = button("sbStyle", QStringLiteral("STY"), QStringLiteral("<STYLE>..</STYLE>"), nullptr,
                   &StyleSheetsArea::sbStyleClick);
  sbStyTypeClass = button("sbStyTypeClass", QString(), QStringLiteral("Create a Type or Class Definition"),
                          "stytypeclass", &StyleSheetsArea::sbStyTypeClassClick);
  sbStyleDiv = button("sbStyleDiv", QStringLiteral("DIV"), QStringLiteral("<DIV class=\"XXX\">..</DIV>"), nullptr,
                      &StyleSheetsArea::sbStyleDivClick);
  sbStyleSpan = button("sbStyleSpan", QStringLiteral("SPN"), QStringLiteral("<SPAN class=\"XXX\">..</SPAN>"), nullptr,
                       &StyleSheetsArea::sbStyleSpanClick);
  sbStyleParagraph = button("sbStyleParagraph", QStringLiteral("\u00B6"), QStringLiteral("<P class=\"XXXX\">...</P>"),
                            nullptr, &StyleSheetsArea::sbStyleParagraphClick);
  sbStyleParagraph->setFont(QFont(QStringLiteral("Courier")));
  sbStyleLink = button("sbStyleLink", QString(), QStringLiteral("Style Sheet Link"), "stylelink",
                       &StyleSheetsArea::sbStyleLinkClick);
  sbStyImage = button("sbStyImage", QString(), QStringLiteral("Style Sheet Image"), "styimage",
                      &StyleSheetsArea::sbStyImageClick);
  // The page must already have a box layout here. The stretch after the last button keeps the
  // buttons together at the start of the row.
  static_cast<QBoxLayout*>(tsStyleSheets->layout())->addStretch(1);
}

void StyleSheetsArea::CSSClick() {
  // The dialog starts from the active document's folder. The file name typed in it becomes a link
  // element written for the current dialect.
  TDlgCSS dialog(workspace().activeDocumentFolder(), dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  html1(buildStyleSheetLink(dialog.EditFNCss->text(), workspace().dialect()));
}

void StyleSheetsArea::sbStyleClick() {
  // No dialog is shown: the style element's opening and closing tags for the dialect go in as a
  // pair.
  const TagPair style = styleElement(workspace().dialect());
  html2(style.open, style.close);
}

void StyleSheetsArea::sbStyTypeClassClick() {
  TdlgStyType dialog(workspace().colorChooser(), dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  // The accepted dialog's values become type or class rule pieces; a cancelled dialog inserts
  // nothing.
  insertPieces(workspace(), {typeRulePieces(dialog.values()), QString()});
}

void StyleSheetsArea::wrapInClassElement(const QString& tag) {
  TdlgClassName dialog(dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  // The class name is used exactly as typed; the tag and the dialect decide how the element is
  // written.
  const TagPair element = buildClassElement(tag, dialog.edtClassName->text(), workspace().dialect());
  html2(element.open, element.close);
}

// DIV, SPAN and P share one handler and differ only in the tag name passed to it.
void StyleSheetsArea::sbStyleDivClick() { wrapInClassElement(QStringLiteral("DIV")); }

void StyleSheetsArea::sbStyleSpanClick() { wrapInClassElement(QStringLiteral("SPAN")); }

void StyleSheetsArea::sbStyleParagraphClick() { wrapInClassElement(QStringLiteral("P")); }

void StyleSheetsArea::sbStyleLinkClick() {
  // No dialog is shown: the link rule pieces depend only on the dialect.
  insertPieces(workspace(), {linkRulePieces(workspace().dialect()), QString()});
}

void StyleSheetsArea::sbStyImageClick() {
  // Like the type dialog, the image dialog gets the workspace's colour chooser; its values and the
  // dialect build the rule.
  TdlgStyImage dialog(workspace().colorChooser(), dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  insertPieces(workspace(), {imageRulePieces(dialog.values(), workspace().dialect()), QString()});
}

}  // namespace orvane
