// Arithmetic, percentage and one-number keys. Every computation goes through the checked
// operations, so a fault ends the key at the dispatcher's return point.
#include <cfloat>
#include <cmath>

#include "engine/engine.h"
#include "engine/handlers.h"
#include "numeric/checked_math.h"

namespace {

MachineState& m = machine;

// e as the double constant the e^x key has always used, widened.
constexpr Real kE = 2.718281828459045090795598L;

// The operation of an operator key on (left, right): y op x, or reg op x for register arithmetic.
Real Operate(KeyCode op, Real left, Real right) {
  switch (op) {
    case kKeyDivide:
      return Divide(left, right);
    case kKeyMultiply: {
      Real product = Multiply(left, right);
      // A product that lands exactly on the smallest normal value is taken as an underflow.
      return product == LDBL_MIN ? 0 : product;
    }
    case kKeySubtract:
      return Subtract(left, right);
    default:
      return Add(left, right);
  }
}

void EndOneNumberFunction(Real result) {
  m.x = result;
  m.lastX = m.xAtKeyStart;
  m.entryState = EntryState::Idle;
  m.liftEnabled = true;
}

}  // namespace

Real OperatorResult(KeyCode op, Real left, Real right) {
  return Operate(op, left, right);
}

void ArithmeticKey(KeyCode key) {
  ClearPrefix();
  if (m.entryState == EntryState::StoPending) {
    m.stoOperator = key;
    return;
  }
  m.scratch = Operate(key, m.y, m.x);
  DropStack();
  EndOneNumberFunction(m.scratch);
}

void PercentKey(KeyCode key) {
  Real result;
  if (key == kKeyPercentTotal)
    result = Multiply(Divide(m.x, m.y), 100);
  else if (key == kKeyPercentDiff)
    result = Divide(Multiply(100, Subtract(m.x, m.y)), m.y);
  else
    result = Divide(Multiply(m.y, m.x), 100);
  EndOneNumberFunction(result);
}

void PowerKey(KeyCode key) {
  ClearPrefix();
  if (key == kKeyReciprocal) {
    EndOneNumberFunction(Divide(1, m.x));
    return;
  }
  m.scratch = Power(m.y, m.x);
  DropStack();
  EndOneNumberFunction(m.scratch);
}

void SquareRootKey() {
  ClearPrefix();
  EndOneNumberFunction(SquareRoot(m.x));
}

void ExponentialKey() {
  ClearPrefix();
  EndOneNumberFunction(Power(kE, m.x));
}

void NaturalLogKey() {
  ClearPrefix();
  EndOneNumberFunction(NaturalLog(m.x));
}

void FractionKey() {
  ClearPrefix();
  EndOneNumberFunction(Subtract(m.x, std::trunc(m.x)));
}

void IntegerKey() {
  ClearPrefix();
  EndOneNumberFunction(std::trunc(m.x));
}

void FactorialKey() {
  const Real whole = std::trunc(m.x);
  const Real fraction = m.x - whole;
  if (std::fabs(fraction) > 1e-30L || whole > 1000 || whole < 0) {
    ShowError(15025);
    return;
  }
  // 0! is 1 by definition; the product below starts at x and would give 0.
  Real result = whole == 0 ? 1 : m.x;
  for (Real multiplier = m.x - 1; multiplier >= 1; multiplier -= 1)
    result = Multiply(result, multiplier);
  m.x = result;
  m.entryState = EntryState::Idle;
  m.liftEnabled = true;
}
