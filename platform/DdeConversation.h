#pragma once
// A DDE client conversation: a service program, a link to one service and topic at a
// time, and plain-text item requests with a time-out. No DDE server answers on this
// platform, so the desktop conversation stands in for the one server the editor talks to,
// a web browser: a request for a page ("WWW_OpenURL") starts the service program with the
// page's address as its argument; every other request answers nothing. Tests install a
// factory of recording fakes.
#include <QString>
#include <functional>
#include <memory>

namespace platform {

class DdeConversation {
public:
  virtual ~DdeConversation() = default;
  // The program started when no server answers an open.
  virtual void setServiceApplication(const QString& program) = 0;
  // Opens a link to `service` on `topic`; false when no link could be made.
  virtual bool openLink(const QString& service, const QString& topic) = 0;
  // Requests `item` as plain text on the open link, waiting at most `timeoutMs`. Empty
  // when there is no link or no answer.
  virtual QString requestData(const QString& item, int timeoutMs) = 0;
  virtual void closeLink() = 0;
};

using DdeConversationFactory = std::function<std::unique_ptr<DdeConversation>()>;

// A new conversation (the desktop's, unless a test installed a factory).
std::unique_ptr<DdeConversation> newDdeConversation();
// Installs another factory; returns the previous one. An empty one restores the desktop's.
DdeConversationFactory installDdeConversationFactory(DdeConversationFactory factory);

// The address in a browser's open request "URL,save-as,window,flags,form data,MIME type,
// progress server": everything before the six trailing fields.
QString urlOfOpenRequest(const QString& item);

}  // namespace platform
