// Error display: checked errors shown by the handler that finds them, and the state the engine
// is in until the next key clears them.
#include <cstdio>

#include "engine/engine.h"
#include "resources/string_table.h"

namespace {

bool IsTrapCode(int id) {
  return (id >= 1 && id <= 7) || id == 127 || id == 129 || (id >= 131 && id <= 135) || id == 140;
}

void ShowErrorText(const char* text) {
  char line[kFormatTextSize * 2];
  std::snprintf(line, sizeof line, "ERROR: %s", text);
  SetDisplayText(line);
}

}  // namespace

void ShowError(int16_t id) {
  machine.entryState = EntryState::ErrorShown;
  const bool found = HasString(id);
  Host().beep(kBeepAsterisk);
  if (found) {
    ShowErrorText(StringText(id));
  } else if (IsTrapCode(id)) {
    if (HasString(id + kTextTrapOffset)) ShowErrorText(StringText(id + kTextTrapOffset));
  } else {
    SetDisplayText(StringText(kTextUnknownError));
  }
}

void ClearError() {
  if (machine.entryState != EntryState::ErrorShown) return;
  machine.entryState = EntryState::Idle;
  machine.runState = kStopped;
  ShowX();
}
