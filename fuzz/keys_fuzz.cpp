// Arbitrary key codes and erase commands through ProcessKey: after every key the entry texts,
// pc, displayDigits, the register offset and the display text stay within their bounds. Streams
// that reach program mode record programs; a run started by R/S gets a budget of a few slices
// after each key, as idle time would give it. A run still going is stopped by the next key of the
// stream, as a user key stops it, or at the end by InterruptRun.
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
  Check(m.runState == kNeverRun || m.runState == kRunning || m.runState == kStopped, "runState");
  Check((m.entryState == EntryState::ProgramMode) == ((m.annunciators & kAnnPrgm) != 0),
        "PRGM annunciator and program mode");
}

// Slices a run may take after each key; a slice ends at the latest after the 99 steps of memory.
constexpr int kSliceBudget = 3;

void RunWithBudget() {
  for (int slice = 0; slice < kSliceBudget && machine.runState == kRunning; ++slice) {
    RunProgramSlice();
    CheckBounds();
  }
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
    RunWithBudget();
  }
  InterruptRun();
  Check(machine.runState != kRunning, "run stopped");
  return 0;
}
