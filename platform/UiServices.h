#pragma once
// The one seam through which every window reaches the system's standard dialogs: message
// boxes, the input box, the open/save/folder/colour choosers and the beep. The program
// installs the Qt implementation; tests install a scripted fake that records every text
// and answers as told.
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace platform {

enum class Answer { Yes, No, Cancel };

struct FileDialogSpec {
  QString caption;
  QString filter;       // classic form: "Description|*.a;*.b|Other|*.c"
  int filterIndex = 1;  // 1-based entry chosen at start
  QString initialDir;
  QString fileName;       // proposed name
  QString defaultSuffix;  // without the dot; empty = none added by the dialog
};

struct FileChoice {
  QString path;
  int filterIndex = 1;  // 1-based entry the user left chosen
};

class UiServices {
public:
  virtual ~UiServices() = default;

  virtual void beep() = 0;
  virtual void showMessage(const QString& text) = 0;       // plain box, OK
  virtual void showError(const QString& text) = 0;         // error box, OK
  virtual void showWarning(const QString& text) = 0;       // warning box, OK
  virtual Answer askYesNoCancel(const QString& text) = 0;  // warning box, Yes/No/Cancel
  virtual Answer askYesNo(const QString& text) = 0;        // confirmation box, Yes/No
  // A warning box with buttons of the caller's own ("Overwrite", "Reload", "Cancel"): the
  // index of the one chosen. Enter, Escape and closing the box choose the last, so the last
  // should be the one that changes nothing.
  virtual int askWithButtons(const QString& text, const QStringList& buttons) = 0;
  virtual std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& value) = 0;
  // The same for a secret (a password, a passphrase): what is typed is never shown.
  virtual std::optional<QString> inputSecret(const QString& caption, const QString& prompt) = 0;
  virtual std::optional<FileChoice> openFile(const FileDialogSpec& spec) = 0;
  virtual std::optional<FileChoice> saveFile(const FileDialogSpec& spec) = 0;
  virtual std::optional<QString> chooseDirectory(const QString& caption, const QString& start) = 0;
  virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;

  // Parent for the real dialogs (the main window); may be null.
  void setDialogParent(QWidget* parent) { m_parent = parent; }
  QWidget* dialogParent() const { return m_parent; }

private:
  QWidget* m_parent = nullptr;
};

// The services in force. Starts as the Qt implementation.
UiServices& ui();
// Installs other services (tests); returns the previous ones. nullptr restores Qt's.
UiServices* installUi(UiServices* services);

// Parses the classic "Description|pattern|..." filter into Qt's "Description (pattern)" list.
QStringList qtFilterList(const QString& classicFilter);
// The patterns of one classic filter entry ("*.htm;*.html"); "*.*" matches every file,
// also one without a dot, as it does on the system these filters come from.
QStringList filterPatterns(const QString& classicPatterns);

}  // namespace platform
