#pragma once
// Where windows first appear.
class QWidget;

// Moves `window` (its frame included) to the middle of the screen it is on, or of the
// primary screen; a window started from another program otherwise lands where the window
// system puts it (often the top-left corner).
void centreOnScreen(QWidget& window);
