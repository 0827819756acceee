// What callers outside the engine may call: the key entry points, the display formatter, the
// error display and the program runner. Everything works on the one `machine` record and reaches
// the display only through the installed EngineHost.
#pragma once

#include <cstdint>

#include "engine/engine_host.h"
#include "engine/machine_state.h"
#include "numeric/number_format.h"

// Key sources, set in machine.keySource by the caller of ProcessKey.
constexpr int16_t kSourceClick = 1;
constexpr int16_t kSourceKeyboard = 2;
constexpr int16_t kSourceProgram = 3;

// Processes one key completely: prefixes, number entry, the key's handler and the display
// refresh. Codes that are not keys pass through with only the refresh. A trapped math error ends
// the key at its return point (x restored, error shown, a running program stopped).
void ProcessKey(int code);
// The Backspace / Left-arrow command: erases the last character keyed, clears an error, stops a
// run, or clears x.
void EraseLastCharacter();

// --- The display, as the engine drives it ------------------------------------------------------

void SetDisplayText(const char* text);  // clears the exponent field, then shows the text
void SetExponent(int16_t value, bool negative);
void ClearExponent();
uint16_t GetAnnunciators();  // the display's mode bits (BEGIN, D.MY, C, PRGM)

// --- Display formatting (FormatReal and Group: numeric/number_format.h) --------------------------

// FormatReal with the calculator's display setting (FIX or SCI with displayDigits).
const char* DisplayTextOf(Real value, char* integerText = nullptr, char* fractionText = nullptr,
                          char* exponentText = nullptr);
// Formats x and shows it with its exponent; replaces an x whose exponent leaves -999..999 by the
// largest or smallest displayable magnitude.
void ShowX(char* integerText = nullptr, char* fractionText = nullptr, char* exponentText = nullptr);
// f ENTER: shows all the digits of x for a second.
void ShowFullMantissa();
// Waits `ms` milliseconds through the host.
void Pause(unsigned ms, bool processMessages);

// --- Errors -------------------------------------------------------------------------------------

// Puts "ERROR: " and the text `id` on the display and the engine into ErrorShown.
void ShowError(int16_t id);
// Leaves ErrorShown (state Idle, runState kStopped) and shows x again.
void ClearError();

// The annunciator word kept for a display that does not exist yet (0 once handed over).
extern uint16_t pendingAnnunciators;

// MessageBeep value for refused keys.
constexpr unsigned kBeepAsterisk = 0x40;

// --- Programs -----------------------------------------------------------------------------------

// Executes the step at pc; true when its keys were fed and the run may go on at once.
bool ExecuteStep();
// Called by the main loop in idle time while runState is kRunning: executes steps while they say
// so.
void RunProgramSlice();
// The highest step 1..99 holding a step, 0 when program memory is empty.
int16_t LastUsedStep();
// Shows program line k on the display (nothing for k outside 0..99).
void ShowStep(int16_t k);
// Stops a running program as a user key would (runState kStopped, key state reset, x shown).
void InterruptRun();
