// Error display: checked errors shown by the handler that finds them, and the state the engine
// is in until the next key clears them.
#include <cstdio>

#include "engine/engine.h"
#include "engine/error_scope.h"
#include "strings/string_table.h"

namespace {

void ShowErrorText(const char* text) {
  char line[kFormatTextSize * 2];
  std::snprintf(line, sizeof line, "ERROR: %s", text);
  SetDisplayText(line);
}

}  // namespace

void ShowError(int16_t id) {
  // A report window's command shows its errors in a box of its own.
  if (ErrorsBoxed()) throw BoxedError{id};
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
