#pragma once

namespace platform {

// The place of a replaceable platform service (dialogs, shell, browser, keyboard): the
// desktop's own unless a test installed a stand-in.
template <class Service>
class ServiceSlot {
public:
  Service& current(Service& desktop) const { return m_installed ? *m_installed : desktop; }
  // Installs `service` (nullptr restores the desktop's); returns the one installed before.
  Service* install(Service* service) {
    Service* previous = m_installed;
    m_installed = service;
    return previous;
  }

private:
  Service* m_installed = nullptr;
};

}  // namespace platform
