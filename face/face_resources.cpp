// The calculator face's shared drawing objects: the ten brushes (chosen by the screen's colours),
// the two label colours and the six fonts, whose sizes follow the keys and labels as they are
// laid out. The set is made lazily by the first painter and released when the program is
// deactivated or ends, so that an inactive calculator holds no drawing objects.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/context.h"
#include "engine/key_table.h"
#include "face/face.h"
#include "strings/string_table.h"

FaceResources face;

namespace {

// The ten brushes with their colours for a colour screen (dark bands by screen fineness) and for
// a two-colour one.
struct BrushColours {
  HBRUSH FaceResources::*brush;
  COLORREF colour;
  COLORREF coarseColour;  // a colour screen that is not fine (dark bands only)
  COLORREF twoColour;
};
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kMidGrey = RGB(128, 128, 128);
const BrushColours kBrushColours[] = {
    {&FaceResources::brFaceBackground, RGB(127, 127, 127), RGB(127, 127, 127), kBlack},
    {&FaceResources::brKeyFace, RGB(192, 192, 192), RGB(192, 192, 192), kWhite},
    {&FaceResources::brKeyLight, kWhite, kWhite, kMidGrey},
    {&FaceResources::brKeyDark, RGB(64, 64, 64), kBlack, kBlack},
    {&FaceResources::brFKeyFace, RGB(128, 128, 0), RGB(128, 128, 0), kWhite},
    {&FaceResources::brFKeyLight, RGB(255, 255, 0), RGB(255, 255, 0), kMidGrey},
    {&FaceResources::brFKeyDark, RGB(64, 64, 0), kBlack, kBlack},
    {&FaceResources::brGKeyFace, RGB(0, 0, 128), RGB(0, 0, 128), kWhite},
    {&FaceResources::brGKeyLight, RGB(0, 0, 255), RGB(0, 0, 255), kMidGrey},
    {&FaceResources::brGKeyDark, RGB(0, 0, 64), kBlack, kBlack},
};

// The high-contrast face of a colour screen: a black body, light keys and display, and the f and
// g keys in the colours of their labels. Every text stands out from what is behind it by 4.5:1
// or more (the common guideline for text); the original colours do not all reach that.
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kLightBlue = RGB(128, 192, 255);
struct HighContrastBrush {
  HBRUSH FaceResources::*brush;
  COLORREF colour;
};
const HighContrastBrush kHighContrastBrushes[] = {
    {&FaceResources::brFaceBackground, kBlack},
    {&FaceResources::brKeyFace, RGB(224, 224, 224)},
    {&FaceResources::brKeyLight, kWhite},
    {&FaceResources::brKeyDark, RGB(96, 96, 96)},
    {&FaceResources::brFKeyFace, kYellow},
    {&FaceResources::brFKeyLight, RGB(255, 255, 176)},
    {&FaceResources::brFKeyDark, RGB(128, 128, 0)},
    {&FaceResources::brGKeyFace, kLightBlue},
    {&FaceResources::brGKeyLight, RGB(208, 232, 255)},
    {&FaceResources::brGKeyDark, RGB(0, 64, 160)},
};

// The text colours of a colour screen, original and high-contrast (a two-colour screen draws
// every text white or black).
struct TextColours {
  COLORREF FaceResources::*field;
  COLORREF colour;
  COLORREF highContrast;
};
const TextColours kTextColours[] = {
    {&FaceResources::fLabelColor, kYellow, kYellow},
    {&FaceResources::gLabelColor, RGB(30, 0, 255), kLightBlue},
    {&FaceResources::keyTextColor, kBlack, kBlack},
    {&FaceResources::prefixKeyTextColor, kWhite, kBlack},
};

// Every text of the face and the brush behind it.
struct TextOnBrush {
  const char* what;
  COLORREF FaceResources::*text;
  HBRUSH FaceResources::*background;
};
const TextOnBrush kTextsOnBrushes[] = {
    {"f labels, group captions", &FaceResources::fLabelColor, &FaceResources::brFaceBackground},
    {"g labels", &FaceResources::gLabelColor, &FaceResources::brFaceBackground},
    {"key texts", &FaceResources::keyTextColor, &FaceResources::brKeyFace},
    {"display text, annunciators", &FaceResources::keyTextColor, &FaceResources::brKeyFace},
    {"f key", &FaceResources::prefixKeyTextColor, &FaceResources::brFKeyFace},
    {"g key", &FaceResources::prefixKeyTextColor, &FaceResources::brGKeyFace},
};

// A brush's colour on a fine colour screen, in the face chosen.
COLORREF FineColour(const BrushColours& b, bool highContrast) {
  if (highContrast)
    for (const HighContrastBrush& h : kHighContrastBrushes)
      if (h.brush == b.brush) return h.colour;
  return b.colour;
}

HFONT FaceResources::*const kFonts[] = {
    &FaceResources::fontLabel, &FaceResources::fontAnnunciator, &FaceResources::fontKey,
    &FaceResources::fontDigit, &FaceResources::fontKeySymbol,   &FaceResources::fontLabelSymbol,
};

// Face names are at most 31 characters and the terminator.
void CopyFaceName(char* out, const char* name) {
  std::snprintf(out, LF_FACESIZE, "%s", name);
}

HFONT MakeFaceFont(int height, int weight, BYTE charSet, BYTE pitchAndFamily, const char* name) {
  LOGFONT lf;
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfWeight = static_cast<int16_t>(weight);
  lf.lfCharSet = charSet;
  lf.lfQuality = PROOF_QUALITY;
  lf.lfPitchAndFamily = pitchAndFamily;
  CopyFaceName(lf.lfFaceName, name);
  return CreateFontIndirect(&lf);
}

int TextWidth(HDC hdc, const char* text) {
  return LOWORD(GetTextExtent(hdc, text, -1));
}

int WindowTextWidth(HDC hdc, HWND hwnd) {
  char text[128] = "";
  GetWindowText(hwnd, text, sizeof text);
  return TextWidth(hdc, text);
}

// Makes the largest font of `face.faceNameInUse`, from character height -startHeight down, in which
// the texts of all `measured` windows fit `width`; a font of absolute height 3 or less is taken as
// it is. Null when a font cannot be made.
HFONT FitFont(HDC hdc, int startHeight, int width, const HWND (&measured)[3]) {
  int16_t height = static_cast<int16_t>(startHeight);
  for (;;) {
    HFONT font = MakeFaceFont(height, 0, ANSI_CHARSET, 0, face.faceNameInUse);
    if (!font) return font;
    SelectObject(hdc, font);
    if (std::abs(height) <= 3) return font;
    bool fits = true;
    for (HWND hwnd : measured)
      if (WindowTextWidth(hdc, hwnd) > width) fits = false;
    if (fits) return font;
    SelectObject(hdc, HFONT(GetStockObject(SYSTEM_FONT)));
    DeleteObject(font);
    height = static_cast<int16_t>(height < 0 ? height + 1 : height - 1);
  }
}

bool IsSymbolFont(HDC hdc) {
  char supplied[LF_FACESIZE] = "";
  GetTextFace(hdc, sizeof supplied, supplied);
  TEXTMETRIC tm;
  GetTextMetrics(hdc, &tm);
  char wanted[LF_FACESIZE];
  CopyFaceName(wanted, face.symbolFaceName);
  for (char* p = supplied; *p; ++p)
    *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  for (char* p = wanted; *p; ++p)
    *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return std::strstr(supplied, wanted) != nullptr && tm.tmCharSet == SYMBOL_CHARSET;
}

// The symbol face at `height` (a cell height) and `weight`; when the face served is not a symbol
// font, a font like `like` without a face name instead. Answers whether the symbol face was got.
bool MakeSymbolFont(HDC hdc, int height, int weight, HFONT like, HFONT* out) {
  HFONT font = MakeFaceFont(height, weight, ANSI_CHARSET, 0, face.symbolFaceName);
  if (font) {
    SelectObject(hdc, font);
    if (IsSymbolFont(hdc)) {
      *out = font;
      return true;
    }
  }
  SelectObject(hdc, like);
  if (font) DeleteObject(font);
  TEXTMETRIC tm;
  GetTextMetrics(hdc, &tm);
  // The pitch and family come from the font's request: the metrics' pitch bit means the opposite
  // of the request's.
  LOGFONT request;
  GetObject(like, sizeof request, &request);
  *out = MakeFaceFont(tm.tmHeight, tm.tmWeight, tm.tmCharSet, request.lfPitchAndFamily, "");
  return false;
}

HWND FLabel(int id) {
  return face.fLabels[(id - kTextFLabelBase - kKeyN) / 10][(id - kTextFLabelBase - kKeyN) % 10];
}
HWND GLabel(int id) {
  return face.gLabels[(id - kTextGLabelBase - kKeyN) / 10][(id - kTextGLabelBase - kKeyN) % 10];
}

}  // namespace

void CreateFaceResources(HDC hdc) {
  CreateFacePalette(hdc);
  CreateFaceFonts(hdc);
  face.resourcesReady = true;
}

void ReleaseFaceResources() {
  HDC hdc = GetDC(startup.MainWindow);
  DeleteFacePalette(hdc);
  DeleteFaceFonts(hdc);
  if (hdc) ReleaseDC(startup.MainWindow, hdc);
  face.resourcesReady = false;
}

void CreateFacePalette(HDC hdc) {
  DeleteFacePalette(hdc);
  int colours = GetDeviceCaps(hdc, NUMCOLORS);
  bool colourScreen = colours > 2;
  bool fineScreen = GetDeviceCaps(hdc, HORZRES) > 640 || colours >= 256;
  // A two-colour screen is as contrasted as can be already.
  const bool highContrast = options.HighContrast && colourScreen;
  for (const BrushColours& b : kBrushColours) {
    COLORREF c = !colourScreen ? b.twoColour : fineScreen ? b.colour : b.coarseColour;
    if (highContrast) c = FineColour(b, true);
    face.*b.brush = CreateSolidBrush(c);
  }
  if (!colourScreen) {
    face.fLabelColor = kWhite;
    face.gLabelColor = kWhite;
    return;
  }
  for (const TextColours& t : kTextColours)
    face.*t.field = highContrast ? t.highContrast : t.colour;
}

std::vector<FaceTextPair> FaceTextPairs(bool highContrast) {
  std::vector<FaceTextPair> pairs;
  for (const TextOnBrush& p : kTextsOnBrushes) {
    FaceTextPair pair{p.what, 0, 0};
    for (const TextColours& t : kTextColours)
      if (t.field == p.text) pair.text = highContrast ? t.highContrast : t.colour;
    for (const BrushColours& b : kBrushColours)
      if (b.brush == p.background) pair.background = FineColour(b, highContrast);
    pairs.push_back(pair);
  }
  return pairs;
}

void DeleteFacePalette(HDC hdc) {
  ForgetKeyLooks();
  SelectObject(hdc, HBRUSH(GetStockObject(NULL_BRUSH)));
  for (const BrushColours& b : kBrushColours) {
    if (face.*b.brush) DeleteObject(face.*b.brush);
    face.*b.brush = HBRUSH();
  }
}

void CreateFaceFonts(HDC hdc) {
  bool ownDc = !hdc;
  if (ownDc) hdc = GetDC(startup.MainWindow);
  DeleteFaceFonts(hdc);

  CopyFaceName(face.faceNameInUse, face.requestedFaceName);

  RECT label;
  GetClientRect(FLabel(4211), &label);
  face.fontLabel =
      FitFont(hdc, -label.bottom, label.right, {FLabel(4211), FLabel(4236), FLabel(4221)});
  TEXTMETRIC tm;
  // A label font that could not be made leaves the requested name standing.
  if (face.fontLabel) {
    SelectObject(hdc, face.fontLabel);
    GetTextFace(hdc, sizeof face.faceNameInUse, face.faceNameInUse);
    GetTextMetrics(hdc, &tm);
    face.fontAnnunciator =
        MakeFaceFont((tm.tmHeight * 9) / 10, 0, ANSI_CHARSET, 0, face.faceNameInUse);
  }

  RECT key;
  GetClientRect(KeyButtonFor(kKeyN), &key);
  int16_t kh = key.bottom;
  int available = key.right - 2 * (kh / 7);
  face.fontKey = FitFont(hdc, KeyFontStartHeight(kh), available,
                         {KeyButtonFor(kKeySigma), KeyButtonFor(kKeyPMT), KeyButtonFor(kKeySST)});
  face.fontDigit = MakeFaceFont((kh * 90) / 100, 0, ANSI_CHARSET, 0, face.faceNameInUse);

  // The sum key shows a sigma in the symbol font, else a spelled-out text.
  HWND sumKey = KeyButtonFor(kKeySigma);
  SelectObject(hdc, face.fontDigit);
  GetTextMetrics(hdc, &tm);
  if (MakeSymbolFont(hdc, (tm.tmHeight * 9) / 10, tm.tmWeight, face.fontKey, &face.fontKeySymbol)) {
    face.symbolFontAvailable = true;
    char text[32] = "";
    GetWindowText(sumKey, text, sizeof text);
    if (std::strcmp(text, StringText(kKeySigma)) != 0) SetWindowText(sumKey, StringText(kKeySigma));
  } else {
    face.symbolFontAvailable = false;
    SetWindowText(sumKey, StringText(kTextSumPlusPlain));
  }
  if (face.fontKeySymbol) {
    // What is saved as the symbol face is the face actually obtained.
    SelectObject(hdc, face.fontKeySymbol);
    GetTextFace(hdc, sizeof face.symbolFaceName, face.symbolFaceName);
  }

  SelectObject(hdc, face.fontLabel);
  GetTextMetrics(hdc, &tm);
  bool labelSymbols =
      MakeSymbolFont(hdc, tm.tmHeight, tm.tmWeight, face.fontLabel, &face.fontLabelSymbol);
  if (labelSymbols) face.symbolFontAvailable = true;
  SetWindowText(FLabel(kTextFLabelBase + kKeySST),
                StringText(labelSymbols ? kTextFLabelBase + kKeySST : kTextStatLabelPlain));
  SetWindowText(GLabel(kTextGLabelBase + kKeySigma),
                StringText(labelSymbols ? kTextGLabelBase + kKeySigma : kTextSumMinusPlain));
  SetWindowText(GLabel(kTextGLabelBase + kKeyPower),
                StringText(labelSymbols ? kTextGLabelBase + kKeyPower : kTextSquareRootPlain));

  SelectObject(hdc, HFONT(GetStockObject(SYSTEM_FONT)));
  if (ownDc && hdc) ReleaseDC(startup.MainWindow, hdc);
}

void DeleteFaceFonts(HDC hdc) {
  ForgetKeyLooks();
  SelectObject(hdc, HFONT(GetStockObject(SYSTEM_FIXED_FONT)));
  for (HFONT FaceResources::*font : kFonts) {
    if (face.*font) DeleteObject(face.*font);
    face.*font = HFONT();
  }
}

int KeyFontStartHeight(int keyHeight) {
  if (keyHeight > 15) return -(keyHeight / 2);
  if (keyHeight >= 11) return -((7 * keyHeight) / 8);
  return -keyHeight;
}
