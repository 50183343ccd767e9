/*
 * Counts characters the way the caret steps: a lead byte fixes the expected length, and only a
 * complete run of continuation bytes counts as one character.
 */
#include "platform/CharacterCount.h"

namespace platform {

int characterLength(const char* text, int available) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  // For example, bytes E2 82 AC give size 3 and both followers match 10xxxxxx, so 3. If only E2 82
  // are available, valid stops at 2 and the result is 1. Leads C0, C1 and 80–BF are single bytes.
  const int size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
  int valid = 1;
  while (valid < size && valid < available && (static_cast<unsigned char>(text[valid]) & 0xC0) == 0x80) ++valid;
  return valid == size ? size : 1;
}

int countCharacters(const char* text, int length) {
  int count = 0;
  for (int i = 0; i < length; ++count)
    i += static_cast<unsigned char>(text[i]) < 0x80 ? 1 : characterLength(text + i, length - i);
  return count;
}

}  // namespace platform
