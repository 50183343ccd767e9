#pragma once
// Characters as the editor counts them for its caret column: a valid UTF-8 sequence is one
// character, so is every byte outside one (as the caret steps over them).

namespace platform {

// Bytes of the character that starts at `text` (1 to 4), `available` > 0 bytes being there.
int characterLength(const char* text, int available);

// Characters in `length` bytes of text that starts at a character's start.
int countCharacters(const char* text, int length);

}  // namespace platform
