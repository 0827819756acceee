// The scoped route that turns a command's errors into message boxes (see error_scope.h).
#include "engine/error_scope.h"

#include "strings/string_table.h"

namespace {

bool errorsBoxed = false;

}  // namespace

bool IsTrapCode(int id) {
  return (id >= 1 && id <= 7) || id == 127 || id == 129 || (id >= 131 && id <= 135) || id == 140;
}

const char* ErrorTextOf(int16_t id) {
  if (HasString(id)) return StringText(id);
  // Trap code 7, for instance, falls back to string 15507 when there is no string 7.
  if (IsTrapCode(id) && HasString(id + 15500)) return StringText(id + 15500);
  return StringText(15641);
}

// The initializer list saves the old flag before the body sets it, so an inner scope puts back
// true and only the outermost one returns the flag to false.
BoxedErrorScope::BoxedErrorScope() : previous_(errorsBoxed) {
  errorsBoxed = true;
}

BoxedErrorScope::~BoxedErrorScope() {
  errorsBoxed = previous_;
}

bool ErrorsBoxed() {
  return errorsBoxed;
}

void ReportMathError(const CommandErrorBoxes& boxes, const MathError& error) {
  if (error.fromLibrary())
    boxes.calculatorError(ErrorTextOf(error.code));
  else
    boxes.floatingPointFault();
}
