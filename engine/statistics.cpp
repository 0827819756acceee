// Two-variable statistics: the sums in R1..R6 and the functions derived from them. The sums are
// not checked: a division by zero or the root of a negative number ends the key as a trapped
// error, leaving the stack lifts already made.
#include "engine/engine.h"
#include "engine/handlers.h"
#include "numeric/checked_math.h"

namespace {

MachineState& m = machine;
Real* const R = m.reg;

struct Fit {
  Real a, b, r;  // intercept, slope, correlation
};

Fit LinearFit() {
  const Real s = Subtract(R[6], Divide(Multiply(R[2], R[4]), R[1]));
  const Real xSpread = Subtract(R[3], Divide(Power(R[2], 2), R[1]));
  const Real ySpread = Subtract(R[5], Divide(Power(R[4], 2), R[1]));
  const Real b = Divide(s, xSpread);
  const Real a = Subtract(Divide(R[4], R[1]), Multiply(b, Divide(R[2], R[1])));
  const Real r = Divide(s, Power(Multiply(xSpread, ySpread), 0.5L));
  return {a, b, r};
}

Real SampleDeviation(Real sum, Real sumOfSquares) {
  const Real spread = Subtract(Multiply(R[1], sumOfSquares), Multiply(sum, sum));
  return Power(Divide(spread, Multiply(Subtract(R[1], 1), R[1])), 0.5L);
}

void EndDerived() {
  m.entryState = EntryState::Idle;
  m.liftEnabled = true;
}

}  // namespace

void SigmaKey(bool subtract) {
  if (subtract) ClearPrefix();
  auto accumulate = [subtract](int r, Real v) {
    R[r] = subtract ? Subtract(R[r], v) : Add(R[r], v);
  };
  accumulate(1, 1);
  accumulate(2, m.x);
  accumulate(3, Multiply(m.x, m.x));
  accumulate(4, m.y);
  accumulate(5, Multiply(m.y, m.y));
  accumulate(6, Multiply(m.x, m.y));
  m.x = R[1];
  m.entryState = EntryState::Idle;
  m.liftEnabled = false;
}

void MeanKey() {
  const Real meanX = Divide(R[2], R[1]);
  const Real meanY = Divide(R[4], R[1]);
  LiftStack();
  LiftStack();
  m.y = meanY;
  m.x = meanX;
  EndDerived();
}

void WeightedMeanKey() {
  const Real w = Divide(R[6], R[2]);
  LiftStack();
  m.x = w;
  EndDerived();
}

void StdDevKey() {
  ClearPrefix();
  const Real sx = SampleDeviation(R[2], R[3]);
  const Real sy = SampleDeviation(R[4], R[5]);
  LiftStack();
  LiftStack();
  m.y = sy;
  m.x = sx;
  EndDerived();
}

void EstimateXKey() {
  const Fit fit = LinearFit();
  m.x = Divide(Subtract(m.x, fit.a), fit.b);
  m.y = fit.r;
  EndDerived();
}

void EstimateYKey() {
  const Fit fit = LinearFit();
  LiftStack();
  m.x = Add(fit.a, Multiply(fit.b, m.x));
  m.y = fit.r;
  EndDerived();
}
