// The recording host of tests and the console.
#include "engine/recording_host.h"

#include <cstdio>

#include "engine/engine.h"

namespace {

// Engine output lands in this one record instead of a window, and keys fed by programs run without
// a message loop. InstallRecordingHost clears the record and gives the engine the table of
// callbacks, so it comes before the first key. PressKey and PressErase act on the machine and then
// drain the queued keys before they return.
RecordingDisplay recording;

void SetText(const char* text) {
  std::string s(text);
  recording.shownText = s.size() < 128 ? s : std::string();
}

void SetExponentField(int16_t value, bool negative) {
  recording.shownExponent = value;
  recording.shownExponentSign = negative ? '-' : ' ';
  recording.exponentVisible = true;
}

void ClearExponentField() {
  recording.exponentVisible = false;
  recording.shownExponentSign = ' ';
}

bool SetWord(uint16_t word) {
  if (!recording.displayExists) return false;
  recording.shownAnnunciators = word;
  return true;
}

uint16_t GetWord() {
  // Bits 2 to 5 alone are reported: a word of 0x47 reads back as 0x04.
  return recording.shownAnnunciators & 0x3C;
}
void Repaint() {
  ++recording.repaints;
}

void Beep(unsigned sound) {
  ++recording.beeps;
  recording.lastBeep = sound;
}

void RecordPause(unsigned, bool) {
  ++recording.pauseCount;
  if (recording.pauses.size() == kPauseRecord) recording.pauses.pop_front();
  recording.pauses.push_back(recording.shownText);
}
void RequestClose() {
  ++recording.closeRequests;
}
void RestoreFocus() {
  ++recording.focusRestores;
}

void FeedKey(int16_t key) {
  if (machine.entryState == EntryState::ErrorShown) return;
  // A running program gets the key at once, inside this call; otherwise the key waits until
  // PressKey or PressErase has finished its own action.
  if (machine.runState == kRunning) {
    machine.keySource = kSourceProgram;
    ProcessKey(key);
  } else {
    recording.queuedKeys.push_back(key);
  }
}

const EngineHost kRecordingHost = {
    SetText, SetExponentField, ClearExponentField, SetWord, GetWord,      Repaint,
    Beep,    RecordPause,      RequestClose,       FeedKey, RestoreFocus,
};

void DeliverQueuedKeys() {
  while (!recording.queuedKeys.empty()) {
    int16_t key = recording.queuedKeys.front();
    // The key leaves the queue first because ProcessKey may feed more keys, which join the end and
    // are delivered by this same loop.
    recording.queuedKeys.pop_front();
    // While an error is shown, the keys still queued are discarded, not kept for later.
    if (machine.entryState == EntryState::ErrorShown) continue;
    machine.keySource = kSourceProgram;
    ProcessKey(key);
  }
}

}  // namespace

RecordingDisplay& Recording() {
  return recording;
}

void InstallRecordingHost() {
  recording = RecordingDisplay{};
  InstallEngineHost(&kRecordingHost);
}

std::string ExponentFieldText() {
  if (!recording.exponentVisible) return {};
  char field[16];
  std::snprintf(field, sizeof field, "%c%.3d", recording.shownExponentSign,
                recording.shownExponent);
  std::string s(field);
  return s[0] == ' ' ? s.substr(1) : s;
}

void PressKey(int code, int16_t source) {
  machine.keySource = source;
  ProcessKey(code);
  DeliverQueuedKeys();
}

void PressErase() {
  machine.keySource = kSourceKeyboard;
  EraseLastCharacter();
  DeliverQueuedKeys();
}
