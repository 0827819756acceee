// libFuzzer target: the schedule's text builder over arbitrary loans (N -3..2044, rates from
// -0.99 to 10, PV and FV of either sign and any size, END or BEGIN, several separators). Every
// build either gives no text, exactly when the rows cannot be computed, or one of the right
// shape: the CSV has a line per row ending in ",", the text kinds one CR LF line per row; and the
// printout's pages hold every printed line.
//
// Input: periods (2 bytes), rate in millionths (4), PV mantissa (4) and exponent (1), FV
// mantissa (4) and exponent (1), flags (1: BEGIN, separator, decimal comma, a short schedule),
// printer metrics (4 x 2 bytes). Short inputs are padded with zeros.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/recording_host.h"
#include "reports/core/schedule_text.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "schedule text broken: %s\n", what);
    std::abort();
  }
}

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint32_t Take(int bytes) {
    uint32_t v = 0;
    for (int k = 0; k < bytes; ++k, ++at)
      v |= static_cast<uint32_t>(at < size ? data[at] : 0) << (8 * k);
    return v;
  }
};

Real Amount(Reader& in) {
  const int32_t mantissa = static_cast<int32_t>(in.Take(4));
  const int exponent = static_cast<int>(in.Take(1) % 16) - 4;
  Real value = mantissa;
  for (int k = 0; k < exponent; ++k)
    value *= 10;
  for (int k = 0; k > exponent; --k)
    value /= 10;
  return value;
}

std::size_t CountOf(const std::string& text, const char* piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++count;
  return count;
}

// The text kinds: 7 header lines, 2 blank, 2 headings, then one line per row, each starting
// with its period number and the separator.
void CheckTextKind(const std::string& text, std::size_t rows, char sep) {
  Check(CountOf(text, "\r\n") == 11 + rows, "one text line per row");
  Check(CountOf(text, "\n") == 11 + rows, "every text line ends in CR LF");
  std::size_t at = 0;
  for (int line = 0; line < 11; ++line)
    at = text.find("\r\n", at) + 2;
  char period[16];
  for (std::size_t k = 1; k <= rows; ++k) {
    std::snprintf(period, sizeof period, "%6i%c", static_cast<int>(k), sep);
    Check(text.compare(at, std::strlen(period), period) == 0, "text row starts with its period");
    at = text.find("\r\n", at) + 2;
  }
  Check(at == text.size(), "nothing after the last row");
}

void CheckCsv(const std::string& csv, std::size_t rows) {
  Check(CountOf(csv, "\n") == 12 + rows, "one CSV line per row");
  std::size_t at = 0;
  for (int line = 0; line < 12; ++line)
    at = csv.find('\n', at) + 1;
  char period[16];
  for (std::size_t k = 1; k <= rows; ++k) {
    std::snprintf(period, sizeof period, "\"%i\",", static_cast<int>(k));
    Check(csv.compare(at, std::strlen(period), period) == 0, "CSV row starts with its period");
    const std::size_t end = csv.find('\n', at);
    Check(end > at && csv[end - 1] == ',', "CSV row ends in a comma");
    Check(CountOf(csv.substr(at, end - at), "\",\"") == 4, "CSV row has five fields");
    at = end + 1;
  }
}

void CheckPrintout(const std::string& text, Reader& in) {
  PrinterPage page;
  page.horzRes = static_cast<int>(in.Take(2) % 5000);
  page.vertRes = static_cast<int>(in.Take(2) % 7000);
  page.logPixelsX = 300;
  page.tmHeight = static_cast<int>(in.Take(2) % 200);
  page.tmExternalLeading = 0;
  page.tmAveCharWidth = static_cast<int>(in.Take(2) % 100);
  SchedulePrintLayout layout;
  if (!LayOutSchedulePrint(text, page, layout)) return;
  const int lines = static_cast<int>(layout.lines.size());
  Check(layout.linesPerPage >= 1, "a line a page at least");
  Check(layout.pageCount * layout.linesPerPage >= lines, "the pages hold every line");
  Check((layout.pageCount - 1) * layout.linesPerPage < lines, "no empty page");
  Check(layout.leftMargin >= 0 && layout.leftMargin <= page.logPixelsX, "margin within an inch");
  for (const std::string& line : layout.lines)
    Check(static_cast<int>(line.size()) <= layout.charsPerLine, "printed line fits the page");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    InstallRecordingHost();
    return true;
  }();
  (void)ready;
  Reader in{data, size};
  ScheduleInputs loan;
  loan.periods = static_cast<int32_t>(in.Take(2) % 2048) - 3;
  const Real rate = static_cast<int32_t>(in.Take(4)) / 1e6L;
  loan.rate = rate < -0.99L ? -0.99L : rate > 10 ? 10 : rate;
  loan.pv = Amount(in);
  loan.fv = Amount(in);
  const uint32_t flags = in.Take(1);
  loan.begin = flags & 1;
  if (flags & 16) loan.periods %= 40;  // short schedules, many more of them
  machine = MachineState{};
  const char separators[] = {',', '.', ' ', 0};
  machine.thousandsSeparator = separators[(flags >> 1) & 3];
  machine.decimalChar = flags & 8 ? ',' : '.';

  ScheduleRowStore store;
  bool computed = false;
  ScheduleSummary summary;
  try {
    computed = ComputeSchedule(loan, store);
    Check(computed, "rows within the limit are computed");
    Check(store.rows.size() == static_cast<std::size_t>(loan.periods > 0 ? loan.periods : 0) + 1,
          "rows 0..N");
    summary = SummarizeSchedule(loan.periods, loan, SumSchedule(store.rows));
  } catch (const MathError&) {
  }
  const ExportHeaderRows header = MakeExportHeaderRows(summary);
  const std::size_t rows = computed ? store.rows.size() - 1 : 0;

  const struct {
    ScheduleTextKind kind;
    char sep;
  } kinds[] = {{ScheduleTextKind::ClipboardText, '\t'},
               {ScheduleTextKind::Print, ' '},
               {ScheduleTextKind::Csv, ','}};
  std::string printout;
  for (const auto& k : kinds) {
    // Alternately from the rows already there and from a released store.
    if (k.kind == ScheduleTextKind::Print) store.Release();
    const std::optional<std::string> text = BuildScheduleText(k.kind, &loan, header, store);
    Check(text.has_value() == computed, "text exactly when the rows can be computed");
    if (!text) continue;
    if (k.kind == ScheduleTextKind::Csv)
      CheckCsv(*text, rows);
    else
      CheckTextKind(*text, rows, k.sep);
    if (k.kind == ScheduleTextKind::Print) printout = *text;
  }
  if (computed) CheckPrintout(printout, in);
  return 0;
}
