/*
 * The desktop conversation keeps only the service program, the topic and whether a link is open;
 * no server is contacted. newDdeConversation asks the installed factory first on every call, so a
 * test's factory affects only conversations made after it is installed.
 */
#include "platform/DdeConversation.h"

#include "platform/Shell.h"

namespace platform {

namespace {
class DesktopDdeConversation : public DdeConversation {
public:
  void setServiceApplication(const QString& program) override { m_program = program; }

  bool openLink(const QString& service, const QString& topic) override {
    m_topic = topic;
    // Any non-empty service name counts as an open link.
    m_open = !service.isEmpty();
    return m_open;
  }

  QString requestData(const QString& item, int) override {
    // The topic is compared case-blind; requests on other topics, or with no link open, start
    // nothing.
    if (!m_open || m_topic.compare(QLatin1String("WWW_OpenURL"), Qt::CaseInsensitive) != 0) return QString();
    // The stand-in browser answers nothing; a program that cannot start is not reported.
    if (!m_program.isEmpty()) shell().startProgram(m_program, {urlOfOpenRequest(item)});
    return QString();
  }

  void closeLink() override {
    m_open = false;
    m_topic.clear();
  }

private:
  QString m_program;
  QString m_topic;
  bool m_open = false;
};

DdeConversationFactory& currentFactory() {
  static DdeConversationFactory factory;
  return factory;
}
}  // namespace

std::unique_ptr<DdeConversation> newDdeConversation() {
  // An empty std::function tests false, so with no factory installed the desktop conversation is
  // made.
  if (currentFactory()) return currentFactory()();
  return std::make_unique<DesktopDdeConversation>();
}

DdeConversationFactory installDdeConversationFactory(DdeConversationFactory factory) {
  DdeConversationFactory previous = currentFactory();
  currentFactory() = std::move(factory);
  return previous;
}

QString urlOfOpenRequest(const QString& item) {
  // The address itself may hold commas: cut the six fields from the end.
  qsizetype end = item.size();
  for (int field = 0; field < 6; ++field) {
    // The end > 0 guard keeps the search from starting at index -1, which Qt reads as counting
    // from the end. For example, "u,1,2,3,4,5,6" stops at the comma after "u" and gives "u"; with
    // fewer than six commas, the whole item comes back.
    end = end > 0 ? item.lastIndexOf(QLatin1Char(','), end - 1) : -1;
    if (end < 0) return item;
  }
  return item.left(end);
}

}  // namespace platform
