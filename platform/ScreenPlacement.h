#pragma once

class QWidget;

namespace platform {

// Where windows first appear.

// Moves `window` (its frame included) to the middle of the screen it is on, or of the
// primary screen; a window started from another program otherwise lands where the window
// system puts it (often the top-left corner). A window larger than the screen is first made
// to fit it, as far as its minimum size allows.
void centreOnScreen(QWidget& window);

}  // namespace platform
