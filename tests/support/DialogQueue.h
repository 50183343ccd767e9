#pragma once
// Answers the modal dialogs a command opens, in order: each step gets the real dialog
// (find its controls by name, set them) and returns QDialog::Accepted or Rejected.
// A dialog that comes with no step left is rejected and counted in `unexpected`.
#include <QDialog>
#include <QQueue>
#include <QStringList>
#include <functional>

#include "platform/DialogRunner.h"

using namespace platform;

class DialogQueue {
public:
  using Step = std::function<int(QDialog&)>;
  DialogQueue() {
    m_previous = installDialogScript([this](QDialog& d) {
      seen << d.objectName();
      if (steps.isEmpty()) {
        ++unexpected;
        return int(QDialog::Rejected);
      }
      const int result = steps.dequeue()(d);
      // What a real OK or Cancel would do last.
      d.setResult(result);
      return result;
    });
  }
  ~DialogQueue() { installDialogScript(m_previous); }

  DialogQueue& then(Step step) {
    steps.enqueue(std::move(step));
    return *this;
  }

  QQueue<Step> steps;
  QStringList seen;  // objectName of each dialog shown
  int unexpected = 0;

private:
  DialogScript m_previous;
};
