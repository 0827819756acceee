// Arbitrary key codes and erase commands through ProcessKey: after every key the entry texts,
// pc, displayDigits, the register offset and the display text stay within their bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/engine.h"
#include "engine/recording_host.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "bound broken: %s\n", what);
    std::abort();
  }
}

void CheckBounds() {
  const MachineState& m = machine;
  Check(std::strlen(m.integerDigits) <= kDigitTextMax, "integer digits");
  Check(std::strlen(m.fractionDigits) <= kDigitTextMax, "fraction digits");
  Check(std::strlen(m.exponentDigits) <= kExponentTextMax, "exponent digits");
  Check(m.pc >= 0 && m.pc < kProgramSize, "pc");
  Check(m.displayDigits >= 0 && m.displayDigits <= 9, "displayDigits");
  Check(m.registerOffset == 0 || m.registerOffset == 10, "registerOffset");
  Check(m.prefix == 0 || m.prefix == kKeyF || m.prefix == kKeyG, "prefix");
  Check(Recording().shownText.size() < 128, "display text");
  for (int16_t count : m.cashFlowCounts)
    Check(count >= 0 && count <= 99, "cash-flow count");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InstallRecordingHost();
  machine = MachineState{};
  for (size_t k = 0; k < size; ++k) {
    // Most bytes name a key of the face (10..49); 0xFF is the erase command and the rest are
    // codes that are not keys, which must pass through harmlessly.
    const uint8_t b = data[k];
    if (b == 0xFF)
      PressErase();
    else
      PressKey(b < 200 ? 10 + b % 40 : b, kSourceKeyboard);
    CheckBounds();
  }
  return 0;
}
