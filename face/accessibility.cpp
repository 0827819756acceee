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
#include "resources/app_resources.h"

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

// The name of an accelerator's keystroke, as people read it on the keyboard.
std::string KeystrokeName(const ACCEL& a) {
  if (!(a.fVirt & FVIRTKEY)) return std::string(1, static_cast<char>(a.key));
  std::string out;
  if (a.fVirt & FCONTROL) out += "Ctrl+";
  if (a.fVirt & FSHIFT) out += "Shift+";
  struct Named {
    WORD key;
    const char* name;
  };
  static const Named kNames[] = {
      {VK_RETURN, "Enter"},    {VK_DELETE, "Delete"},     {VK_DOWN, "Down"},
      {VK_ADD, "keypad +"},    {VK_SUBTRACT, "keypad -"}, {VK_MULTIPLY, "keypad *"},
      {VK_DIVIDE, "keypad /"}, {VK_DECIMAL, "keypad ."},  {VK_BACK, "Backspace"},
  };
  for (const Named& n : kNames)
    if (n.key == a.key) return out + n.name;
  if (a.key >= VK_NUMPAD0 && a.key <= VK_NUMPAD0 + 9)
    return out + "keypad " + static_cast<char>('0' + (a.key - VK_NUMPAD0));
  return out + static_cast<char>(a.key);
}

// The first keystroke of the accelerator table that presses the key ("" when none does).
std::string KeystrokeOf(KeyCode code) {
  for (int k = 0; k < kAcceleratorTable.count; ++k)
    if (kAcceleratorTable.entries[k].cmd == code)
      return KeystrokeName(kAcceleratorTable.entries[k]);
  return "";
}

}  // namespace

void DescribeFace() {
  if (displayWindow)
    SetWindowAccessibility(displayWindow, ROLE_SYSTEM_STATICTEXT, "Display", nullptr);
  for (const KeyInfo& key : kKeyTable) {
    HWND button = KeyButtonFor(key.code);
    if (!button) continue;
    const std::string functions = Functions(key);
    SetWindowAccessibility(button, ROLE_SYSTEM_PUSHBUTTON, key.name, functions.c_str());
    std::string tip = key.name;
    if (!functions.empty()) tip += ", " + functions;
    const std::string keystroke = KeystrokeOf(key.code);
    if (!keystroke.empty()) tip += " (keyboard: " + keystroke + ")";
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
