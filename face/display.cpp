// The display window: a sunken light panel showing the text the engine sets, an optional exponent
// field at its right and the annunciators in small type along its bottom. It knows nothing about
// numbers; the engine drives it with WM_SETTEXT and the CDM_ messages.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "app/context.h"
#include "engine/engine.h"
#include "face/face.h"
#include "strings/string_table.h"

DisplayState displayState;

namespace {

// The client area less the 2-pixel frame: a content change never repaints the frame.
void InvalidateInner(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  r.left = static_cast<int16_t>(r.left + 2);
  r.top = static_cast<int16_t>(r.top + 2);
  r.right = static_cast<int16_t>(r.right - 2);
  r.bottom = static_cast<int16_t>(r.bottom - 2);
  InvalidateRect(hwnd, &r, FALSE);
}

POINT Pt(int x, int y) {
  return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

int TextWidth(HDC hdc, const char* text) {
  return LOWORD(GetTextExtent(hdc, text, -1));
}

struct Annunciator {
  uint16_t bit;
  int textId;  // 0: the text below
  const char* text;
  int slot;  // sevenths of the width from the left; the sixth stays empty
};
const Annunciator kAnnunciators[] = {
    {kAnnF, 0, "f", 0},      {kAnnG, 0, "g", 1}, {kAnnBegin, 7006, "", 2},
    {kAnnDMY, 0, "D.MY", 3}, {kAnnC, 0, "C", 4}, {kAnnPrgm, 0, "PRGM", 6},
};

// What the last paint drew inside the frame, so that a paint after a change of the text alone
// can leave alone the pixels that stay the same: a running program has the display repainted
// between every two of its slices, and mostly only its last digits change.
// The characters numbers are written with.
constexpr char kNumberCharacters[] = " 0123456789.,-+:/'";

struct DrawnDisplay {
  bool valid = false;
  int16_t width = 0, height = 0;
  std::string text;
  int textWidth = 0;
  std::string exponent;  // empty when the field is hidden
  uint16_t annunciators = 0;
  HFONT font;
  HFONT digitFont, annunciatorFont;
  HBRUSH faceBrush;
  COLORREF textColor = 0;
};
DrawnDisplay drawn;

// The columns of the inner area that a change from the drawn text to the shown one touches:
// from the first character that differs to the end of the longer text, widened by a character
// on each side for glyphs that reach beyond their advance. Empty when the change is not one of
// the text alone, or when something else than the display asked for this paint.
std::pair<int, int> ChangedColumns(const DrawnDisplay& now, const RECT& inner, const RECT& update,
                                   HDC hdc) {
  const DrawnDisplay& d = drawn;
  if (!d.valid || update.left != inner.left || update.top != inner.top ||
      update.right != inner.right || update.bottom != inner.bottom)
    return {0, 0};
  if (d.width != now.width || d.height != now.height || d.exponent != now.exponent ||
      d.annunciators != now.annunciators || !(d.font == now.font) ||
      !(d.digitFont == now.digitFont) || !(d.annunciatorFont == now.annunciatorFont) ||
      !(d.faceBrush == now.faceBrush) || d.textColor != now.textColor)
    return {0, 0};
  const std::string& was = d.text;
  const std::string& is = now.text;
  size_t same = 0;
  while (same < was.size() && same < is.size() && was[same] == is[same])
    ++same;
  TEXTMETRIC tm;
  GetTextMetrics(hdc, &tm);
  const int margin = tm.tmAveCharWidth / 2 + 1;
  auto widthOf = [hdc](const std::string& text, size_t count) {
    return static_cast<int>(LOWORD(GetTextExtent(hdc, text.c_str(), static_cast<int>(count))));
  };
  const int left = 6 + widthOf(is, same);
  int right = 6 + std::max(d.textWidth, now.textWidth);
  // A number whose characters after the change are the same, and start where they started,
  // keeps their glyphs where they were: the characters of a number are placed by their advances.
  size_t tail = 0;
  while (tail < was.size() - same && tail < is.size() - same &&
         was[was.size() - 1 - tail] == is[is.size() - 1 - tail])
    ++tail;
  const bool number = is.find_first_not_of(kNumberCharacters) == std::string::npos &&
                      was.find_first_not_of(kNumberCharacters) == std::string::npos;
  if (number && tail > 0) {
    const int end = widthOf(is, is.size() - tail);
    if (end == widthOf(was, was.size() - tail)) right = 6 + end;
  }
  return {std::max<int>(inner.left, left - margin), std::min<int>(inner.right, right + margin)};
}

void Paint(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  const int16_t w = r.right, h = r.bottom;
  const RECT inner{2, 2, static_cast<int16_t>(w - 2), static_cast<int16_t>(h - 2)};
  RECT text{6, 4, static_cast<int16_t>(w - 2), static_cast<int16_t>(h - 2)};
  char exponent[16] = "";
  if (displayState.exponentVisible)
    std::snprintf(exponent, sizeof exponent, " %c%.3d ", displayState.shownExponentSign,
                  static_cast<int>(displayState.shownExponent));

  // The font is fitted, and what changed measured, before the paint begins: the columns that
  // stay as they are drawn are taken out of the area to paint.
  RECT update{};
  const bool anything = GetUpdateRect(hwnd, &update, FALSE);
  HDC measure = GetDC(hwnd);
  if (!face.resourcesReady) CreateFaceResources(measure);
  DrawnDisplay now;
  now.width = w;
  now.height = h;
  now.text = displayState.shownText;
  now.exponent = exponent;
  now.annunciators = displayState.shownAnnunciators;
  int measured = -1;
  now.font = SelectDisplayFont(measure, displayState.exponentVisible ? exponent : nullptr,
                               text.right - text.left, &measured);
  now.textWidth = measured >= 0 ? measured : TextWidth(measure, displayState.shownText);
  now.digitFont = face.fontDigit;
  now.annunciatorFont = face.fontAnnunciator;
  now.faceBrush = face.brKeyFace;
  now.textColor = face.keyTextColor;
  const auto [from, to] = ChangedColumns(now, inner, update, measure);
  ReleaseDC(hwnd, measure);
  if (from < to) {
    const RECT before{inner.left, inner.top, static_cast<int16_t>(from), inner.bottom};
    const RECT after{static_cast<int16_t>(to), inner.top, inner.right, inner.bottom};
    ValidateRect(hwnd, &before);
    ValidateRect(hwnd, &after);
  }
  // What is painted now is what the display shows from now on, unless only a part of it is
  // painted while the state differs from what was drawn.
  const bool whole = anything && update.left <= inner.left && update.top <= inner.top &&
                     update.right >= inner.right && update.bottom >= inner.bottom;
  if (whole || from < to) {
    now.valid = true;
    drawn = now;
  } else if (drawn.valid && (drawn.text != now.text || drawn.exponent != now.exponent ||
                             drawn.annunciators != now.annunciators)) {
    drawn.valid = false;
  }

  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  FillRect(hdc, &ps.rcPaint, face.brKeyFace);  // the paint is clipped to it

  // The frame: dark along the top and left, light along the bottom and right, mitred. A
  // content change repaints only the inside, which the frame does not reach.
  const bool frameInvalid = ps.rcPaint.left < 2 || ps.rcPaint.top < 2 || ps.rcPaint.right > w - 2 ||
                            ps.rcPaint.bottom > h - 2;
  SelectObject(hdc, HPEN(GetStockObject(NULL_PEN)));
  if (frameInvalid) {
    const POINT dark[] = {Pt(0, h), Pt(2, h - 2), Pt(2, 2), Pt(w - 2, 2),
                          Pt(w, 0), Pt(0, 0),     Pt(0, h)};
    const POINT light[] = {Pt(0, h), Pt(2, h - 2), Pt(w - 2, h - 2), Pt(w - 2, 2),
                           Pt(w, 0), Pt(w, h),     Pt(0, h)};
    SelectObject(hdc, face.brKeyDark);
    Polygon(hdc, dark, 7);
    SelectObject(hdc, face.brKeyLight);
    Polygon(hdc, light, 7);
  }

  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, face.keyTextColor);
  SelectObject(hdc, now.font ? now.font : HFONT(GetStockObject(SYSTEM_FONT)));

  const int16_t textRight = text.right;
  if (displayState.exponentVisible) {
    DrawText(hdc, exponent, -1, &text, DT_SINGLELINE | DT_RIGHT | DT_TOP);
    text.right = static_cast<int16_t>(text.right - TextWidth(hdc, exponent));
  }
  DrawText(hdc, displayState.shownText, -1, &text, DT_SINGLELINE | DT_LEFT | DT_TOP);
  text.right = textRight;
  SelectObject(hdc, face.fontAnnunciator);

  if (displayState.shownAnnunciators != 0) {
    const int16_t q = text.right;
    for (const Annunciator& a : kAnnunciators) {
      if (!(displayState.shownAnnunciators & a.bit)) continue;
      // The f slot starts at the text's left edge, the others at their seventh.
      RECT slot{static_cast<int16_t>(a.slot == 0 ? 6 : (a.slot * q) / 7), text.top,
                static_cast<int16_t>(((a.slot + 1) * q) / 7), text.bottom};
      if (a.slot == 1) {  // the g slot is measured in whole sevenths
        slot.left = static_cast<int16_t>(q / 7);
        slot.right = static_cast<int16_t>(2 * (q / 7));
      }
      const char* label = a.textId ? StringText(a.textId) : a.text;
      DrawText(hdc, label, -1, &slot, DT_SINGLELINE | DT_CENTER | DT_BOTTOM);
    }
  }
  EndPaint(hwnd, &ps);
  // Each refresh is announced to a screen reader, which reads the display as it is now.
  SetWindowAccessibleValue(hwnd, DisplayReading().c_str());
}

}  // namespace

namespace {

// The fonts the display fits its text with, kept from one paint to the next: a running program
// has the display repainted between every two of its slices. They belong to the digit font they
// were made from and go with it.
struct DisplayFontCache {
  HFONT digit;
  LOGFONT first;  // the first try: the digit font's cell height, weight, face and pitch
  std::map<int16_t, HFONT> fonts;
  // The height that fitted a text of a given width in the first try, with the exponent and the
  // room it had; checked before it is used again.
  std::map<std::tuple<int, std::string, int>, int16_t> fitted;
};
DisplayFontCache fontCache;

void StartFontCache(HDC hdc) {
  for (const auto& [height, font] : fontCache.fonts) {
    (void)height;
    DeleteObject(font);
  }
  fontCache = DisplayFontCache();
  fontCache.digit = face.fontDigit;
  SelectObject(hdc, face.fontDigit);
  TEXTMETRIC tm;
  GetTextMetrics(hdc, &tm);
  LOGFONT& fit = fontCache.first;
  GetTextFace(hdc, LF_FACESIZE, fit.lfFaceName);
  // The pitch and family come from the digit font's request: the metrics' pitch bit means the
  // opposite of the request's.
  LOGFONT digit;
  if (GetObject(face.fontDigit, sizeof digit, &digit))
    fit.lfPitchAndFamily = digit.lfPitchAndFamily;
  fit.lfHeight = tm.tmHeight;
  fit.lfWeight = tm.tmWeight;
  fit.lfCharSet = tm.tmCharSet;
  fit.lfQuality = PROOF_QUALITY;
}

HFONT FontOfHeight(int16_t height) {
  auto it = fontCache.fonts.find(height);
  if (it != fontCache.fonts.end()) return it->second;
  LOGFONT lf = fontCache.first;
  lf.lfHeight = height;
  HFONT font = CreateFontIndirect(&lf);
  if (font) fontCache.fonts[height] = font;
  return font;
}

int16_t Smaller(int16_t height) {
  return static_cast<int16_t>(height > 0 ? height - 1 : height + 1);
}

int16_t Larger(int16_t height) {
  return static_cast<int16_t>(height > 0 ? height + 1 : height - 1);
}

// The width the text needs in the selected font: the exponent, the text and one space. The
// text's own width is left in `textWidth`.
int Needed(HDC hdc, const char* exponent, int* textWidth) {
  *textWidth = TextWidth(hdc, displayState.shownText);
  return (exponent ? TextWidth(hdc, exponent) : 0) + *textWidth + TextWidth(hdc, " ");
}

bool FitsAt(HDC hdc, int16_t height, const char* exponent, int room, int* textWidth) {
  HFONT font = FontOfHeight(height);
  if (!font) return false;
  SelectObject(hdc, font);
  return room >= Needed(hdc, exponent, textWidth);
}

}  // namespace

HFONT SelectDisplayFont(HDC hdc, const char* exponent, int room, int* textWidth) {
  int width = -1;
  if (!textWidth) textWidth = &width;
  *textWidth = -1;
  if (!(fontCache.digit == face.fontDigit)) StartFontCache(hdc);
  SelectObject(hdc, HFONT(GetStockObject(SYSTEM_FONT)));
  const int16_t first = fontCache.first.lfHeight;
  if (std::abs(first) < 3) return HFONT();
  HFONT selected = FontOfHeight(first);
  if (!selected) return HFONT();
  SelectObject(hdc, selected);
  if (room >= Needed(hdc, exponent, textWidth)) return selected;
  const int firstWidth = *textWidth;

  // The largest smaller height that fits, the last try of absolute height 3 if none does. What
  // fitted a text as wide before is taken when it still fits and the next larger height does
  // not.
  const auto key = std::make_tuple(room, std::string(exponent ? exponent : ""), firstWidth);
  auto known = fontCache.fitted.find(key);
  if (known != fontCache.fitted.end()) {
    const int16_t h = known->second;
    const int16_t above = Larger(h);
    if ((above == first || !FitsAt(hdc, above, exponent, room, textWidth)) &&
        FitsAt(hdc, h, exponent, room, textWidth))
      return FontOfHeight(h);
  }
  for (int16_t h = Smaller(first); std::abs(h) >= 3; h = Smaller(h)) {
    if (HFONT font = FontOfHeight(h)) {
      SelectObject(hdc, font);
      selected = font;
    }
    if (room >= Needed(hdc, exponent, textWidth)) {
      if (fontCache.fitted.size() >= 256) fontCache.fitted.clear();
      fontCache.fitted[key] = h;
      break;
    }
  }
  SelectObject(hdc, selected);
  return selected;
}

void FormatExponentField(char* out, int size) {
  std::snprintf(out, size, " %c%.3d ", displayState.shownExponentSign,
                static_cast<int>(displayState.shownExponent));
}

LRESULT CALCDISPPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      drawn = DrawnDisplay();  // a new window shows nothing yet
      // A word the engine set before the display existed is shown from the start.
      if (pendingAnnunciators != 0) {
        displayState.shownAnnunciators = pendingAnnunciators;
        pendingAnnunciators = 0;
      }
      break;
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      if (!text) text = "";
      // At most 127 characters and the terminator; a longer text empties the display.
      if (std::memchr(text, '\0', sizeof displayState.shownText)) {
        std::strcpy(displayState.shownText, text);
        InvalidateInner(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
      }
      displayState.shownText[0] = '\0';
      return DefWindowProc(hwnd, message, wParam, reinterpret_cast<LPARAM>(""));
    }
    case WM_PAINT:
      Paint(hwnd);
      return 1;
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole client area
    case WM_LBUTTONDOWN:
      if (helpState.HelpMode) {
        ShowHelp(GetDlgCtrlID(hwnd), 0);
        helpState.HelpMode = false;
        return 1;
      }
      break;
    case CDM_SETEXPONENT:
      displayState.shownExponent = static_cast<int16_t>(wParam);
      displayState.shownExponentSign = lParam != 0 ? '-' : ' ';
      displayState.exponentVisible = true;
      InvalidateInner(hwnd);
      return 0;
    case CDM_CLEAREXPONENT:
      displayState.exponentVisible = false;
      displayState.shownExponentSign = ' ';
      InvalidateInner(hwnd);
      return 0;
    case CDM_SETANNUNCIATORS:
      displayState.shownAnnunciators = wParam;
      InvalidateInner(hwnd);
      return 0;
    case CDM_GETANNUNCIATORS:
      return displayState.shownAnnunciators & 0x3C;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}
