#pragma once
// The "Custom" toolbar page: ten buttons the user defines with "Setup".
#include <array>

#include "editor/window/Area.h"

class QToolButton;

namespace platform {
class TIniFile;
}  // namespace platform

namespace orvane {

class CustomButtonsArea : public Area {
  Q_OBJECT
public:
  CustomButtonsArea(Workspace& workspace, QWidget* page);

  // The captions and texts kept in the settings file (the setup writes its own keys).
  void readSettings(const platform::TIniFile& ini);

  QToolButton* sbSetupCustom = nullptr;
  std::array<QToolButton*, 10> sbC{};  // sbC1..sbC10
  std::array<QString, 10> CustomOpen;
  std::array<QString, 10> CustomClose;

  void sbSetupCustomClick();
  void sbC1Click();
  void sbC2Click();
  void sbC3Click();
  void sbC4Click();
  void sbC5Click();
  void sbC6Click();
  void sbC7Click();
  void sbC8Click();
  void sbC9Click();
  void sbC10Click();

private:
  // Inserts custom button n's (1..10) texts.
  void customButtonClick(int n);
};

}  // namespace orvane
