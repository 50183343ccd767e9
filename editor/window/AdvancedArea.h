#pragma once
// The "Advanced" toolbar page: background sound, marquee, script and form elements, and the
// choice of how dropped sound files are written.
#include "editor/window/Area.h"

class QMenu;
class QToolButton;

namespace platform {
class RadioGroup;
class TIniFile;
}  // namespace platform

namespace orvane {

struct CaretBlock;
enum class FormPiece;

class AdvancedArea : public Area {
  Q_OBJECT
public:
  // `toolbarPanel` holds the toolbar pages: the form-input menu opens below its button.
  AdvancedArea(Workspace& workspace, QWidget* page, const QWidget* toolbarPanel);

  // The chosen form of dropped sound files.
  int dropAudioForm() const;
  void readSettings(const platform::TIniFile& ini);
  void writeSettings(platform::TIniFile& ini) const;

  QToolButton* sbBGSound = nullptr;
  platform::RadioGroup* rgDandDAudio = nullptr;
  QToolButton* sbMarquee = nullptr;
  QToolButton* sbJavaScript = nullptr;
  QToolButton* sbForm = nullptr;
  QToolButton* sbFormInput = nullptr;
  QToolButton* sbFormMenu = nullptr;
  QToolButton* sbFormMnuItm = nullptr;
  QToolButton* sbFormSubmit = nullptr;
  QToolButton* sbFormReset = nullptr;
  QToolButton* sbFormGButton = nullptr;
  QMenu* pmFormInput = nullptr;

  void sbBGSoundClick();
  void sbMarqueeClick();
  void sbJavaScriptClick();
  void sbFormClick();
  void sbFormInputClick();
  void sbFormMenuClick();
  void sbFormMnuItmClick();
  void sbFormSubmitClick();
  void sbFormResetClick();
  void sbFormGButtonClick();
  void pmiFormTextClick();
  void pmiFormPasswordClick();
  void pmiFormTextAreaClick();
  void pmiFormRadioClick();
  void pmiFormCheckboxClick();
  void pmiFormHiddenClick();

private:
  // Writes a block piece by piece with the editor's replace-selection, leaving the caret inside it.
  void writeCaretBlock(const CaretBlock& block);
  // The fixed form control `piece` in the dialect the page is written in.
  void insertFormPiece(FormPiece piece);
  const QWidget* m_toolbarPanel;
};

}  // namespace orvane
