// The choice of the main window's placement at start-up.
#include "core/placement.h"

Placement ChoosePlacement(Placement saved, int16_t screenWidth, int16_t screenHeight) {
  const Placement& s = saved;
  const bool allSaved =
      s.x != kNotSaved && s.y != kNotSaved && s.width != kNotSaved && s.height != kNotSaved;
  const bool fits = s.width > 0 && s.height > 0 && s.width < screenWidth &&
                    s.height < screenHeight && s.x + s.width <= screenWidth &&
                    s.y + s.height <= screenHeight;
  // A window whose title bar is off the screen cannot be moved back by the user.
  const bool titleBarShows = s.y >= 0 && s.x + s.width / 2 >= 0;
  if (allSaved && fits && titleBarShows) return saved;
  Placement fallback;
  fallback.x = 16;
  fallback.y = 16;
  // Ten sixteenths in full integers: a screen of more than 3276 pixels would overflow 16 bits.
  fallback.width = static_cast<int16_t>(screenWidth * 10 / 16);
  fallback.height = static_cast<int16_t>(screenHeight * 10 / 16);
  return fallback;
}
