// The choice of the main window's placement at start-up.
#include "shell/placement.h"

Placement ChoosePlacement(Placement saved, int16_t screenWidth, int16_t screenHeight) {
  const Placement& s = saved;
  const bool allSaved =
      s.x != kNotSaved && s.y != kNotSaved && s.width != kNotSaved && s.height != kNotSaved;
  if (allSaved && s.width < screenWidth && s.height < screenHeight &&
      s.x + s.width <= screenWidth && s.y + s.height <= screenHeight)
    return saved;
  Placement fallback;
  fallback.x = 16;
  fallback.y = 16;
  // Ten sixteenths in full integers: a screen of more than 3276 pixels would overflow 16 bits.
  fallback.width = static_cast<int16_t>(screenWidth * 10 / 16);
  fallback.height = static_cast<int16_t>(screenHeight * 10 / 16);
  return fallback;
}
