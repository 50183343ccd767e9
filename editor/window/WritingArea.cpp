#include "editor/window/WritingArea.h"

#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "editor/custom/ListFiles.h"
#include "platform/AppPlaces.h"
#include "platform/TIniFile.h"
#include "platform/UiServices.h"

namespace orvane {

using namespace ::platform;

namespace {
const QString kWriting = QStringLiteral("Writing");
const QString kHtml5Key = QStringLiteral("HTML5");
const QString kLanguageKey = QStringLiteral("Language");
const QString kEndTagsKey = QStringLiteral("EndTags");
const QString kCompletionKey = QStringLiteral("Completion");

QAction* checkItem(QMenu* menu, const char* name, const QString& caption, bool checked) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  action->setCheckable(true);
  action->setChecked(checked);
  return action;
}

// A list file for the completion lists. One that cannot be read was reported when the tag
// lists were filled at start-up, so it only leaves its list empty here.
QStringList listEntries(const AppPlaces& places, const char* name) {
  try {
    return readListFile(places.dataFile(QLatin1String(name)));
  } catch (const AppError&) {
    return {};
  }
}
}  // namespace

WritingArea::WritingArea(Workspace& workspace, QMenu* mmTools) : Area(workspace), m_language(localeLanguage()) {
  mmTools->addSeparator();
  mmiWriteHtml5 = checkItem(mmTools, "mmiWriteHtml5", QStringLiteral("Write HTML&5"), false);
  mmiWriteHtml5->setToolTip(QStringLiteral("Buttons and dialogs write HTML5 with CSS instead of HTML 3.2"));
  mmiPageLanguage = mmTools->addAction(QStringLiteral("Page &Language..."));
  mmiPageLanguage->setObjectName(QStringLiteral("mmiPageLanguage"));
  mmiEndTags = checkItem(mmTools, "mmiEndTags", QStringLiteral("&End Tags As You Type"), true);
  mmiCompletion = checkItem(mmTools, "mmiCompletion", QStringLiteral("&Completion Lists As You Type"), true);
  connectClick(mmiPageLanguage, &WritingArea::mmiPageLanguageClick);
  loadCompletionLists();
  for (int i = 0; i < SlotCount; ++i) {
    TPlusMemo* memo = workspace.documents().editor(i);
    connect(memo, &TPlusMemo::characterTyped, this, [this, i](int character) { characterTyped(i, character); });
    connect(memo, &TPlusMemo::editing, this, [this, i](int position) { m_lookBack[i].textEdited(size_t(position)); });
  }
}

Dialect WritingArea::dialect() const { return mmiWriteHtml5->isChecked() ? Dialect::Html5 : Dialect::Html32; }

QString WritingArea::localeLanguage() {
  const QString language = QLocale::system().bcp47Name();
  return language.isEmpty() || language == QLatin1String("C") ? QStringLiteral("en") : language;
}

void WritingArea::readSettings(const TIniFile& ini) {
  mmiWriteHtml5->setChecked(ini.ReadInteger(kWriting, kHtml5Key, 0) != 0);
  m_language = ini.ReadString(kWriting, kLanguageKey, localeLanguage());
  if (m_language.isEmpty()) m_language = localeLanguage();
  mmiEndTags->setChecked(ini.ReadInteger(kWriting, kEndTagsKey, 1) != 0);
  mmiCompletion->setChecked(ini.ReadInteger(kWriting, kCompletionKey, 1) != 0);
}

void WritingArea::writeSettings(TIniFile& ini) const {
  ini.WriteInteger(kWriting, kHtml5Key, mmiWriteHtml5->isChecked() ? 1 : 0);
  ini.WriteString(kWriting, kLanguageKey, m_language);
  ini.WriteInteger(kWriting, kEndTagsKey, mmiEndTags->isChecked() ? 1 : 0);
  ini.WriteInteger(kWriting, kCompletionKey, mmiCompletion->isChecked() ? 1 : 0);
}

void WritingArea::mmiPageLanguageClick() {
  const std::optional<QString> answer = ui().inputText(
      QStringLiteral("Page Language"), QStringLiteral("Language of new HTML5 pages (such as en, de-CH):"), m_language);
  if (!answer) return;
  const QString language = answer->trimmed();
  m_language = language.isEmpty() ? localeLanguage() : language;
}

void WritingArea::loadCompletionLists() {
  const AppPlaces& places = workspace().places();
  m_lists.setTagEntries(listEntries(places, "tag.lst"));
  m_lists.setAttributeEntries(listEntries(places, "attrib.lst"));
  m_lists.setCharacterEntries(listEntries(places, "spc.lst"));
}

void WritingArea::characterTyped(int slot, int character) {
  const bool endTags = mmiEndTags->isChecked();
  const bool completion = mmiCompletion->isChecked();
  if (!endTags && !completion) return;
  if (character != '>' && character != '/' && character != '<' && character != ' ' && character != '"' &&
      character != '&')
    return;
  TPlusMemo* memo = workspace().documents().editor(slot);
  LookBackMemory* memory = &m_lookBack[size_t(slot)];
  // Only a plain caret: a typed character that replaced a selection has left none anyway.
  const std::string_view before = memo->textBefore(memo->caretPosition());
  if (endTags && character == '>') {
    const QByteArray endTag = endTagForStartTag(before, memory);
    if (!endTag.isEmpty()) memo->insertAfterCaret(endTag);
    return;
  }
  if (endTags && character == '/') {
    slashTyped(memo, before, memory);
    return;
  }
  if (completion) offerCompletion(memo, m_lists.itemsFor(completionContext(before, memory), dialect()));
}

// The list is a window of its own, and opening it costs more than the key: it opens once the
// typed character is on the screen, over what was typed in the meantime. (A queued call runs
// before the window's pending repaint, which Qt posts at a lower priority: the character is
// painted first here, or it would wait for the list.)
void WritingArea::offerCompletion(TPlusMemo* memo, const QStringList& items) {
  if (items.isEmpty()) return;
  const int from = memo->caretPosition();
  QTimer::singleShot(0, memo, [memo, items, from] {
    // Keys typed before it opens narrow it; a caret gone elsewhere wants none.
    constexpr int kLongestTyped = 64;
    const int typed = memo->caretPosition() - from;
    if (typed < 0 || typed > kLongestTyped || memo->completionListShown()) return;
    const QByteArray word = memo->bytesBetween(from, from + typed);
    if (std::any_of(word.begin(), word.end(), [](char c) { return std::strchr("<>&=\"' \t\r\n", c) != nullptr; }))
      return;
    memo->viewport()->repaint();
    memo->showCompletionList(items, typed);
  });
}

// "</" ends the innermost open element. The rest of its end tag is written, or, when the end
// tag stands right after the caret already (the one written for its start tag), the caret
// goes behind it. Either way an author who goes on typing the name and '>' by hand types
// over what is there instead of writing it twice.
void WritingArea::slashTyped(TPlusMemo* memo, std::string_view before, LookBackMemory* memory) {
  // An end tag right after the caret, or after a few blanks, is all that is looked at.
  constexpr int kLookAhead = 256;
  const int caret = memo->caretPosition();
  const QByteArray after = memo->bytesBetween(caret, caret + kLookAhead);
  const EndTagStep step = endTagStepForSlash(before, std::string_view(after.constData(), size_t(after.size())), memory);
  switch (step.kind) {
    case EndTagStep::Kind::None:
      return;
    case EndTagStep::Kind::Complete:
      memo->typeAtCaret(step.rest);
      break;
    case EndTagStep::Kind::StepOver:
      memo->stepOver(2, 2 + int(step.rest.size()));
      break;
  }
  memo->acceptTypedAhead(step.rest);
}

}  // namespace orvane
