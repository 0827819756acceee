// What the face tells a screen reader and a pointer resting on a key: the display as a text
// whose value is its reading (the number, the exponent field and the annunciators), each key as
// a button named by its label with its f and g functions as its description, and a tool tip on
// each key naming its three functions and the keyboard key that presses it.
#include <cstdio>
#include <string>

#include "app/context.h"
#include "engine/key_table.h"
#include "engine/machine_state.h"
#include "face/face.h"

namespace {

// The key's f and g functions, as "f: AMORT, g: 12x" (empty when it has none).
std::string Functions(const KeyInfo& key) {
  std::string out;
  for (const auto& [prefix, name] : {std::pair{"f", key.fName}, std::pair{"g", key.gName}}) {
    if (!name) continue;
    if (!out.empty()) out += ", ";
    out += std::string(prefix) + ": " + name;
  }
  return out;
}

}  // namespace

void DescribeFace() {
  if (face.displayWindow)
    SetWindowAccessibility(face.displayWindow, ROLE_SYSTEM_STATICTEXT, "Display", nullptr);
  for (const KeyInfo& key : kKeyTable) {
    HWND button = KeyButtonFor(key.code);
    if (!button) continue;
    const std::string functions = Functions(key);
    SetWindowAccessibility(button, ROLE_SYSTEM_PUSHBUTTON, key.name, functions.c_str());
    std::string tip = key.name;
    if (!functions.empty()) tip += ", " + functions;
    const std::string keystrokes = key.keystrokes;
    if (!keystrokes.empty())
      tip += " (keyboard: " + keystrokes.substr(0, keystrokes.find(',')) + ")";
    SetWindowToolTip(button, tip.c_str());
  }
}

std::string DisplayReading() {
  std::string reading = displayState.shownText;
  if (const size_t first = reading.find_first_not_of(' '); first != std::string::npos)
    reading.erase(0, first);
  if (displayState.exponentVisible) {
    char field[16];
    FormatExponentField(field, sizeof field);
    std::string exponent = field;
    exponent.erase(0, exponent.find_first_not_of(' '));
    exponent.erase(exponent.find_last_not_of(' ') + 1);
    reading += "  " + exponent;
  }
  static const struct {
    uint16_t bit;
    const char* name;
  } kAnnunciators[] = {{kAnnF, "f"},      {kAnnG, "g"}, {kAnnBegin, "BEGIN"},
                       {kAnnDMY, "D.MY"}, {kAnnC, "C"}, {kAnnPrgm, "PRGM"}};
  std::string on;
  for (const auto& a : kAnnunciators) {
    if (!(displayState.shownAnnunciators & a.bit)) continue;
    if (!on.empty()) on += ' ';
    on += a.name;
  }
  if (!on.empty()) reading += "  [" + on + "]";
  return reading;
}
