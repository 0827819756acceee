// The schedule as text for the clipboard, the "Csv" format and the printer, and the page layout
// of the printout.
#include "reports/core/schedule_text.h"

#include <algorithm>
#include <cstdio>

#include "strings/string_table.h"

namespace {

// The next id, 25008, is used for the heading of the annual column.
constexpr int kTextMonthly = 25007;
constexpr int kTextFirstRowCaption = 25009;  // 25009-25012, then the totals 25013, 25014
constexpr int kTextPageFooter = 7017;

// A header line has 26 + 15 + 15 characters and two separators, 58 in all. A row line has 6 + 15 +
// 12 + 12 + 15 and four separators, 64. Longer texts are not cut; they push the rest of their line
// to the right.
constexpr int kCaptionWidth = 26;
constexpr int kHeaderValueWidth = 15;
constexpr int kBalanceWidth = 15;
constexpr int kAmountWidth = 12;

std::string Cut(const std::string& text) {
  return text.substr(0, kExportTextLongest);
}

// snprintf onto the end of a string, of whatever length the piece needs. Row lines fit the
// small buffer and are formatted once; only a longer piece is measured first.
template <typename... Args>
void AppendFormatted(std::string& out, const char* format, Args... args) {
  // The arguments may be formatted twice, so they are plain values or pointers that stay valid for
  // the whole call. They must match `format`, which the compiler cannot check for a run-time
  // string.
  char piece[256];
  const int length = std::snprintf(piece, sizeof piece, format, args...);
  // A formatting error (negative) and an empty result both leave `out` as it was.
  if (length <= 0) return;
  // snprintf returns the length without the terminating null, so 255 characters still fit and 256
  // take the second pass.
  if (static_cast<std::size_t>(length) < sizeof piece) {
    out.append(piece, length);
    return;
  }
  const std::size_t used = out.size();
  // The extra character makes room for the null that snprintf writes; the last resize removes it
  // again so that it does not end up inside the text.
  out.resize(used + length + 1);
  std::snprintf(out.data() + used, length + 1, format, args...);
  out.resize(used + length);
}

void AppendHeaderRows(std::string& out, ScheduleTextKind kind, char sep,
                      const ExportHeaderRows& header) {
  for (const auto& row : header.text) {
    // Csv lines end in "\n" alone and ignore `sep`; the other kinds end in "\r\n" and pad each
    // field to its width, with the caption on the left and values on the right.
    if (kind == ScheduleTextKind::Csv)
      AppendFormatted(out, "\"%s\",\"%s\",\"%s\"\n", row[0].c_str(), row[1].c_str(),
                      row[2].c_str());
    else
      AppendFormatted(out, "%-*s%c%*s%c%*s\r\n", kCaptionWidth, row[0].c_str(), sep,
                      kHeaderValueWidth, row[1].c_str(), sep, kHeaderValueWidth, row[2].c_str());
  }
}

void AppendHeadings(std::string& out, ScheduleTextKind kind, char sep) {
  // Ten results of StringText are held at once, so each must stay valid while the others are
  // fetched.
  const char* first[] = {StringText(kTextBlank), StringText(kTextBeginning),
                         StringText(kTextPrincipal), StringText(kTextInterest),
                         StringText(kTextEnding)};
  const char* second[] = {StringText(kTextPeriod), StringText(kTextBalance),
                          StringText(kTextPayment), StringText(kTextPayment),
                          StringText(kTextBalance)};
  if (kind == ScheduleTextKind::Csv) {
    // Csv has blank lines before and after the two headings; the other kinds have them only
    // before.
    AppendFormatted(out, "\n\n\"%s\",\"%s\",\"%s\",\"%s\",\"%s\"\n", first[0], first[1], first[2],
                    first[3], first[4]);
    AppendFormatted(out, "\"%s\",\"%s\",\"%s\",\"%s\",\"%s\"\n\n", second[0], second[1], second[2],
                    second[3], second[4]);
    return;
  }
  // Both heading lines use the widths of AppendRows, which keeps them over the numbers.
  const char* layout = "%*s%c%*s%c%*s%c%*s%c%*s\r\n";
  out += "\r\n\r\n";
  AppendFormatted(out, layout, kPeriodColumnWidth, first[0], sep, kBalanceWidth, first[1], sep,
                  kAmountWidth, first[2], sep, kAmountWidth, first[3], sep, kBalanceWidth,
                  first[4]);
  AppendFormatted(out, layout, kPeriodColumnWidth, second[0], sep, kBalanceWidth, second[1], sep,
                  kAmountWidth, second[2], sep, kAmountWidth, second[3], sep, kBalanceWidth,
                  second[4]);
}

void AppendRows(std::string& out, ScheduleTextKind kind, char sep,
                const std::vector<ScheduleRow>& rows) {
  char period[16];
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const ScheduleRow& row = rows[k];
    // The beginning balance is always written here, unlike in the list, where a narrow layout
    // drops it.
    const Real beginning = rows[k - 1].balance;
    if (kind == ScheduleTextKind::Csv) {
      // Csv amounts bypass the display format: "%LG" gives six significant digits and no thousands
      // separators, so 1234567.89 becomes "1.23457E+06". The conversion requires Real to be long
      // double.
      AppendFormatted(out, "\"%i\",\"%LG\",\"%LG\",\"%LG\",\"%LG\",\n", static_cast<int>(k),
                      beginning, row.principal, row.interest, row.balance);
      continue;
    }
    std::snprintf(period, sizeof period, "%*i", kPeriodColumnWidth, static_cast<int>(k));
    // The temporary strings live until the end of this full expression, so their c_str() pointers
    // are valid during the call.
    AppendFormatted(out, "%s%c%s%c%s%c%s%c%s\r\n", period, sep,
                    FormatScheduleNumber(beginning, kBalanceWidth).c_str(), sep,
                    FormatScheduleNumber(row.principal, kAmountWidth).c_str(), sep,
                    FormatScheduleNumber(row.interest, kAmountWidth).c_str(), sep,
                    FormatScheduleNumber(row.balance, kBalanceWidth).c_str());
  }
}

}  // namespace

ExportHeaderRows MakeExportHeaderRows(const ScheduleSummary& summary) {
  ExportHeaderRows header;
  header.text[0][1] = Cut(StringText(kTextMonthly));
  header.text[0][2] = Cut(StringText(kTextMonthly + 1));
  // Caption 25009 + r is paired with entry r of the summary, so the string table and the summary
  // arrays must keep the same order.
  for (int r = 0; r < 4; ++r) {
    header.text[r + 1][0] = Cut(StringText(kTextFirstRowCaption + r));
    header.text[r + 1][1] = Cut(summary.monthly[r]);
    header.text[r + 1][2] = Cut(summary.annual[r]);
  }
  // The totals fill only the middle text. The third stays empty but is still written, so every
  // header row has three fields.
  header.text[5][0] = Cut(StringText(kTextFirstRowCaption + 4));
  header.text[5][1] = Cut(summary.totalPrincipal);
  header.text[6][0] = Cut(StringText(kTextFirstRowCaption + 5));
  header.text[6][1] = Cut(summary.totalInterest);
  return header;
}

std::optional<std::string> BuildScheduleText(ScheduleTextKind kind, const ScheduleInputs* snapshot,
                                             const ExportHeaderRows& header,
                                             ScheduleRowStore& store) {
  const char sep = kind == ScheduleTextKind::ClipboardText ? '\t' : ' ';
  std::string out;
  AppendHeaderRows(out, kind, sep, header);
  AppendHeadings(out, kind, sep);
  if (!snapshot) return out;
  // A store left filled by an earlier build is reused when its inputs match. For a period count of
  // 0 it holds row 0 only, which counts as filled and yields no row lines.
  if (!store.Holds(*snapshot)) {
    try {
      // No hooks are passed, so this computation shows no progress. On failure the headers already
      // built are dropped and the store is left released.
      if (!ComputeSchedule(*snapshot, store)) return std::nullopt;
    } catch (const MathError&) {
      return std::nullopt;
    }
  }
  // An estimate of one row line's length that saves repeated growth; longer lines still fit
  // because the string can grow.
  out.reserve(out.size() + store.rows.size() * 64);
  AppendRows(out, kind, sep, store.rows);
  return out;
}

bool LayOutSchedulePrint(const std::string& text, const PrinterPage& page,
                         SchedulePrintLayout& layout) {
  layout = SchedulePrintLayout{};
  layout.lineHeight = page.tmHeight + page.tmExternalLeading;
  // Both values are divisors below. On a false return the layout may be partly filled but has no
  // lines.
  if (layout.lineHeight <= 0 || page.tmAveCharWidth <= 0) return false;
  layout.charsPerLine = page.horzRes / page.tmAveCharWidth;
  if (layout.charsPerLine <= 0) return false;

  int longest = 0;
  // A final "\n" adds no empty line after it: "a\n\nb\n" gives three lines.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Measured before splitting and with the "\r" included, so a row line of 64 characters counts
    // as 65.
    longest = std::max(longest, static_cast<int>(line.size()));
    std::replace(line.begin(), line.end(), '\r', ' ');
    // A line wider than the page goes on over as many printed lines as it needs.
    std::size_t from = 0;
    // The body runs at least once so that an empty line still takes a printed line. At 80
    // characters per line, 200 characters give pieces of 80, 80 and 40, and 160 give exactly two.
    do {
      layout.lines.push_back(line.substr(from, layout.charsPerLine));
      from += layout.charsPerLine;
    } while (from < line.size());
    start = end + 1;
  }

  // Centred by the longest line, at most an inch in; a line wider than the page starts at the
  // edge rather than off the paper.
  const int margin = ((layout.charsPerLine - longest) * page.tmAveCharWidth) / 2;
  // With 100 characters per line, a longest line of 65 and a character width of 10, the margin is
  // 35 * 10 / 2 = 175 pixels.
  layout.leftMargin = std::clamp(margin, 0, std::max(page.logPixelsX, 0));
  // A page 3000 high with lines of 50 takes 58 lines. The minimum of 1 keeps the page count's
  // division valid on a very short page.
  layout.linesPerPage = std::max(page.vertRes / layout.lineHeight - 2, 1);
  const int lines = static_cast<int>(layout.lines.size());
  // Rounds up: 120 lines at 58 per page give 3 pages, and an empty text gives 0.
  layout.pageCount = (lines + layout.linesPerPage - 1) / layout.linesPerPage;
  // The footer takes the last line height of the page, with the other free line between it and the
  // text.
  layout.footerY = page.vertRes - layout.lineHeight;
  return true;
}

std::string SchedulePrintFooter(int page, int pages) {
  std::string footer;
  // The string table's text is itself the format, so it must take two ints, the page first and
  // then the number of pages.
  AppendFormatted(footer, StringText(kTextPageFooter), page, pages);
  return footer;
}

int SchedulePrintFooterX(const PrinterPage& page, const std::string& footer) {
  // The text width is estimated from the average character width. On a page 2400 wide, 11
  // characters of width 20 start at 1200 - 110 = 1090.
  return page.horzRes / 2 - (static_cast<int>(footer.size()) * page.tmAveCharWidth) / 2;
}
