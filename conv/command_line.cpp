// Reading the command line of numira-conv.
#include "conv/command_line.h"

namespace conv {
namespace {

// A window handle: 1 to 5 decimal digits, 1..65535, nothing else (no sign, no blanks).
bool ParseWindowHandle(const std::string& text, unsigned* handle) {
  // The length test keeps the sum below small: five digits give at most 99999, so `value` cannot
  // overflow. It counts leading zeros too, so "00042" reads as 42 while "000042" is refused.
  if (text.empty() || text.size() > 5) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  // Zero is refused because CommandLine uses it for "started without one". `handle` is written
  // only after this test, so a failed parse leaves the caller's variable as it was.
  if (value < 1 || value > 65535) return false;
  *handle = value;
  return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool haveHandle = false;
  // Arguments are taken from left to right, and the first help or version argument ends the
  // reading, whatever came before it: "70000 --help" gives Help with one warning already stored.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      line.action = CommandLine::Action::Help;
      return line;
    }
    if (arg == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    }
    unsigned handle = 0;
    // Once a handle is taken, even a valid number is extra: "12 34" keeps 12 and warns about 34. A
    // bad argument does not use up the place: "abc 12" warns about "abc" and still takes 12.
    if (haveHandle) {
      line.warnings.push_back("ignoring extra argument \"" + arg + "\"");
    } else if (ParseWindowHandle(arg, &handle)) {
      line.calculatorWindow = handle;
      haveHandle = true;
    } else {
      line.warnings.push_back("ignoring \"" + arg +
                              "\": not a window handle (a decimal number 1..65535)");
    }
  }
  return line;
}

std::string HelpText(const std::string& program) {
  return "Usage: " + program +
         " [WINDOW]\n"
         "Converts interest rates (nominal, effective and periodic, for any compounding),\n"
         "periods (on a 360- or 365-day year) and units of length, area, volume, mass and\n"
         "temperature. Results are rounded to fifteen significant digits and written with the\n"
         "calculator's decimal character; Copy puts the result on the clipboard for the\n"
         "calculator's Paste.\n"
         "\n"
         "  WINDOW     the calculator's window handle, a decimal number 1..65535; the\n"
         "             calculator passes it when it starts the converter. Anything else\n"
         "             is reported and ignored.\n"
         "  -h, --help show this text and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "Exit status: 0 the window was closed (or this text or the version was shown), 1 no\n"
         "display to open.\n";
}

}  // namespace conv
