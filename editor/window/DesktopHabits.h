#pragma once

namespace orvane {

// The habits of a Linux desktop program that the editor window gets when it runs as the
// program (tests attach the pieces they look at one by one).
class TForm1;

// Keys in the menus, title and tab marks, the highlighter check, disk changes, file
// manager drops, recent files and crash recovery (whose restore offer comes once the
// window shows).
void attachDesktopHabits(TForm1& form);

}  // namespace orvane
