// Financial, bond, depreciation and calendar keys. Placeholder: each key only clears the prefix
// until the financial routines are wired in.
#include "engine/engine.h"
#include "engine/handlers.h"

void FinancialKey(KeyCode) {
  ClearPrefix();
}
void BondOrPowerKey(KeyCode) {
  ClearPrefix();
}
void DepreciationKey(KeyCode) {
  ClearPrefix();
}
void DaysBetweenKey() {
  ClearPrefix();
}
void DateKey() {
  ClearPrefix();
}
