// EngineHost: everything the engine needs of the world outside it, as one plain struct of
// function pointers installed once. The window program installs one that sends the display its
// messages; tests and the console install the recording host of engine/recording_host.h.
#pragma once

#include <cstdint>

struct EngineHost {
  // Shows `text` in the display's mantissa field; the caller clears the exponent first.
  void (*setDisplayText)(const char* text);
  // Shows the exponent field: `value` with its own sign, preceded by "-" when `negative`.
  void (*setExponent)(int16_t value, bool negative);
  void (*clearExponent)();
  // Hands the annunciator word to the display. Returns false when there is no display yet.
  bool (*setAnnunciators)(uint16_t word);
  // The display's word AND 0x3C (the four mode bits; never f or g).
  uint16_t (*getAnnunciators)();
  // Repaints the display at once (before a pause).
  void (*repaintDisplay)();
  // MessageBeep with the given sound (0x40 for refused keys).
  void (*beep)(unsigned sound);
  // Waits `ms` milliseconds, processing window messages meanwhile when `processMessages`.
  void (*pause)(unsigned ms, bool processMessages);
  // Asks the main window to close (the Off key).
  void (*requestClose)();
  // Feeds a program step's key back through the main window (keySource 3).
  void (*feedKey)(int16_t key);
  // Gives the keyboard focus back to the main window (after an interrupted run).
  void (*restoreFocus)();
};

// Installs the host; the engine keeps the pointer. Every member must be set.
void InstallEngineHost(const EngineHost* host);
const EngineHost& Host();
