// What the three register viewers show and where they open, computed without a window: the text
// of every value field and the place beside the main window.
#pragma once

#include <cstdint>

#include "numeric/real.h"

constexpr int kViewerTextSize = 64;
constexpr int kViewerMaxRows = 6;

// The value text of the stack viewer: FormatReal with the machine's integer digits, decimals and
// separators, "display exponent " (the exponent and its space only when there is one); when that
// is longer than `fieldChars` (viewerFieldChars), the exponent form with one integer digit,
// "display exponent ".
void FitValueText(Real value, int fieldChars, char out[kViewerTextSize]);

// The Tape window opens by the viewers' rule too (it shows no value fields of its own).
enum class ViewerKind { Stack, FinancialRegisters, StatisticsRegisters, Tape };

// The texts of one viewer's value fields, row by row with the control each goes to.
struct ViewerTexts {
  int count = 0;
  int16_t control[kViewerMaxRows] = {};
  char text[kViewerMaxRows][kViewerTextSize] = {};
};

// Reads the rows of viewer `kind` from `machine` (VIEWER_REFRESH). The stack viewer fits its
// values to `fieldChars`; the other two use the calculator's own display setting.
ViewerTexts ViewerRefreshTexts(ViewerKind kind, int fieldChars);

// A rectangle in screen pixels.
struct ViewerRect {
  int left, top, right, bottom;
};

struct ViewerPosition {
  bool moved;  // false: no place has room, the viewer stays where its template put it
  int left, top;
};

// The first of the viewer's four places beside `mainWindow` (right, left, above, below, each
// viewer in its own order) whose room on `desktop` is strictly larger than `viewer`'s size.
ViewerPosition PlaceViewer(ViewerKind kind, const ViewerRect& mainWindow, const ViewerRect& desktop,
                           const ViewerRect& viewer);
