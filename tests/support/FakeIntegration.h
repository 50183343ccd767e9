/*
 * Each class installs itself, or for DDE a factory for its conversations, through the platform's
 * install function on construction, and puts the previous one back on destruction. Its effect
 * therefore lasts exactly as long as the object does, and such objects should be destroyed in
 * reverse order of creation. Calls are recorded into public members the test reads: URLs opened,
 * DDE steps as text, and keys sent. Public fields choose failure: a non-empty `failure` text, or
 * `serverAnswers` set to false.
 */
#pragma once
// Recording stand-ins for the browser launcher, the DDE conversations and the synthesised
// keyboard input.
#include <QList>
#include <QStringList>
#include <memory>

#include "platform/BrowserLauncher.h"
#include "platform/DdeConversation.h"
#include "platform/KeyboardInput.h"

using namespace platform;

class FakeBrowserLauncher : public BrowserLauncher {
public:
  FakeBrowserLauncher() { m_previous = installBrowserLauncher(this); }
  ~FakeBrowserLauncher() override { installBrowserLauncher(m_previous); }

  QStringList opened;
  QString failure;  // non-empty: every start fails with this text

  // The URL is recorded even when the start fails; the failure text is written only when the
  // caller gave somewhere to put it.
  bool openInNewWindow(const QString& url, QString* error) override {
    opened << url;
    if (failure.isEmpty()) return true;
    if (error) *error = failure;
    return false;
  }

private:
  BrowserLauncher* m_previous = nullptr;
};

// Every conversation made while it lives writes its steps into `exchanges`:
// "service <program>", "open <service>|<topic>", "request <item>", "close".
class FakeDde {
public:
  FakeDde() {
    // Each conversation the code asks for is a fresh Conversation that counts itself in
    // `conversations` and writes into this object's `exchanges`.
    m_previous = installDdeConversationFactory([this] { return std::make_unique<Conversation>(this); });
  }
  ~FakeDde() { installDdeConversationFactory(m_previous); }

  QStringList exchanges;
  int conversations = 0;
  bool serverAnswers = true;

private:
  class Conversation : public DdeConversation {
  public:
    explicit Conversation(FakeDde* owner) : m_owner(owner) { ++owner->conversations; }
    void setServiceApplication(const QString& program) override { m_owner->exchanges << "service " + program; }
    bool openLink(const QString& service, const QString& topic) override {
      m_owner->exchanges << "open " + service + "|" + topic;
      // The link counts as open only when `serverAnswers` is true, so a refusing server makes
      // every later requestData record nothing.
      m_open = m_owner->serverAnswers;
      return m_open;
    }
    // Gives an empty text whether or not the link is open; only an open link records the item,
    // with its timeout, e.g. "request X (500 ms)".
    QString requestData(const QString& item, int timeoutMs) override {
      if (!m_open) return QString();
      m_owner->exchanges << "request " + item + " (" + QString::number(timeoutMs) + " ms)";
      return QString();
    }
    void closeLink() override {
      m_owner->exchanges << "close";
      m_open = false;
    }

  private:
    FakeDde* m_owner;
    bool m_open = false;
  };

  DdeConversationFactory m_previous;
};

class FakeKeyboardInput : public KeyboardInput {
public:
  FakeKeyboardInput() { m_previous = installKeyboardInput(this); }
  ~FakeKeyboardInput() override { installKeyboardInput(m_previous); }

  QList<SyntheticKey> sent;
  // Appends each batch, so `sent` holds every key from every call, in call order.
  void send(const QList<SyntheticKey>& keys) override { sent += keys; }

private:
  KeyboardInput* m_previous = nullptr;
};
