#pragma once
// How the commands write mark-up and how the editor helps while the author types: the
// "Write HTML5" choice with the language a new page declares, the end tags written as the
// author types, and the completion lists. The items live in the Tools menu; the choices are
// kept in "orvane.ini".
#include <QString>
#include <array>

#include "editor/core/TypingHelp.h"
#include "editor/window/Area.h"

class QMenu;

namespace platform {
class TIniFile;
}  // namespace platform

namespace orvane {

class WritingArea : public Area {
  Q_OBJECT
public:
  static constexpr int SlotCount = 9;

  WritingArea(Workspace& workspace, QMenu* mmTools);

  QAction* mmiWriteHtml5 = nullptr;
  QAction* mmiPageLanguage = nullptr;
  QAction* mmiEndTags = nullptr;
  QAction* mmiCompletion = nullptr;

  Dialect dialect() const;
  QString pageLanguage() const { return m_language; }
  // The language of this machine's locale as a page declares it ("en-US"; "en" for none).
  static QString localeLanguage();

  void readSettings(const platform::TIniFile& ini);
  void writeSettings(platform::TIniFile& ini) const;

  void mmiPageLanguageClick();

private:
  void loadCompletionLists();
  void characterTyped(int slot, int character);
  void slashTyped(TPlusMemo* memo, std::string_view before, LookBackMemory* memory);
  void offerCompletion(TPlusMemo* memo, const QStringList& items);

  QString m_language;
  CompletionLists m_lists;
  std::array<LookBackMemory, SlotCount> m_lookBack;  // one per document slot
};

}  // namespace orvane
