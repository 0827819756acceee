// The keypad: creates the 88 windows of the face (display, captions, shifted labels and the 39
// owner-drawn key buttons), places them for every client size, and paints the keys raised or
// sunk. A click on a key reaches the main window as a button command carrying the key code.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/context.h"
#include "engine/engine.h"
#include "face/face.h"
#include "strings/string_table.h"

namespace {

constexpr int kCaptionBond = 5000;
constexpr int kCaptionClear = 5001;
constexpr int kCaptionDepreciation = 5002;

HWND CreateFaceChild(HWND parent, int classText, DWORD style, int id, const char* text) {
  return CreateWindow(StringText(classText), text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                      parent, HMENU(id), startup.AppInstance);
}

// Creates window `id` (its text the string of that number) at the place of key `code` in one of
// the face's tables of windows.
template <int Rows, int Columns>
bool CreateAtKey(HWND (&windows)[Rows][Columns], HWND parent, int code, int classText, DWORD style,
                 int id) {
  const KeyPlace place = PlaceOfKey(code);
  if (place.row > Rows || place.column > Columns) return false;  // the face has no room there
  HWND& window = windows[place.row - 1][place.column - 1];
  window = CreateFaceChild(parent, classText, style, id, StringText(id));
  return window != HWND();
}

POINT Pt(int x, int y) {
  return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

int16_t Percent(int value, int percent) {
  return static_cast<int16_t>(static_cast<int32_t>(value) * percent / 100);
}

void Place(HWND hwnd, int x, int y, int width, int height) {
  if (hwnd) MoveWindow(hwnd, x, y, width, height, TRUE);
}

// The keys whose face is a digit or an operator (columns 7 to 10 of rows 1 to 3, and 0, +),
// drawn in the digit font.
bool IsDigitFaceKey(int code) {
  int column = code % 10;
  return code == kKey0 || code == kKeyAdd || (code / 10 <= 3 && (column >= 7 || column == 0));
}

struct KeyBrushes {
  HBRUSH face, light, dark;
};
KeyBrushes BrushesOf(int code) {
  if (code == kKeyF) return {face.brFKeyFace, face.brFKeyLight, face.brFKeyDark};
  if (code == kKeyG) return {face.brGKeyFace, face.brGKeyLight, face.brGKeyDark};
  return {face.brKeyFace, face.brKeyLight, face.brKeyDark};
}

constexpr UINT kCentred = DT_SINGLELINE | DT_CENTER | DT_VCENTER;

// Draws `text` in `font` into one half of `label`: the left half right-aligned, the right half
// left-aligned (vertically centred unless `format` says otherwise).
void DrawHalf(HDC hdc, HFONT font, const char* text, const RECT& label, bool leftHalf,
              UINT format) {
  RECT half = label;
  if (leftHalf)
    half.right = static_cast<int16_t>(label.right / 2);
  else
    half.left = static_cast<int16_t>(label.right / 2);
  SelectObject(hdc, font);
  DrawText(hdc, text, -1, &half, DT_SINGLELINE | (leftHalf ? DT_RIGHT : DT_LEFT) | format);
}

// The ENTER key's label: spelled down the key when it is tall enough, else across, else short.
void DrawEnterLabel(HDC hdc, const RECT& item, const RECT& label, int16_t shift) {
  static const char* const kTexts[] = {"E\nN\nT\nE\nR", "Enter", "ENT"};
  const char* chosen = kTexts[2];
  RECT measured{};
  for (int i = 0; i < 3; ++i) {
    measured = RECT{label.left, label.top, label.right, label.top};
    DrawText(hdc, kTexts[i], -1, &measured, DT_CALCRECT | DT_CENTER);
    bool fits = measured.bottom <= item.bottom && (i == 0 || measured.right <= item.right);
    if (fits || i == 2) {
      chosen = kTexts[i];
      break;
    }
  }
  int16_t down = static_cast<int16_t>((item.bottom - measured.bottom) / 2);
  measured.top = static_cast<int16_t>(measured.top + down);
  measured.bottom = static_cast<int16_t>(measured.bottom + down);
  measured.right = item.right;
  measured.left = static_cast<int16_t>(measured.left + shift);
  DrawText(hdc, chosen, -1, &measured, DT_CENTER);
}

// Holding SST down previews the program line the key will reach; letting it go shows x again.
void PreviewSingleStep(bool pressed) {
  if (!pressed) {
    ShowX();
    return;
  }
  if (machine.prefix == 0)
    ShowStep(machine.pc != 0 ? machine.pc : 1);
  else if (machine.prefix == kKeyG)
    ShowStep(machine.pc != 0 ? static_cast<int16_t>(machine.pc - 1) : LastUsedStep());
}

}  // namespace

bool CreateFaceWindows(HWND mainWindow) {
  face.displayWindow = CreateFaceChild(mainWindow, kTextCalcDisp, 0, kDisplayId, "");
  if (!face.displayWindow) return false;

  for (int id : {kCaptionBond, kCaptionDepreciation, kCaptionClear}) {
    HWND caption = CreateFaceChild(mainWindow, kTextLabel, 0, id, "");
    face.groupLabels[id - kCaptionBond] = caption;
    if (!caption) return false;
    SetWindowText(caption, StringText(id));
  }

  // The f labels, the g labels, then the keys, each in the key table's order (row by row, left
  // to right), at the place of their key's code.
  for (const KeyInfo& key : kKeyTable)
    if (key.fLabel && !CreateAtKey(face.fLabels, mainWindow, key.code, kTextLabel, 0, key.fLabel))
      return false;
  for (const KeyInfo& key : kKeyTable)
    if (key.gLabel && !CreateAtKey(face.gLabels, mainWindow, key.code, kTextLabel, 0, key.gLabel))
      return false;
  for (const KeyInfo& key : kKeyTable)
    if (!CreateAtKey(face.keyButtons, mainWindow, key.code, kTextOrinButton, BS_OWNERDRAW,
                     key.code))
      return false;

  // Without colours the two prefix keys are told apart by their texts.
  if (startup.ScreenColors <= 2) {
    SetWindowText(KeyButtonFor(kKeyF), StringText(kTextFKeyPlain));
    SetWindowText(KeyButtonFor(kKeyG), StringText(kTextGKeyPlain));
  }
  DescribeFace();
  return true;
}

int FrameWidth(int width, int height) {
  return std::min(std::min(width, height) / 60, 4);
}

void LayoutFace(int width, int height) {
  const int16_t w = static_cast<int16_t>(width);
  const int16_t h = static_cast<int16_t>(height);
  const int16_t m = static_cast<int16_t>(FrameWidth(w, h));
  const int16_t b = static_cast<int16_t>(m > 2 ? 2 * m : m);

  Place(face.displayWindow, Percent(w, 8), Percent(h, 5), Percent(w, 52), Percent(h, 12));

  // Vertical: the gap between key rows holds three bands of labels, each a third of it.
  int16_t gap = Percent(h, 13);
  int16_t top = Percent(h, 23);
  const int16_t kh = Percent(h, 8);
  for (int pass = 0; pass < 3; ++pass) {
    if (top + 4 * kh + 3 * gap + gap / 3 < h - b) break;
    if (pass == 1)
      --top;
    else if (gap > 0)
      --gap;
  }
  const int16_t band = static_cast<int16_t>(gap / 3);

  // Horizontal: ten keys with nine spaces, centred between equal margins.
  int16_t sp = static_cast<int16_t>(w / 100);
  int16_t x0 = static_cast<int16_t>(b + sp);
  int16_t kw = static_cast<int16_t>((w - 2 * (b + sp) - 10 * sp) / 10 + 1);
  auto rightEdge = [&] { return static_cast<int16_t>(x0 + 10 * kw + 9 * sp); };
  for (int pass = 0; pass < 6 && rightEdge() != w - x0; ++pass) {
    if (rightEdge() < w - x0) {
      int16_t d = static_cast<int16_t>((w - (2 * x0 + 10 * kw + 9 * sp)) / 2);
      x0 = static_cast<int16_t>(x0 + (d != 0 ? d : 1));
    }
    if (rightEdge() > w - x0) {
      int16_t d = static_cast<int16_t>(std::max((rightEdge() - (w - x0)) / 2, 1));
      if (x0 - d > b + 1)
        x0 = static_cast<int16_t>(x0 - d);
      else if (sp > 0)
        --sp;
      else
        --kw;
    }
    if (x0 <= b) ++x0;
  }

  auto columnX = [&](int c) { return x0 + (c - 1) * (sp + kw); };
  auto rowY = [&](int r) { return top + (r - 1) * (gap + kh); };

  for (const KeyInfo& key : kKeyTable) {
    const KeyPlace place = PlaceOfKey(key.code);
    const int keyHeight = key.code == kKeyEnter ? 2 * kh + gap : kh;  // ENTER spans two rows
    Place(face.keyButtons[place.row - 1][place.column - 1], columnX(place.column), rowY(place.row),
          kw, keyHeight);
  }

  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 6; ++c)
      Place(face.fLabels[r - 1][c - 1], columnX(c), rowY(r) - band, kw, band);

  for (int r = 1; r <= 4; ++r) {
    int rowBottom = rowY(r) + kh;
    for (int c = 1; c <= 9; ++c) {
      int x = columnX(c);
      if (r == 4 && c == 6) continue;
      if (r == 3 && c == 6) {
        Place(face.gLabels[2][5], x, rowBottom + gap + kh, kw, band);
        continue;
      }
      if (r == 1 && c == 1)
        Place(face.groupLabels[kCaptionBond - 5000], x, rowBottom + band, 2 * kw + sp, band);
      if (r == 1 && c == 3)
        Place(face.groupLabels[kCaptionDepreciation - 5000], x, rowBottom + band, 3 * kw + 2 * sp,
              band);
      if (r == 2 && c == 2)
        Place(face.groupLabels[kCaptionClear - 5000], x, rowBottom + band, 5 * kw + 4 * sp, band);
      Place(face.gLabels[r - 1][c - 1], x, rowBottom, kw, band);
    }
  }
}

HWND KeyButtonFor(int code) {
  const auto [row, column] = PlaceOfKey(code);
  if (code < 0 || row < 1 || row > 4 || column < 1 || column > 10) return HWND();
  HWND button = face.keyButtons[row - 1][column - 1];
  return IsWindow(button) ? button : HWND();
}

namespace {

// What a key's button shows, drawn on `hdc` within `rc`: the raised or sunk face and its bevels
// when `withFace`, then the label (`text`, the button's own) in the key's font and colour.
void DrawKeyLook(HDC hdc, const RECT& rc, int code, bool pressed, bool withFace, char* text,
                 int16_t kh) {
  int16_t c = static_cast<int16_t>(pressed ? kh / 10 : kh / 7);
  int16_t s = static_cast<int16_t>(pressed ? kh / 7 : 0);

  if (withFace) {
    KeyBrushes brushes = BrushesOf(code);
    HBRUSH light = pressed ? brushes.dark : brushes.light;
    HBRUSH dark = pressed ? brushes.light : brushes.dark;
    SelectObject(hdc, HPEN(GetStockObject(NULL_PEN)));
    FillRect(hdc, &rc, brushes.face);
    const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    const POINT upperLeft[] = {Pt(l, b), Pt(l + c, b - c), Pt(l + c, t + c), Pt(r - c, t + c),
                               Pt(r, t), Pt(l, t),         Pt(l, b)};
    const POINT lowerRight[] = {Pt(l, b), Pt(l + c, b - c), Pt(r - c, b - c), Pt(r - c, t + c),
                                Pt(r, t), Pt(r, b),         Pt(l, b)};
    SelectObject(hdc, light);
    Polygon(hdc, upperLeft, 7);
    SelectObject(hdc, dark);
    Polygon(hdc, lowerRight, 7);
  }

  SelectObject(hdc, HBRUSH(GetStockObject(BLACK_BRUSH)));
  SelectObject(hdc, face.fontKey);
  TEXTMETRIC tm;
  GetTextMetrics(hdc, &tm);
  if (tm.tmHeight < 8)
    for (char* p = text; *p; ++p)
      *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, face.keyTextColor);
  RECT label = rc;
  label.left = static_cast<int16_t>(label.left + s);
  label.top = static_cast<int16_t>(label.top + s);

  switch (code) {
    case kKeyPower:  // y to the x: the x stands raised as an exponent
      DrawHalf(hdc, face.fontKey, "&Y", label, true, DT_VCENTER);
      DrawHalf(hdc, face.fontLabel, "x", label, false, DT_TOP);
      return;
    case kKeyPercentDiff:  // a delta before the percent sign
      DrawHalf(hdc, face.fontKeySymbol, "&D", label, true, DT_VCENTER);
      DrawHalf(hdc, face.fontKey, "%", label, false, DT_VCENTER);
      return;
    case kKeyRollDown:  // R and a down arrow
      DrawHalf(hdc, face.fontKey, "R", label, true, DT_VCENTER);
      DrawHalf(hdc, face.fontLabelSymbol, " &\xAF", label, false, DT_VCENTER);
      return;
    case kKeyEnter:
      DrawEnterLabel(hdc, rc, label, s);
      return;
    case kKeyPoint: {  // the decimal point is a dot, not a text
      SelectObject(hdc, HPEN(GetStockObject(BLACK_PEN)));
      int16_t radius = static_cast<int16_t>(std::min(rc.bottom, rc.right) / 7);
      int16_t cx = static_cast<int16_t>(rc.right / 2), cy = static_cast<int16_t>(rc.bottom / 2);
      Ellipse(hdc, cx - radius + s, cy - radius + s, cx + radius + s, cy + radius + s);
      return;
    }
    case kKeySigma:
      if (face.fontKeySymbol) SelectObject(hdc, face.fontKeySymbol);
      break;
    case kKeyF:
    case kKeyG:
      if (GetDeviceCaps(hdc, NUMCOLORS) > 2) SetTextColor(hdc, face.prefixKeyTextColor);
      break;
    default:
      if (IsDigitFaceKey(code)) SelectObject(hdc, face.fontDigit);
      break;
  }
  DrawText(hdc, text, -1, &label, kCentred);
}

// A key's button in one of its two looks, drawn once on the key's first press or release and
// copied on every one after: the bevels and the label's text cost far more than a copy. A kept
// look holds for the size, scale and text it was drawn with; ForgetKeyLooks drops them all
// when the face's brushes or fonts are made anew.
struct KeptLook {
  HBITMAP bitmap;
  int16_t width = 0, height = 0, keyHeight = 0;
  int scale = 0;
  bool colourScreen = false;
  char text[30] = "";
};
KeptLook keptLooks[4][10][2];  // [row - 1][column - 1][pressed]

KeptLook* KeptLookOf(int code, bool pressed) {
  const auto [row, column] = PlaceOfKey(code);
  if (row < 1 || row > 4 || column < 1 || column > 10) return nullptr;
  return &keptLooks[row - 1][column - 1][pressed ? 1 : 0];
}

bool Holds(const KeptLook& look, const RECT& rc, int16_t kh, int scale, bool colourScreen,
           const char* text) {
  return look.bitmap && look.width == rc.right && look.height == rc.bottom &&
         look.keyHeight == kh && look.scale == scale && look.colourScreen == colourScreen &&
         std::strcmp(look.text, text) == 0;
}

// Copies the kept look of `code` onto `hdc`, drawing it first when none holds and `mayDraw`.
// Answers whether the button was painted.
bool CopyKeptLook(HDC hdc, const RECT& rc, int code, bool pressed, const char* text, int16_t kh,
                  bool mayDraw) {
  KeptLook* look = KeptLookOf(code, pressed);
  if (!look || rc.left != 0 || rc.top != 0 || std::strlen(text) >= sizeof look->text) return false;
  const int scale = GetDeviceScale(hdc);
  const bool colourScreen = GetDeviceCaps(hdc, NUMCOLORS) > 2;
  HDC memory = CreateCompatibleDC(hdc);
  if (!memory) return false;
  bool ready = Holds(*look, rc, kh, scale, colourScreen, text);
  if (!ready && mayDraw) {
    if (look->bitmap) DeleteObject(look->bitmap);
    *look = KeptLook{};
    look->bitmap = CreateDeviceBitmap(hdc, rc.right, rc.bottom);
    if (look->bitmap) {
      SelectObject(memory, look->bitmap);
      char label[sizeof look->text];
      std::strcpy(label, text);
      DrawKeyLook(memory, rc, code, pressed, true, label, kh);
      look->width = rc.right;
      look->height = rc.bottom;
      look->keyHeight = kh;
      look->scale = scale;
      look->colourScreen = colourScreen;
      std::strcpy(look->text, text);
      ready = true;
    }
  } else if (ready) {
    SelectObject(memory, look->bitmap);
  }
  if (ready) BitBlt(hdc, 0, 0, rc.right, rc.bottom, memory, 0, 0, SRCCOPY);
  DeleteDC(memory);
  return ready;
}

}  // namespace

void ForgetKeyLooks() {
  for (auto& row : keptLooks)
    for (auto& key : row)
      for (KeptLook& look : key) {
        if (look.bitmap) DeleteObject(look.bitmap);
        look = KeptLook{};
      }
}

void DrawKeyButton(const DRAWITEMSTRUCT* item) {
  const RECT& rc = item->rcItem;
  if ((item->itemAction & ODA_FOCUS) && !(item->itemState & ODS_FOCUS)) return;
  if (item->CtlType != ODT_BUTTON || rc.right == 0 || rc.bottom == 0) return;
  HDC hdc = item->hDC;
  if (!face.resourcesReady) CreateFaceResources(hdc);

  RECT key11{};
  if (!GetClientRect(KeyButtonFor(kKeyN), &key11)) key11 = rc;
  const int16_t kh = key11.bottom;
  const int code = static_cast<int>(item->CtlID);

  // Which face to draw: pressed (sunk, label shifted), released (raised), or none (focus only).
  bool selected = item->itemState & ODS_SELECTED;
  bool pressed = selected && (item->itemState & ODS_FOCUS);
  bool selectAction = item->itemAction & ODA_SELECT;
  bool released = !pressed && ((!selected && selectAction) || (item->itemAction & ODA_DRAWENTIRE));

  // Only a real press or release previews: a repaint must not change the display.
  if (code == kKeySST && selectAction && pressed)
    PreviewSingleStep(true);
  else if (code == kKeySST && selectAction && !selected)
    PreviewSingleStep(false);

  char text[30] = "";
  GetWindowText(item->hwndItem, text, sizeof text);
  // A whole repaint copies a kept look but makes none: the keys never pressed keep no pixels.
  if ((pressed || released) && CopyKeptLook(hdc, rc, code, pressed, text, kh, selectAction)) return;
  DrawKeyLook(hdc, rc, code, pressed, pressed || released, text, kh);
}

LRESULT ORINBUTTONPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;  // the owner draws the whole face
  if (!face.systemButtonProc) return DefWindowProc(hwnd, message, wParam, lParam);
  return CallWindowProc(face.systemButtonProc, hwnd, message, wParam, lParam);
}
