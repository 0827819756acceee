// Character sets at the Qt boundary: the program's text is bytes in Windows-1252 (ANSI fonts,
// window texts, the clipboard's CF_TEXT), code page 437 (OEM fonts, CF_OEMTEXT) or the symbol
// encoding (symbol fonts, where "S" is a capital sigma); Qt wants Unicode.
#include <QHash>

#include "platform/text_internal.h"

namespace platform_internal {
namespace {

// Windows-1252 0x80..0x9F; the rest of the upper half is Latin-1. Unassigned bytes keep their
// C1 code points so that they survive a round trip.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char16_t kCodePage437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

char16_t CharOf(unsigned char byte, BYTE charSet) {
  // The symbol face is symbol-encoded: it serves its glyphs at the byte positions ("S" is the
  // sigma), and has none at the Unicode points of the characters they show.
  if (charSet == SYMBOL_CHARSET) return byte;
  if (byte < 0x80) return byte;
  if (charSet == OEM_CHARSET) return kCodePage437High[byte - 0x80];
  if (byte < 0xA0) return kWindows1252High[byte - 0x80];
  return byte;
}

const QHash<char16_t, char>& ReverseTable(BYTE charSet) {
  static QHash<char16_t, char> ansi, oem, symbol;
  QHash<char16_t, char>& table =
      charSet == SYMBOL_CHARSET ? symbol : (charSet == OEM_CHARSET ? oem : ansi);
  if (table.isEmpty()) {
    for (int b = 255; b >= 1; --b) {
      char16_t c = CharOf(static_cast<unsigned char>(b), charSet);
      if (c != 0xFFFD) table.insert(c, static_cast<char>(b));
    }
  }
  return table;
}

}  // namespace

QString ToUnicode(const char* bytes, int count, BYTE charSet) {
  QString out;
  if (!bytes) return out;
  const int n = TextLength(bytes, count);
  out.resize(n);
  // Written in place: every repaint of the display converts its text.
  char16_t* chars = reinterpret_cast<char16_t*>(out.data());
  for (int k = 0; k < n; ++k)
    chars[k] = CharOf(static_cast<unsigned char>(bytes[k]), charSet);
  return out;
}

std::string FromUnicode(const QString& text, BYTE charSet) {
  const QHash<char16_t, char>& table = ReverseTable(charSet);
  std::string out;
  out.reserve(text.size());
  for (QChar c : text) {
    char16_t u = c.unicode();
    if (u == 0) break;
    auto it = table.find(u);
    out.push_back(it != table.end() ? it.value() : '?');
  }
  return out;
}

}  // namespace platform_internal
