#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

#include "editor/core/myutils.h"
#include "editor/dialogs/ElementBuilders.h"
#include "editor/dialogs/cDlgEMail.h"
#include "editor/dialogs/cDlgFont.h"
#include "editor/dialogs/cDlgHR.h"
#include "editor/dialogs/cDlgImagePick.h"
#include "editor/dialogs/cDlgLink.h"
#include "editor/integration/FileDrop.h"
#include "editor/workspace/corvane.h"
#include "platform/DialogRunner.h"
#include "platform/PathParts.h"

void TForm1::setupElementDialogCommands() {
  // The buttons live on the Standard and Fonts pages, built by the quick tags.
  const std::pair<const char*, void (TForm1::*)()> commands[] = {
      {"sbHR", &TForm1::sbHRClick},       {"sbColor", &TForm1::sbColorClick},
      {"sbImage", &TForm1::sbImageClick}, {"sbLink", &TForm1::sbLinkClick},
      {"sbEMail", &TForm1::sbEMailClick}, {"sbFontSelect", &TForm1::sbFontSelectClick},
  };
  for (const auto& [name, handler] : commands)
    if (auto* button = findChild<QAbstractButton*>(QLatin1String(name))) connectClick(button, handler);
}

void TForm1::sbHRClick() {
  TDlgHR dialog(this);
  if (execDialog(dialog) != QDialog::Accepted) return;
  html1(buildHr(dialog.values()));
}

void TForm1::sbColorClick() {
  if (!ColorDialog1.execute()) return;
  html1(ColorToHtml(ColorDialog1.color));
}

void TForm1::sbImageClick() {
  TDlgImagePick dialog(activeDocumentFolder(), this);
  if (execDialog(dialog) != QDialog::Accepted) return;
  // The size comes from the picked file, whatever the source box was edited to.
  const QString picked = dialog.pickedFile();
  const QString extension = extensionPart(picked).toLower();
  ImageValues values{dialog.EditImageFn->text(), QString(), QString(), dialog.cbBackground->isChecked()};
  static const QStringList sized = {".jpg", ".bmp", ".gif", ".png"};
  if (sized.contains(extension)) {
    // A picture that cannot be read raises here, before anything is inserted.
    const QSize size = pictureSizeOf(picked, extension);
    values.width = QString::number(size.width());
    values.height = QString::number(size.height());
  }
  html1(buildImage(values));
}

void TForm1::insertLinkWithDescription(const TagPair& link, const QString& description) {
  html2(link.open, link.close);
  // html2 leaves the old selection behind the opening tag: the description goes in front of it.
  if (!description.isEmpty()) html1(description);
}

void TForm1::sbLinkClick() {
  TDlgLink dialog(this);
  if (execDialog(dialog) != QDialog::Accepted) return;
  insertLinkWithDescription(buildLink(dialog.EditURL->text(), dialog.EditTarget->text()), dialog.EditDesc->text());
}

void TForm1::sbEMailClick() {
  TDlgEMail dialog(this);
  if (execDialog(dialog) != QDialog::Accepted) return;
  insertLinkWithDescription(buildEMailLink(dialog.EditEMail->text()), dialog.EditDescription->text());
}

void TForm1::sbFontSelectClick() {
  TDlgFont dialog(ColorDialog1, this);
  if (execDialog(dialog) != QDialog::Accepted) return;
  const TagPair font = buildFont(dialog.values());
  html2(font.open, font.close);
}
