// What the face tells a screen reader and a pointer resting on a key: the display as a text
// whose value is its reading (the number, the exponent field and the annunciators), each key as
// a button named in words ("Roll down", not "Rv") with its f and g functions in words as its
// description, each label by its text, and a tool tip on each key naming its three functions
// (as printed) and the keyboard key that presses it.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/context.h"
#include "engine/key_table.h"
#include "engine/machine_state.h"
#include "face/face.h"

namespace {

// The key table's short names as they are spoken; a name not here is spoken as it stands
// ("n", "PV", "NPV").
struct Spoken {
  const char* name;
  const char* words;
};
constexpr Spoken kSpoken[] = {
    {"/", "Divide"},
    {"*", "Multiply"},
    {"-", "Subtract"},
    {"+", "Add"},
    {".", "Decimal point"},
    {"CHS", "Change sign"},
    {"y^x", "y to the x"},
    {"1/x", "Reciprocal"},
    {"%T", "Percent of total"},
    {"D%", "Delta percent"},
    {"%", "Percent"},
    {"EEX", "Enter exponent"},
    {"R/S", "Run stop"},
    {"SST", "Single step"},
    {"Rv", "Roll down"},
    {"x<>y", "x exchange y"},
    {"CLx", "Clear x"},
    {"ENTER", "Enter"},
    {"ON", "On"},
    {"STO", "Store"},
    {"RCL", "Recall"},
    {"S+", "Sigma plus"},
    {"S-", "Sigma minus"},
    {"12x", "12 times"},
    {"12/", "12 divide"},
    {"sqrt", "Square root"},
    {"e^x", "e to the x"},
    {"LN", "Natural logarithm"},
    {"dDYS", "Delta days"},
    {"xw", "Weighted mean"},
    {"x,r", "x estimate, r"},
    {"y,r", "y estimate, r"},
    {"n!", "n factorial"},
    {"mean", "Mean"},
    {"s", "Standard deviation"},
    {"x<=y", "x less or equal y"},
    {"x=0", "x equal 0"},
    {"LSTx", "Last x"},
    {"CLEAR-S", "Clear Sigma"},
    {"CLEAR-PRGM", "Clear program"},
    {"CLEAR-FIN", "Clear financial"},
    {"CLEAR-REG", "Clear registers"},
    {"P/R", "Program run"},
    {"PSE", "Pause"},
    {"BST", "Back step"},
    {"GTO", "Go to"},
    {"INTG", "Integer part"},
    {"FRAC", "Fractional part"},
    {"RND", "Round"},
    {"INT", "Interest"},
    {"AMORT", "Amortize"},
    {"SL", "Straight line"},
    {"SOYD", "Sum of the years' digits"},
    {"DB", "Declining balance"},
    {"D.MY", "Day month year"},
    {"M.DY", "Month day year"},
    {"BEG", "Begin"},
    {"END", "End"},
    {"SCI", "Scientific"},
    {"DATE", "Date"},
    {"PREFIX", "Prefix"},
    {"PRICE", "Price"},
    {"YTM", "Yield to maturity"},
    {"PV", "Present value"},
    {"PMT", "Payment"},
    {"FV", "Future value"},
    {"NPV", "Net present value"},
    {"IRR", "Internal rate of return"},
    {"CF0", "Cash flow 0"},
    {"CFj", "Cash flow j"},
    {"Nj", "N j"},
};

std::string SpokenName(const char* name) {
  for (const Spoken& s : kSpoken)
    if (std::strcmp(s.name, name) == 0) return s.words;
  if (std::strncmp(name, "FIX", 3) == 0) return std::string("Fix ") + (name + 3);
  return name;
}

// The key's f and g functions in words, as "f: Amortize, g: 12 times" (empty when it has none).
std::string Functions(const KeyInfo& key, bool spoken) {
  std::string out;
  for (const auto& [prefix, name] : {std::pair{"f", key.fName}, std::pair{"g", key.gName}}) {
    if (!name) continue;
    if (!out.empty()) out += ", ";
    out += std::string(prefix) + ": " + (spoken ? SpokenName(name) : std::string(name));
  }
  return out;
}

// A label by its text; the two drawn in the symbol face (a sigma) in words.
void DescribeLabel(HWND label) {
  if (!label) return;
  const int id = GetWindowWord(label, GWW_ID);
  char text[64] = "";
  GetWindowText(label, text, sizeof text);
  const char* name = id == 4232 ? "Sigma" : id == 4349 ? "Sigma minus" : text;
  SetWindowAccessibility(label, ROLE_SYSTEM_STATICTEXT, name, nullptr);
}

}  // namespace

void DescribeFace() {
  if (face.displayWindow)
    SetWindowAccessibility(face.displayWindow, ROLE_SYSTEM_STATICTEXT, "Display", nullptr);
  for (HWND label : face.groupLabels)
    DescribeLabel(label);
  for (const auto& row : face.fLabels)
    for (HWND label : row)
      DescribeLabel(label);
  for (const auto& row : face.gLabels)
    for (HWND label : row)
      DescribeLabel(label);
  for (const KeyInfo& key : kKeyTable) {
    HWND button = KeyButtonFor(key.code);
    if (!button) continue;
    SetWindowAccessibility(button, ROLE_SYSTEM_PUSHBUTTON, SpokenName(key.name).c_str(),
                           Functions(key, true).c_str());
    const std::string functions = Functions(key, false);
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
