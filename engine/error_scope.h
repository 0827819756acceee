// The errors of a report window's own command, reported in message boxes instead of on the
// display. A command runs under a scoped handler: set at the command's start, restored however it
// ends, so no error route stays switched after an exception.
#pragma once

#include <cstdint>

#include "numeric/checked_math.h"

// True for the codes of trapped errors (1..7, 127, 129, 131..135, 140), whose texts are
// 15500 + code.
bool IsTrapCode(int id);

// The text a message box shows for error `id`: the string of the id, else (for a trapped-error
// code) the string of id + 15500, else "Unknown Error". Valid for the whole run.
const char* ErrorTextOf(int16_t id);

// What ShowError throws instead of showing while a command runs under a BoxedErrorScope.
struct BoxedError {
  int16_t id;
};

// While alive, ShowError leaves the display and the engine's state alone and throws BoxedError.
// The destructor restores the route the scope found, also when an exception leaves it.
class BoxedErrorScope {
 public:
  BoxedErrorScope();
  ~BoxedErrorScope();
  BoxedErrorScope(const BoxedErrorScope&) = delete;
  BoxedErrorScope& operator=(const BoxedErrorScope&) = delete;

 private:
  bool previous_;
};
// True while a BoxedErrorScope is alive.
bool ErrorsBoxed();

// The window's boxes for the two kinds of error.
struct CommandErrorBoxes {
  // A calculator error (a checked error or a mathematical library error); gets its text.
  void (*calculatorError)(const char* text);
  // A floating-point fault of the arithmetic (division by zero, overflow, invalid operation).
  void (*floatingPointFault)();
};

// Shows the box for `error`: the library's kinds are calculator errors, the rest faults.
void ReportMathError(const CommandErrorBoxes& boxes, const MathError& error);

// Runs `command` under a BoxedErrorScope. An error abandons the command where it struck and is
// reported in its box once the scope is restored (a box runs a nested message loop, whose keys
// must reach the display as usual). True when the command ran to its end.
template <typename Command>
bool RunBoxedCommand(const CommandErrorBoxes& boxes, Command&& command) {
  try {
    BoxedErrorScope scope;
    command();
    return true;
  } catch (const MathError& error) {
    ReportMathError(boxes, error);
  } catch (const BoxedError& error) {
    boxes.calculatorError(ErrorTextOf(error.id));
  }
  return false;
}
