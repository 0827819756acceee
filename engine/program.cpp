// Program memory and execution. Placeholder: the keys only clear the prefix until program
// memory is built.
#include "engine/engine.h"
#include "engine/handlers.h"

void EnterProgramMode() { ClearPrefix(); }
void LeaveProgramMode() {}
void ProgramModeKey(KeyCode) {}
void RunKey() { ClearPrefix(); }
void PauseKey() { ClearPrefix(); }
void SingleStepKey() { ClearPrefix(); }
void BackStepKey() { ClearPrefix(); }
void GtoKey() { ClearPrefix(); }
bool ExecuteStep() { return false; }
void RunProgramSlice() {}
int16_t LastUsedStep() { return 0; }
void ShowStep(int16_t) {}
void InterruptRun() {}
