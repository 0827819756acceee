// The key labels: the yellow f labels above the keys, the blue g labels below them, and the three
// group captions with their brackets. A label's id alone decides its colour, its font and whether
// it composes a mathematical sign (a bar or hat over a letter, a radical, a raised exponent, a
// delta). In context-help mode a click on a label opens its topic.
#include <algorithm>
#include <cstdio>

#include "app/context.h"
#include "face/face.h"

namespace {

constexpr int kFirstCaption = 5000;

int TextWidth(HDC hdc, const char* text, int count = -1) {
  return LOWORD(GetTextExtent(hdc, text, count));
}
int TextHeight(HDC hdc, const char* text, int count) {
  return HIWORD(GetTextExtent(hdc, text, count));
}

// Rule D: the whole text with its top at 0, centred on the middle of the label.
void DrawPlain(HDC hdc, int width, const char* text) {
  SetTextAlign(hdc, TA_CENTER | TA_TOP);
  TextOut(hdc, width / 2, 0, text, -1);
}

void DrawCaption(HDC hdc, int16_t width, int16_t height, const char* text) {
  HPEN pen = CreatePen(PS_SOLID, 2, face.fLabelColor);
  HPEN oldPen = SelectObject(hdc, pen);
  // A line across the middle with legs down at both ends, toward the labels it groups.
  const POINT bracket[] = {{0, height},
                           {0, static_cast<int16_t>(height / 2)},
                           {static_cast<int16_t>(width - 1), static_cast<int16_t>(height / 2)},
                           {static_cast<int16_t>(width - 1), static_cast<int16_t>(height + 1)}};
  Polyline(hdc, bracket, 4);

  char spaced[130];
  std::snprintf(spaced, sizeof spaced, " %s ", text);
  SelectObject(hdc, face.fontAnnunciator);
  SetTextColor(hdc, face.fLabelColor);
  RECT measure{};
  DrawText(hdc, spaced, -1, &measure, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  int16_t tw = measure.right, th = measure.bottom;
  // The text box cuts the bracket line where the text goes.
  int16_t left = static_cast<int16_t>((width - tw) / 2);
  RECT box{left, 0, static_cast<int16_t>(left + tw), th};
  FillRect(hdc, &box, face.brFaceBackground);
  DrawText(hdc, spaced, -1, &box, DT_SINGLELINE | DT_CENTER | DT_BOTTOM | DT_NOPREFIX);

  SelectObject(hdc, oldPen);
  DeleteObject(pen);
}

// A bar (or a hat) over the first letter of the centred text, then the text.
void DrawMarkedFirstLetter(HDC hdc, int16_t width, int16_t height, const char* text, bool hat) {
  int penWidth = std::min(height / 10, 2);
  HPEN pen = CreatePen(PS_SOLID, penWidth, face.gLabelColor);
  HPEN oldPen = SelectObject(hdc, pen);
  int tw = TextWidth(hdc, text);
  int w1 = TextWidth(hdc, text, 1);
  int h1 = TextHeight(hdc, text, 1);
  int x0 = width / 2 - tw / 2;
  int y0 = h1 / 4;
  MoveTo(hdc, x0, y0);
  if (hat) {
    LineTo(hdc, x0 + w1 / 2, h1 / 8);
    LineTo(hdc, x0 + w1, penWidth == 1 ? y0 + 1 : y0);
  } else {
    LineTo(hdc, x0 + w1, y0);
  }
  SelectObject(hdc, oldPen);
  DeleteObject(pen);
  DrawPlain(hdc, width, text);
}

// A radical in the symbol font over " x ", with its vinculum and a tick at the end.
void DrawSquareRoot(HDC hdc, int16_t width, int16_t height) {
  static const char kRadical[] = "\xD6";
  static const char kBody[] = " x ";
  SelectObject(hdc, face.fontLabelSymbol);
  int w1 = TextWidth(hdc, kRadical);
  SelectObject(hdc, face.fontLabel);
  int w2 = TextWidth(hdc, kBody);
  int x0 = (width - (w1 + w2)) / 2;
  SetTextAlign(hdc, TA_LEFT | TA_TOP);
  SelectObject(hdc, face.fontLabelSymbol);
  TextOut(hdc, x0, height / 10, kRadical, -1);
  SelectObject(hdc, face.fontLabel);
  TextOut(hdc, x0 + w1, 0, kBody, -1);
  HPEN pen = CreatePen(PS_SOLID, 2, face.gLabelColor);
  HPEN oldPen = SelectObject(hdc, pen);
  MoveTo(hdc, x0 + w1, height / 10);
  LineTo(hdc, x0 + w1 + w2, height / 10);
  LineTo(hdc, x0 + w1 + w2, 2 * height / 10);
  SelectObject(hdc, oldPen);
  DeleteObject(pen);
}

// "e" left of the middle and a small "x" raised right of it.
void DrawExponential(HDC hdc, int16_t width, int16_t height) {
  SelectObject(hdc, face.fontLabel);
  SetTextAlign(hdc, TA_RIGHT | TA_TOP);
  TextOut(hdc, width / 2 - 2, 0, "e", 1);
  SelectObject(hdc, face.fontAnnunciator);
  SetTextAlign(hdc, TA_LEFT | TA_BASELINE);
  TextOut(hdc, width / 2 + 2, height / 2, "x", 1);
}

// A delta (symbol font) and "DYS", centred together.
void DrawDays(HDC hdc, int16_t width) {
  static const char kDelta[] = "D ";
  static const char kDays[] = "DYS";
  SelectObject(hdc, face.fontLabelSymbol);
  int w1 = TextWidth(hdc, kDelta);
  SelectObject(hdc, face.fontLabel);
  int w2 = TextWidth(hdc, kDays);
  int x = (width - (w1 + w2)) / 2;
  SetTextAlign(hdc, TA_LEFT | TA_TOP);
  SelectObject(hdc, face.fontLabelSymbol);
  TextOut(hdc, x, 0, kDelta, -1);
  SelectObject(hdc, face.fontLabel);
  TextOut(hdc, x + w1, 0, kDays, -1);
}

void Paint(HWND hwnd) {
  int id = GetDlgCtrlID(hwnd);
  char text[128] = "";
  GetWindowText(hwnd, text, sizeof text);
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (!face.resourcesReady) CreateFaceResources(hdc);

  RECT r;
  GetClientRect(hwnd, &r);
  const int16_t width = r.right, height = r.bottom;
  // The brush is aligned with the parent's client origin so that a patterned grey would run on
  // from the main window into the label without a seam.
  UnrealizeObject(face.brFaceBackground);
  POINT origin{0, 0};
  ClientToScreen(GetParent(hwnd), &origin);
  ScreenToClient(hwnd, &origin);
  SetBrushOrg(hdc, origin.x, origin.y);
  FillRect(hdc, &r, face.brFaceBackground);
  SetBkMode(hdc, TRANSPARENT);

  if (id >= kFirstCaption) {
    DrawCaption(hdc, width, height, text);
    EndPaint(hwnd, &ps);
    return;
  }

  bool gLabel = id > 4300;
  bool symbolText = id == 4349 || id == 4232;  // the sigma labels
  SetTextColor(hdc, gLabel ? face.gLabelColor : face.fLabelColor);
  SelectObject(hdc, symbolText ? face.fontLabelSymbol : face.fontLabel);
  switch (id) {
    case 4329:  // weighted mean
    case 4347:  // mean
      DrawMarkedFirstLetter(hdc, width, height, text, false);
      break;
    case 4337:  // estimate x
    case 4338:  // estimate y
      DrawMarkedFirstLetter(hdc, width, height, text, true);
      break;
    case 4321:  // square root
      if (face.symbolFontAvailable)
        DrawSquareRoot(hdc, width, height);
      else
        DrawPlain(hdc, width, text);
      break;
    case 4322:  // e to the x
      DrawExponential(hdc, width, height);
      break;
    case 4326:  // days between dates
      DrawDays(hdc, width);
      break;
    default:
      DrawPlain(hdc, width, text);
      break;
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT LABEL(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint(hwnd);
      return 1;
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole label
    case WM_LBUTTONDOWN:
      if (helpState.HelpMode) {
        ShowHelp(GetDlgCtrlID(hwnd), 0);
        helpState.HelpMode = false;
        return 1;
      }
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
