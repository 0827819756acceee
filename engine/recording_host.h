// The recording host: an EngineHost that keeps what a display would show (text, exponent field,
// annunciators as the display window holds them), counts beeps, records pauses and close
// requests, and delivers fed program keys. Tests and the console use it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct RecordingDisplay {
  std::string shownText;  // at most 127 characters; a longer text empties it
  bool exponentVisible = false;
  int16_t shownExponent = 0;
  char shownExponentSign = ' ';
  uint16_t shownAnnunciators = 0;
  bool displayExists = true;  // false: annunciator words stay pending in the engine

  int beeps = 0;
  unsigned lastBeep = 0;
  int repaints = 0;
  std::deque<std::string> pauses;  // the display text at the last kPauseRecord pauses
  long long pauseCount = 0;        // every pause, also those no longer recorded
  int closeRequests = 0;
  int focusRestores = 0;
  std::deque<int16_t> queuedKeys;  // fed keys waiting for the key that fed them to end
};

// How many pauses the recording keeps: a program that pauses in a loop runs for ever.
constexpr std::size_t kPauseRecord = 100;

// The recording host's state.
RecordingDisplay& Recording();
// Resets the recording and installs the recording host.
void InstallRecordingHost();

// The exponent field as the display draws it, without its outer blanks ("005", "-005"); empty
// when the field is not shown.
std::string ExponentFieldText();

// Presses a key as the main window would: sets keySource, processes the key, then delivers the
// program keys it queued, in order. Returns nothing; read `machine` and Recording().
void PressKey(int code, int16_t source);
// The erase command (Backspace), as the main window sends it.
void PressErase();
