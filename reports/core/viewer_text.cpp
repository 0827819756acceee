// The register viewers' field texts and placement.
#include "reports/core/viewer_text.h"

#include <cstdio>
#include <initializer_list>

#include "engine/engine.h"
#include "strings/string_table.h"

namespace {

// Value controls are numbered in sequence from here, so entry k of the texts belongs to control
// 101 + k.
constexpr int16_t kFirstValueControl = 101;
constexpr int kBeginText = 7006;
constexpr int kEndText = 7007;

// `format` must take exactly two strings, the digits and then the exponent. When the exponent is
// empty, the blank between them remains.
void DisplayAndExponent(Real value, const char* format, char* out) {
  char exponent[kFormatTextSize];
  const char* display = DisplayTextOf(value, nullptr, nullptr, exponent);
  std::snprintf(out, kViewerTextSize, format, display, exponent);
}

// Numbers the entry at `count` and then moves on, so code that uses `count` as its index must
// write the text before calling this.
void AddRow(ViewerTexts& texts) {
  texts.control[texts.count] = static_cast<int16_t>(kFirstValueControl + texts.count);
  ++texts.count;
}

enum class Place { Right, Left, Above, Below };

struct PlacementRule {
  Place order[4];
  int offset;  // pixels further in or out than the plain place
};

// The financial and statistics viewers try the same places in the same order, but the offset sets
// them 12 pixels apart. The default branch serves the statistics viewer.
const PlacementRule& RuleOf(ViewerKind kind) {
  static const PlacementRule stack = {{Place::Right, Place::Left, Place::Above, Place::Below}, 0};
  static const PlacementRule financial = {{Place::Below, Place::Above, Place::Left, Place::Right},
                                          12};
  static const PlacementRule statistics = {{Place::Below, Place::Above, Place::Left, Place::Right},
                                           0};
  static const PlacementRule tape = {{Place::Left, Place::Right, Place::Below, Place::Above}, 0};
  switch (kind) {
    case ViewerKind::Stack:
      return stack;
    case ViewerKind::FinancialRegisters:
      return financial;
    case ViewerKind::Tape:
      return tape;
    default:
      return statistics;
  }
}

}  // namespace

void FitValueText(Real value, int fieldChars, char out[kViewerTextSize]) {
  char exponent[kFormatTextSize];
  const char* display =
      FormatReal(value, machine.maxIntegerDigits, machine.displayDigits, machine.thousandsSeparator,
                 machine.decimalChar, nullptr, nullptr, exponent);
  // The trailing blank counts toward the length. snprintf returns the full length even if the
  // buffer cut the text, so the comparison below stays right.
  const int length = exponent[0] ? std::snprintf(out, kViewerTextSize, "%s %s ", display, exponent)
                                 : std::snprintf(out, kViewerTextSize, "%s ", display);
  if (length <= fieldChars) return;
  // One integer digit moves the size of the number into the exponent. With 12 places,
  // "1,234,567.89 " has 13 characters and comes here. The new text is not measured again.
  display = FormatReal(value, 1, machine.displayDigits, machine.thousandsSeparator,
                       machine.decimalChar, nullptr, nullptr, exponent);
  std::snprintf(out, kViewerTextSize, "%s %s ", display, exponent);
}

ViewerTexts ViewerRefreshTexts(ViewerKind kind, int fieldChars) {
  ViewerTexts texts;
  const MachineState& m = machine;
  switch (kind) {
    case ViewerKind::Stack:
      // The order of this list decides the controls: x goes to 101 and lastX to 105.
      for (Real value : {m.x, m.y, m.z, m.t, m.lastX}) {
        FitValueText(value, fieldChars, texts.text[texts.count]);
        AddRow(texts);
      }
      break;
    case ViewerKind::FinancialRegisters:
      DisplayAndExponent(m.n, "%s %s", texts.text[0]);
      // The rate register holds a fraction, shown here as a percentage; "%%" prints one percent
      // sign.
      DisplayAndExponent(m.i * 100, "%s %s%% ", texts.text[1]);
      DisplayAndExponent(m.pv, "%s %s", texts.text[2]);
      DisplayAndExponent(m.pmt, "%s %s", texts.text[3]);
      DisplayAndExponent(m.fv, "%s %s", texts.text[4]);
      std::snprintf(texts.text[5], kViewerTextSize, "%s ",
                    StringText(m.beginMode ? kBeginText : kEndText));
      // All six texts are already in place, so this only assigns controls 101 to 106.
      for (int k = 0; k < 6; ++k)
        AddRow(texts);
      break;
    case ViewerKind::StatisticsRegisters:
      // Registers 1 to 6 go to controls 101 to 106; register 0 is not shown.
      for (int r = 1; r <= 6; ++r) {
        DisplayAndExponent(m.reg[r], "%s %s ", texts.text[texts.count]);
        AddRow(texts);
      }
      break;
    // The tape gets no value texts from this function.
    case ViewerKind::Tape:
      break;
  }
  return texts;
}

ViewerPosition PlaceViewer(ViewerKind kind, const ViewerRect& mainWindow, const ViewerRect& desktop,
                           const ViewerRect& viewer) {
  const ViewerRect& M = mainWindow;
  const ViewerRect& D = desktop;
  const int w = viewer.right - viewer.left;
  const int h = viewer.bottom - viewer.top;
  const PlacementRule& rule = RuleOf(kind);
  const int d = rule.offset;
  // The first place with room wins. The comparisons are strict, so a viewer exactly as wide as the
  // gap moves on to the next place. With the desktop's right edge at 1024, the main window's at
  // 600 and a width of 300, the right side fits because 424 > 300.
  for (Place place : rule.order) {
    switch (place) {
      case Place::Right:
        if (D.right - M.right > w) return {true, M.right + d, M.top};
        break;
      case Place::Left:
        if (M.left > w) return {true, M.left - w - d, M.top};
        break;
      case Place::Above:
        // Above and below, the offset shifts the viewer to the right; beside the main window it
        // widens the gap.
        if (D.top + h < M.top) return {true, M.left + d, M.top - h};
        break;
      case Place::Below:
        if (D.bottom - M.bottom > h) return {true, M.left + d, M.bottom};
        break;
    }
  }
  // No side has room, so the viewer's present position is returned with false.
  return {false, viewer.left, viewer.top};
}
