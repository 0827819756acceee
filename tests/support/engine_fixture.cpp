// The fixture of key-level tests.
#include "engine_fixture.h"

#include <vector>

#include "engine/key_names.h"

// Turns key tokens into engine presses and reads the result from the recording host, installed
// before ShowX so that the first display lands there.
void EngineTest::ResetEngine() {
  InstallRecordingHost();
  machine = MachineState{};
  ShowX();
}

void EngineTest::Keys(const std::string& tokens) {
  for (const std::string& token : SplitTokens(tokens)) {
    std::vector<int> keys;
    // A failure returns from Keys alone; tokens already keyed stay keyed.
    ASSERT_TRUE(TokenToKeys(token, keys)) << "unknown token " << token;
    for (int key : keys) {
      if (key == kEraseCommand)
        PressErase();
      else
        PressKey(key, kSourceKeyboard);
    }
  }
}

std::string EngineTest::Display() {
  std::string exponent = ExponentFieldText();
  return Recording().shownText + (exponent.empty() ? "" : "  " + exponent);
}
