// Fonts and text: font requests resolved through fontconfig ("Arial" is served by Liberation
// Sans, "Symbol" by a symbol-encoded face), the height convention (negative: character height;
// positive: cell height), text metrics and face names, and the text calls TextOut, DrawText and
// GetTextExtent. Bytes are converted to Unicode by the selected font's character set.
#include <fontconfig/fontconfig.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "platform/gdi_internal.h"
#include "platform/printing_internal.h"
#include "platform/text_internal.h"
#include "platform/window_internal.h"

namespace platform_internal {
namespace {

QString Generic(const LOGFONT& lf) {
  BYTE family = lf.lfPitchAndFamily & 0xF0;
  if (lf.lfCharSet == SYMBOL_CHARSET) return "Symbol";
  if (family == FF_ROMAN) return "serif";
  if (family == FF_MODERN || (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH) return "monospace";
  return "sans-serif";
}

int& MatchCount() {
  static int matches = 0;
  return matches;
}

// The face fontconfig serves for a face name, weight and slant: its family and its weight (on
// the 1 to 1000 scale of a font request).
struct ServedFace {
  QString family;
  int weight = FW_NORMAL;
};

ServedFace MatchFace(const QString& face, const LOGFONT& lf) {
  const int weight = lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL;
  ServedFace served{face, std::clamp(weight, 1, 1000)};
  static bool initialised = FcInit();
  if (!initialised) return served;
  ++MatchCount();
  FcPattern* pattern = FcPatternCreate();
  QByteArray name = face.toUtf8();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  if (lf.lfItalic) FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch && value) {
      served.family = QString::fromUtf8(reinterpret_cast<const char*>(value));
    }
    int matched = 0;
    if (FcPatternGetInteger(match, FC_WEIGHT, 0, &matched) == FcResultMatch) {
      served.weight = std::clamp(FcWeightToOpenType(matched), 1, 1000);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return served;
}

// The face fontconfig serves for a request. A face is matched once for each weight and slant:
// a fitting loop asks for the same face at one height after another, and each match is a search
// of every installed font.
ServedFace ResolveFace(const LOGFONT& lf) {
  QString face = QString::fromLatin1(lf.lfFaceName).trimmed();
  if (face.isEmpty()) face = Generic(lf);
  if (face.compare("System", Qt::CaseInsensitive) == 0) face = "Liberation Sans";
  const int weight = lf.lfWeight > 0 ? lf.lfWeight : FW_NORMAL;
  static std::map<std::tuple<QString, int, bool>, ServedFace> matched;
  const auto key = std::make_tuple(face, weight, lf.lfItalic != 0);
  if (auto it = matched.find(key); it != matched.end()) return it->second;
  if (matched.size() >= 256) matched.clear();
  return matched.emplace(key, MatchFace(face, lf)).first->second;
}

// Faces whose characters sit at the byte positions of the symbol encoding.
bool IsSymbolFace(const QString& family) {
  return family.contains("Symbol", Qt::CaseInsensitive);
}

int CellHeight(const QFont& f) {
  QFontMetrics m(f);
  return m.ascent() + m.descent();
}

// Realised fonts by request: a painter that makes the same font at every paint asks fontconfig
// and Qt once. Bounded by starting afresh when full.
struct FontCache {
  std::map<std::string, FontData> realised;
  int realisations = 0;
  int fittings = 0;
  int rawFittings = 0;  // fittings that measured on raw copies of the face
};
constexpr std::size_t kFontCacheSize = 512;

FontCache& Fonts() {
  static FontCache cache;
  return cache;
}

std::string RequestKey(const LOGFONT& lf) {
  std::string key(reinterpret_cast<const char*>(&lf), offsetof(LOGFONT, lfFaceName));
  key.append(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  return key;
}

FontData Realise(const LOGFONT& request);

}  // namespace

int FontRealisations() {
  return Fonts().realisations;
}

int FontFittings() {
  return Fonts().fittings;
}

int RawFontFittings() {
  return Fonts().rawFittings;
}

int FamilyMatches() {
  return MatchCount();
}

int FitPixelSize(int cellHeight, int guess, const std::function<int(int)>& cellAt) {
  // The pixel size within two of the guess whose cell is closest to the request, the smaller
  // cell on a tie (a request is never exceeded by more), the smaller size among equal cells.
  // Cells grow with the size, so the answer is the last size not above the request or the one
  // after it: found from the guess in about three measurements rather than five, each of which
  // makes the toolkit load the face at a new size.
  const int lo = std::max(1, guess - 2), hi = guess + 2;
  std::map<int, int> cells;
  auto cell = [&](int px) {
    auto it = cells.find(px);
    return it != cells.end() ? it->second : cells.emplace(px, cellAt(px)).first->second;
  };
  int below = 0, above = 0;  // the last size whose cell is not above the request, the next one
  int px = std::max(lo, guess);
  if (cell(px) <= cellHeight) {
    while (px < hi && cell(px + 1) <= cellHeight)
      ++px;
    below = px;
    if (px < hi) above = px + 1;
  } else {
    while (px > lo && cell(px - 1) > cellHeight)
      --px;
    above = px;
    if (px > lo) below = px - 1;
  }
  if (below)
    while (below > lo && cell(below - 1) == cell(below))
      --below;
  if (!below) return above;
  if (!above) return below;
  return 2 * (cellHeight - cell(below)) < 2 * (cell(above) - cellHeight) + 1 ? below : above;
}

const QFont& FontData::qfont() const {
  Metrics& m = *screenMetrics;
  if (m.cellHeight > 0) {
    const int h = m.cellHeight;
    m.cellHeight = 0;
    ++Fonts().fittings;
    QFont probe = m.qfont;
    probe.setPixelSize(100);
    // The sizes tried are measured on copies of the probe's face at each size: a toolkit font
    // per size would be looked up in the font database and set up through fontconfig, about a
    // hundred times the cost, only to be dropped again. The size chosen is the one that is
    // loaded, when the font is first drawn or measured.
    QRawFont raw = QRawFont::fromFont(probe);
    std::function<int(int)> cellAt = [&m](int px) {
      m.qfont.setPixelSize(px);
      return CellHeight(m.qfont);
    };
    if (raw.isValid()) {
      ++Fonts().rawFittings;
      cellAt = [&raw](int px) {
        raw.setPixelSize(px);
        return qRound(raw.ascent()) + qRound(raw.descent());
      };
    }
    double cell100 = std::max(1, cellAt(100));
    int guess = std::max(1, static_cast<int>(std::lround(h * 100.0 / cell100)));
    m.qfont.setPixelSize(FitPixelSize(h, guess, cellAt));
  }
  return m.qfont;
}

namespace {

// The characters a number is written with: no font joins or kerns them (kerning is off), so
// their text is as wide as their advances added up.
constexpr char kNumberCharacters[] = " 0123456789.,-+:/";

// The text's width from the characters' advances, -1 when a character is not one of them or its
// advance is not a whole pixel. A running program repaints a new number many times a second;
// shaping each one only to measure it is most of the cost of the paint.
FontData::Metrics& NumberAdvances(const FontData& font) {
  FontData::Metrics& m = *font.screenMetrics;
  if (!m.advancesMeasured) {
    m.advancesMeasured = true;
    if (!font.qfont().kerning()) {
      const QFontMetricsF metrics(font.qfont());
      for (const char* c = kNumberCharacters; *c; ++c) {
        const qreal advance = metrics.horizontalAdvance(QChar(*c));
        if (advance > 0 && advance < 1000 && advance == std::floor(advance))
          m.advances[static_cast<unsigned char>(*c)] = static_cast<int16_t>(advance);
      }
    }
  }
  return m;
}

int NumberWidth(const FontData& font, const QString& text) {
  const FontData::Metrics& m = NumberAdvances(font);
  int width = 0;
  for (QChar c : text) {
    const int advance = c.unicode() < m.advances.size() ? m.advances[c.unicode()] : 0;
    if (advance == 0) return -1;
    width += advance;
  }
  return width;
}

}  // namespace

int NumberWidth(const FontData& font, const char* text, int count) {
  const FontData::Metrics& m = NumberAdvances(font);
  int width = 0;
  for (int k = 0; k < count; ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    const int advance = c < m.advances.size() ? m.advances[c] : 0;
    if (advance == 0) return -1;
    width += advance;
  }
  return width;
}

bool NumberGlyphs(const FontData& font, const QString& text, QGlyphRun* run, const QRect* area) {
  if (text.isEmpty() || font.qfont().underline() || font.qfont().strikeOut()) return false;
  if (NumberWidth(font, text) < 0) return false;
  FontData::Metrics& m = *font.screenMetrics;
  if (!m.raw) {
    m.raw = std::make_shared<QRawFont>(QRawFont::fromFont(font.qfont()));
    for (const char* c = kNumberCharacters; *c; ++c) {
      const auto k = static_cast<unsigned char>(*c);
      const QList<quint32> glyph =
          m.raw->isValid() ? m.raw->glyphIndexesForString(QString(QChar(*c))) : QList<quint32>();
      m.glyphs[k] = glyph.size() == 1 ? glyph[0] : 0;
      if (m.glyphs[k]) m.inks[k] = m.raw->boundingRect(m.glyphs[k]);
    }
  }
  if (!m.raw->isValid()) return false;
  for (QChar c : text)
    if (m.glyphs[c.unicode()] == 0) return false;
  // Antialiasing reaches a pixel beyond a glyph's ink.
  const QRectF near = area ? QRectF(*area).adjusted(-1, -1, 1, 1) : QRectF();
  QList<quint32> glyphs;
  QList<QPointF> positions;
  glyphs.reserve(text.size());
  positions.reserve(text.size());
  int x = 0;
  for (QChar c : text) {
    const QPointF at(x, 0);
    x += m.advances[c.unicode()];
    if (area && !m.inks[c.unicode()].translated(at).intersects(near)) continue;
    glyphs.append(m.glyphs[c.unicode()]);
    positions.append(at);
  }
  run->setRawFont(*m.raw);
  run->setGlyphIndexes(glyphs);
  run->setPositions(positions);
  return true;
}

int ScreenTextWidth(const FontData& font, const QString& text) {
  if (const int width = NumberWidth(font, text); width >= 0) return width;
  auto& widths = font.screenMetrics->widths;
  if (auto it = widths.find(text); it != widths.end()) return it->second;
  if (widths.size() >= 256) widths.clear();
  const int width = QFontMetrics(font.qfont()).horizontalAdvance(text);
  widths.emplace(text, width);
  return width;
}

HFONT MakeFont(const LOGFONT& request, bool stock) {
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Font;
  o->stock = stock;
  LOGFONT lf = request;
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
  FontCache& cache = Fonts();
  const std::string key = RequestKey(lf);
  auto it = cache.realised.find(key);
  if (it == cache.realised.end()) {
    if (cache.realised.size() >= kFontCacheSize) cache.realised.clear();
    it = cache.realised.emplace(key, Realise(lf)).first;
  }
  o->font = it->second;
  o->font.request = request;
  o->font.request.lfFaceName[LF_FACESIZE - 1] = 0;
  return HFONT(GdiObjects().Add(std::move(o)));
}

namespace {

FontData Realise(const LOGFONT& request) {
  ++Fonts().realisations;
  FontData fd;
  fd.request = request;
  const ServedFace served = ResolveFace(fd.request);
  fd.family = served.family;
  fd.charSet = IsSymbolFace(fd.family)            ? SYMBOL_CHARSET
               : request.lfCharSet == OEM_CHARSET ? OEM_CHARSET
                                                  : ANSI_CHARSET;
  QFont f(fd.family);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferQuality));
  f.setKerning(false);
  // Whole-pixel advances, so that a fixed-pitch line is as wide as its characters times one.
  f.setHintingPreference(QFont::PreferFullHinting);
  // The weight of the face fontconfig chose, so that the toolkit's own matcher, which differs
  // between its versions (a light request falls between an extra-light and a book face), draws
  // that face. A face fontconfig emboldens for a bold request is told as bold.
  f.setWeight(QFont::Weight(served.weight));
  f.setItalic(request.lfItalic);
  f.setUnderline(request.lfUnderline);
  f.setStrikeOut(request.lfStrikeOut);
  int h = request.lfHeight;
  if (h < 0) {
    f.setPixelSize(std::max(1, -h));
  } else if (h > 0) {
    fd.screenMetrics->cellHeight = h;
  } else {
    f.setPixelSize(13);
  }
  fd.screenMetrics->qfont = f;
  return fd;
}

}  // namespace

FontData* FontOf(HFONT font) {
  GdiObject* o = Gdi(font.id);
  return o && o->kind == GdiKind::Font ? &o->font : nullptr;
}

HFONT WindowFont(WindowRecord* w) {
  if (w && FontOf(w->font)) return w->font;
  return HFONT(GetStockObject(SYSTEM_FONT));
}

const QFont& QtFontFor(HFONT font, HDC) {
  FontData* fd = FontOf(font);
  if (!fd) fd = FontOf(HFONT(GetStockObject(SYSTEM_FONT)));
  if (fd) return fd->qfont();
  static const QFont none;
  return none;
}

TEXTMETRIC MetricsOf(HFONT font, HDC hdc) {
  TEXTMETRIC tm;
  FontData* fd = FontOf(font);
  if (!fd) fd = FontOf(HFONT(GetStockObject(SYSTEM_FONT)));
  if (!fd) return tm;
  DeviceContext* dc = Dc(hdc);
  QPaintDevice* printer = dc ? PrinterOf(dc) : nullptr;
  if (!printer && fd->screenMetrics->measured) return fd->screenMetrics->tm;
  QFontMetrics m = printer ? QFontMetrics(fd->qfont(), printer) : QFontMetrics(fd->qfont());
  tm.tmAscent = static_cast<int16_t>(m.ascent());
  tm.tmDescent = static_cast<int16_t>(m.descent());
  tm.tmHeight = static_cast<int16_t>(m.ascent() + m.descent());
  tm.tmInternalLeading = static_cast<int16_t>(std::max(0, tm.tmHeight - fd->qfont().pixelSize()));
  tm.tmExternalLeading = static_cast<int16_t>(std::max(0, m.leading()));
  tm.tmAveCharWidth = static_cast<int16_t>(m.horizontalAdvance(QChar('x')));
  tm.tmMaxCharWidth = static_cast<int16_t>(m.maxWidth());
  tm.tmWeight = static_cast<int16_t>(fd->request.lfWeight > 0 ? fd->request.lfWeight : FW_NORMAL);
  tm.tmItalic = fd->request.lfItalic;
  tm.tmUnderlined = fd->request.lfUnderline;
  tm.tmStruckOut = fd->request.lfStrikeOut;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = '?';
  tm.tmBreakChar = ' ';
  bool fixed = QFontInfo(fd->qfont()).fixedPitch();
  BYTE family = fd->request.lfPitchAndFamily & 0xF0;
  if (!family) family = fixed ? FF_MODERN : FF_SWISS;
  tm.tmPitchAndFamily = static_cast<BYTE>(family | (fixed ? 0 : TMPF_FIXED_PITCH));
  tm.tmCharSet = fd->charSet;
  tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
  if (!printer) {
    fd->screenMetrics->tm = tm;
    fd->screenMetrics->measured = true;
  }
  return tm;
}

namespace {

// The selected font of a context, by reference: measuring and drawing the display's text at
// every repaint of a running program, a copy of the toolkit's font per call cost more than the
// measuring.
struct TextContext {
  DeviceContext* dc = nullptr;
  FontData* font = nullptr;
  BYTE charSet = ANSI_CHARSET;
  const QFont& qfont() const { return QtFontFor(dc->state.font, HDC()); }
};

TextContext TextOf(HDC hdc) {
  TextContext t;
  t.dc = Dc(hdc);
  if (!t.dc) return t;
  t.font = FontOf(t.dc->state.font);
  if (!t.font) t.font = FontOf(HFONT(GetStockObject(SYSTEM_FONT)));
  if (t.font) t.charSet = t.font->charSet;
  return t;
}

QFontMetrics MetricsFor(const TextContext& t) {
  QPaintDevice* printer = t.dc ? PrinterOf(t.dc) : nullptr;
  return printer ? QFontMetrics(t.qfont(), printer) : QFontMetrics(t.qfont());
}

// Device units to logical units along x and y, for the answers of the measuring calls.
int ToLogicalX(const DcState& s, int v) {
  if (s.mapMode == MM_TEXT || s.viewportExt.x() == 0) return v;
  return std::abs(v * s.windowExt.x() / s.viewportExt.x());
}
int ToLogicalY(const DcState& s, int v) {
  if (s.mapMode == MM_TEXT || s.viewportExt.y() == 0) return v;
  return std::abs(v * s.windowExt.y() / s.viewportExt.y());
}

struct TextLine {
  QString text;
  int underline = -1;  // index of the character after "&"
};

TextLine StripPrefix(const QString& s, bool prefix) {
  TextLine line;
  if (!prefix || !s.contains(QChar('&'))) {
    line.text = s;
    return line;
  }
  for (int k = 0; k < s.size(); ++k) {
    if (s[k] == '&' && k + 1 < s.size()) {
      ++k;
      if (s[k] != '&' && line.underline < 0) line.underline = static_cast<int>(line.text.size());
      line.text.append(s[k]);
    } else if (s[k] != '&') {
      line.text.append(s[k]);
    }
  }
  return line;
}

QString ExpandTabs(const QString& s) {
  QString out;
  for (QChar c : s) {
    if (c == '\t') {
      do
        out.append(' ');
      while (out.size() % 8 != 0);
    } else {
      out.append(c);
    }
  }
  return out;
}

// `metrics` makes the metrics that word wrapping measures with: a single line needs none.
std::vector<TextLine> LayoutLines(const QString& text, UINT format,
                                  const std::function<QFontMetrics()>& metrics, int width) {
  bool prefix = !(format & DT_NOPREFIX);
  std::vector<TextLine> lines;
  if (format & DT_SINGLELINE) {
    QString s = text;
    s.remove('\r');
    s.remove('\n');
    if (format & DT_EXPANDTABS) s = ExpandTabs(s);
    lines.push_back(StripPrefix(s, prefix));
    return lines;
  }
  QString normalised = text;
  normalised.replace("\r\n", "\n");
  normalised.replace('\r', '\n');
  const QStringList paragraphs = normalised.split('\n');
  const QFontMetrics m = metrics();
  for (const QString& raw : paragraphs) {
    QString paragraph = (format & DT_EXPANDTABS) ? ExpandTabs(raw) : raw;
    if (!(format & DT_WORDBREAK)) {
      lines.push_back(StripPrefix(paragraph, prefix));
      continue;
    }
    // Greedy word wrap at blanks; a word wider than the rectangle keeps a line of its own.
    QString current;
    int k = 0;
    bool any = false;
    while (k <= paragraph.size()) {
      int end = paragraph.indexOf(' ', k);
      if (end < 0) end = static_cast<int>(paragraph.size());
      QString word = paragraph.mid(k, end - k);
      QString candidate = current.isEmpty() ? word : current + ' ' + word;
      if (!current.isEmpty() && m.horizontalAdvance(StripPrefix(candidate, prefix).text) > width) {
        lines.push_back(StripPrefix(current, prefix));
        current = word;
      } else {
        current = candidate;
      }
      any = true;
      k = end + 1;
    }
    if (any) lines.push_back(StripPrefix(current, prefix));
  }
  return lines;
}

}  // namespace

}  // namespace platform_internal

using namespace platform_internal;

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return HFONT();
  return MakeFont(*font, false);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* face) {
  LOGFONT lf;
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfWidth = static_cast<int16_t>(width);
  lf.lfEscapement = static_cast<int16_t>(escapement);
  lf.lfOrientation = static_cast<int16_t>(orientation);
  lf.lfWeight = static_cast<int16_t>(weight);
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  if (face) snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
  return CreateFontIndirect(&lf);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || !metrics) return FALSE;
  *metrics = MetricsOf(dc->state.font, hdc);
  return TRUE;
}

int GetTextFace(HDC hdc, int size, char* out) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || !out || size <= 0) return 0;
  FontData* fd = FontOf(dc->state.font);
  std::string name = fd ? fd->family.toLatin1().toStdString() : std::string();
  int n = std::min<int>(size - 1, static_cast<int>(name.size()));
  memcpy(out, name.data(), n);
  out[n] = 0;
  return n;
}

DWORD GetTextExtent(HDC hdc, const char* text, int count) {
  SIZE s;
  if (!GetTextExtentPoint(hdc, text, count, &s)) return 0;
  return MAKELONG(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy));
}

BOOL GetTextExtentPoint(HDC hdc, const char* text, int count, SIZE* size) {
  TextContext t = TextOf(hdc);
  if (!t.dc || !size) return FALSE;
  // A number on the screen is measured from its bytes: its characters are the same in Unicode.
  if (text && t.font && t.charSet == ANSI_CHARSET && !PrinterOf(t.dc)) {
    const int width = NumberWidth(*t.font, text, TextLength(text, count));
    if (width >= 0) {
      size->cx = static_cast<int16_t>(ToLogicalX(t.dc->state, width));
      size->cy =
          static_cast<int16_t>(ToLogicalY(t.dc->state, MetricsOf(t.dc->state.font, hdc).tmHeight));
      return TRUE;
    }
  }
  QString s = ToUnicode(text, count, t.charSet);
  int width, height;
  if (PrinterOf(t.dc) || !t.font) {
    QFontMetrics m = MetricsFor(t);
    width = m.horizontalAdvance(s);
    height = m.ascent() + m.descent();
  } else {
    // On the screen from the widths and metrics kept with the font: a running program measures
    // the display's text at every repaint.
    width = ScreenTextWidth(*t.font, s);
    height = MetricsOf(t.dc->state.font, hdc).tmHeight;
  }
  size->cx = static_cast<int16_t>(ToLogicalX(t.dc->state, width));
  size->cy = static_cast<int16_t>(ToLogicalY(t.dc->state, height));
  return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count) {
  TextContext t = TextOf(hdc);
  if (!t.dc || !text) return FALSE;
  return DrawTextAt(hdc, x, y, ToUnicode(text, count, t.charSet)) ? TRUE : FALSE;
}

int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format) {
  TextContext t = TextOf(hdc);
  if (!t.dc || !text || !rect) return 0;
  QString s = ToUnicode(text, count, t.charSet);
  // On the screen the line height comes from the metrics kept with the font.
  const bool screen = t.font && !PrinterOf(t.dc);
  int lineHeight;
  if (screen) {
    const TEXTMETRIC tm = MetricsOf(t.dc->state.font, hdc);
    lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  } else {
    QFontMetrics m = MetricsFor(t);
    lineHeight =
        m.ascent() + m.descent() + ((format & DT_EXTERNALLEADING) ? std::max(0, m.leading()) : 0);
  }
  // The rectangle's width in device units, for word wrapping.
  POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
  LPtoDP(hdc, corners, 2);
  int deviceWidth = std::abs(corners[1].x - corners[0].x);
  std::vector<TextLine> lines = LayoutLines(
      s, format, [&t] { return MetricsFor(t); }, deviceWidth);
  int total = lineHeight * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    QFontMetrics m = MetricsFor(t);
    int widest = 0;
    for (const TextLine& l : lines)
      widest = std::max(widest, m.horizontalAdvance(l.text));
    rect->right = static_cast<int16_t>(rect->left + ToLogicalX(t.dc->state, widest));
    rect->bottom = static_cast<int16_t>(rect->top + ToLogicalY(t.dc->state, total));
    return ToLogicalY(t.dc->state, total);
  }
  std::vector<QString> texts;
  std::vector<int> underlines;
  for (const TextLine& l : lines) {
    texts.push_back(l.text);
    underlines.push_back(l.underline);
  }
  QRect logical(QPoint(rect->left, rect->top), QPoint(rect->right, rect->bottom));
  DrawTextLines(hdc, logical, !(format & DT_NOCLIP), format, texts, underlines, lineHeight);
  return ToLogicalY(t.dc->state, total);
}
