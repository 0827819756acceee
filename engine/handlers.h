// The key handlers the dispatcher reaches, grouped by the source that holds them. Internal to the
// engine: callers outside it use engine/engine.h.
#pragma once

#include "engine/machine_state.h"

// Number entry, stack keys and the keys of the display setting (dispatcher.cpp).
void DigitKey(KeyCode key);
void DecimalPointKey();
void ExponentKey();
void ChangeSignKey();
void EnterKey();
void LastXKey();
void ClearXKey();
void RollDownKey();
void ExchangeKey();
void FullMantissaKey();  // f ENTER
void SciKey();           // f .
void CloseCalculator();  // ON
void RebuildX();         // x from the digit texts of the number being keyed
void ShowEntry();        // the number being keyed, on the display

// Arithmetic, percentage and math keys (arithmetic.cpp).
void ArithmeticKey(KeyCode key);
void PercentKey(KeyCode key);
void PowerKey(KeyCode key);  // y^x and 1/x
void SquareRootKey();
void ExponentialKey();
void NaturalLogKey();
void FractionKey();
void IntegerKey();
void FactorialKey();
// reg op x or y op x for an operator key (a product of exactly the smallest normal value is 0).
Real OperatorResult(KeyCode op, Real left, Real right);

// Storage registers and CLEAR (registers.cpp).
void StoKey();
void RclKey();
void RegisterDigit(int digit);
void ClearStatistics();
void ClearFinancial();
void ClearRegisters();

// Statistics (statistics.cpp).
void SigmaKey(bool subtract);
void MeanKey();
void WeightedMeanKey();
void StdDevKey();
void EstimateXKey();
void EstimateYKey();

// Financial, bond, depreciation and calendar keys (financial_keys.cpp).
void FinancialKey(KeyCode key);     // n i PV PMT FV, with or without prefix
void BondOrPowerKey(KeyCode key);   // f y^x PRICE, f 1/x YTM
void DepreciationKey(KeyCode key);  // f %T SL, f D% SOYD, f % DB
void DaysBetweenKey();              // g EEX
void DateKey();                     // g CHS; ends the key without refresh

// Program memory and execution (program.cpp).
void EnterProgramMode();
void LeaveProgramMode();
void ProgramModeKey(KeyCode key);
void RunKey();
void PauseKey();
void SingleStepKey();
void BackStepKey();
void GtoKey();  // g GTO in run mode: waits for two digits (GtoPending)
