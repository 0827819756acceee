// Where the main window goes at start-up: the saved placement when it is whole and usable on the
// screen, else the default one. Plain C++; no Qt.
#pragma once

#include <cstdint>

// A saved window placement: the main window's rectangle in screen coordinates;
// -32768 marks a value that was not saved.
struct Placement {
  int16_t x = -32768, y = -32768, width = -32768, height = -32768;
};
constexpr int16_t kNotSaved = -32768;

// The saved placement when every value was saved, both sizes are positive and smaller than the
// screen's, the window ends inside the screen on the right and at the bottom, and its title bar
// lies on the screen (its top edge at 0 or below, at least half of its width on the screen);
// else 16, 16 and ten sixteenths of the screen.
Placement ChoosePlacement(Placement saved, int16_t screenWidth, int16_t screenHeight);
