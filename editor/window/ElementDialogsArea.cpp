/*
 * Each element command opens a modal dialog and, only when it is accepted, builds markup for the
 * workspace's dialect and inserts it. Single pieces go in with html1; opening and closing tags go
 * around the selection with html2. The constructor connects only the buttons found in the given
 * hash by objectName. The link and e-mail commands share one helper that wraps the selection and
 * then adds the description in front of it.
 */
#include "editor/window/ElementDialogsArea.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

#include "editor/core/myutils.h"
#include "editor/dialogs/ElementBuilders.h"
#include "editor/dialogs/cDlgEMail.h"
#include "editor/dialogs/cDlgFont.h"
#include "editor/dialogs/cDlgHR.h"
#include "editor/dialogs/cDlgImagePick.h"
#include "editor/dialogs/cDlgLink.h"
#include "editor/integration/FileDrop.h"
#include "platform/DialogRunner.h"
#include "platform/PathParts.h"

namespace orvane {

using namespace ::platform;

ElementDialogsArea::ElementDialogsArea(Workspace& workspace, const QHash<QString, QToolButton*>& buttons)
    : Area(workspace) {
  // The buttons live on the Standard and Fonts pages, built by the quick tags.
  const std::pair<const char*, void (ElementDialogsArea::*)()> commands[] = {
      {"sbHR", &ElementDialogsArea::sbHRClick},       {"sbColor", &ElementDialogsArea::sbColorClick},
      {"sbImage", &ElementDialogsArea::sbImageClick}, {"sbLink", &ElementDialogsArea::sbLinkClick},
      {"sbEMail", &ElementDialogsArea::sbEMailClick}, {"sbFontSelect", &ElementDialogsArea::sbFontSelectClick},
  };
  // A name the hash lacks gives nullptr, and that command is simply left unconnected.
  for (const auto& [name, handler] : commands)
    if (QToolButton* button = buttons.value(QLatin1String(name))) connectClick(button, handler);
}

void ElementDialogsArea::sbHRClick() {
  TDlgHR dialog(dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  html1(buildHr(dialog.values(), workspace().dialect()));
}

void ElementDialogsArea::sbColorClick() {
  // The colour chooser belongs to the workspace and is shared with the font dialog, so both start
  // from the last colour chosen.
  if (!workspace().colorChooser().execute()) return;
  html1(ColorToHtml(workspace().colorChooser().color));
}

void ElementDialogsArea::sbImageClick() {
  // The dialog's second argument is true only for the Html5 dialect.
  TDlgImagePick dialog(workspace().activeDocumentFolder(), workspace().dialect() == Dialect::Html5, dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  // The size comes from the picked file, whatever the source box was edited to.
  const QString picked = dialog.pickedFile();
  const QString extension = extensionPart(picked).toLower();
  // Width and height stay empty unless the extension is in the sized list.
  ImageValues values{dialog.EditImageFn->text(), QString(), QString(), dialog.cbBackground->isChecked(),
                     dialog.EditAlt->text()};
  // Extensions are compared lower-cased and with their dot, so "Photo.PNG" gives ".png" and gets
  // its size filled in.
  static const QStringList sized = {".jpg", ".bmp", ".gif", ".png"};
  if (sized.contains(extension)) {
    // A picture that cannot be read raises here, before anything is inserted.
    const QSize size = pictureSizeOf(picked, extension);
    values.width = QString::number(size.width());
    values.height = QString::number(size.height());
  }
  html1(buildImage(values, workspace().dialect()));
}

void ElementDialogsArea::insertLinkWithDescription(const TagPair& link, const QString& description) {
  html2(link.open, link.close);
  // html2 leaves the old selection behind the opening tag: the description goes in front of it.
  if (!description.isEmpty()) html1(description);
}

void ElementDialogsArea::sbLinkClick() {
  TDlgLink dialog(dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  // The link is built from the URL, target and dialect, and the description is placed before the
  // old selection inside it.
  insertLinkWithDescription(buildLink(dialog.EditURL->text(), dialog.EditTarget->text(), workspace().dialect()),
                            dialog.EditDesc->text());
}

void ElementDialogsArea::sbEMailClick() {
  TDlgEMail dialog(dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  insertLinkWithDescription(buildEMailLink(dialog.EditEMail->text(), workspace().dialect()),
                            dialog.EditDescription->text());
}

void ElementDialogsArea::sbFontSelectClick() {
  TDlgFont dialog(workspace().colorChooser(), dialogParent());
  if (execDialog(dialog) != QDialog::Accepted) return;
  const TagPair font = buildFont(dialog.values(), workspace().dialect());
  // The font tags wrap the current selection, and no description is added.
  html2(font.open, font.close);
}

}  // namespace orvane
