// Where the main window goes at start-up: the saved placement when it fits the screen, else the
// default one. Plain C++; no Qt.
#pragma once

#include <cstdint>

// A saved window placement: the main window's rectangle in screen coordinates;
// -32768 marks a value that was not saved.
struct Placement {
  int16_t x = -32768, y = -32768, width = -32768, height = -32768;
};
constexpr int16_t kNotSaved = -32768;

// The saved placement when it fits the screen, else 16, 16 and ten sixteenths of the screen.
Placement ChoosePlacement(Placement saved, int16_t screenWidth, int16_t screenHeight);
