// The settings file NUMIRA.INI as values: what is read from it at start-up and what is written to
// it at the end, in one replacement of the file. The window program's ReadSettings and
// WriteSettings (shell/settings.cpp) take these values from and give them to the windows.
// Plain C++; no Qt.
#pragma once

#include <optional>
#include <string>

#include "core/placement.h"

// What the settings file keeps. Face names are at most 31 characters.
struct SettingsValues {
  Placement placement;
  bool placementKnown = false;  // written only when known (not while minimised)
  std::string programDir;       // written as PATH, never read
  bool alwaysOnTop = false;
  bool keyClicks = false;
  int useAsWinCalc = 0;
  bool keepTape = true;                  // the tape is kept in its file between runs
  std::optional<bool> highContrastFace;  // unset: not chosen yet, neither read nor written
  std::string requestedFaceName = "Arial";
  std::string faceNameInUse;  // written for a person to read, never read
  std::string symbolFaceName = "Symbol";
};

// Reads the placement (a value missing or outside 16 bits is kNotSaved), the options and the
// requested face names of the settings file `ini` (a name as the profile functions take it);
// every value missing gives its default.
SettingsValues ReadSettingsFile(const char* ini);

// Writes every value to `ini` in one replacement of the file: the placement (when known), PATH,
// the options, then the [Fonts] section rewritten whole. Keys a person added to [Location] and
// [Options] stay. False when the file could not be written (it is then as it was).
bool WriteSettingsFile(const char* ini, const SettingsValues& values);
