/*
 * Turns strToInt's AppError into Pieces error text so builders can stop early.
 */
#include "editor/dialogs/Pieces.h"

#include "platform/AppError.h"

namespace orvane {

using namespace ::platform;

bool toCount(const QString& text, int& count, Pieces& out) {
  try {
    count = strToInt(text);
    return true;
  } catch (const AppError& e) {
    out.error = e.message();
    return false;
  }
}

}  // namespace orvane
