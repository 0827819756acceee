// The schedule as text: the one builder behind the clipboard text, the "Csv" clipboard format
// and the printout, and the page layout of the printout. Plain C++: the export code of the
// schedule window and the console call it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reports/core/schedule.h"

enum class ScheduleTextKind {
  ClipboardText,  // fields separated by tabs; also what the OEM text format gets
  Csv,            // quoted fields separated by commas, each row line ending in ","
  Print,          // fields separated by blanks
};

// The summary block that heads every build: seven rows of three texts. Row 0 is
// (empty, "Monthly", "Annually"); rows 1-4 the captions of 5001-5004 with the values of 101-104
// and 201-204; rows 5 and 6 the caption and value of the two totals, the third text empty.
constexpr int kExportHeaderRowCount = 7;
constexpr std::size_t kExportTextLongest = 200;
struct ExportHeaderRows {
  std::string text[kExportHeaderRowCount][3];
};

// The header rows of a summary with the window's own captions, each text cut to
// kExportTextLongest characters as texts read from the window's controls are.
ExportHeaderRows MakeExportHeaderRows(const ScheduleSummary& summary);

// Builds the text of `kind`: the header rows, the two heading lines and, when a snapshot is
// given, one line per row of the snapshot's schedule. The rows come from `store` when it holds
// that snapshot's rows; otherwise they are computed into it first. Nothing when they cannot be
// computed (too many periods, a math fault). The text has no length limit. The caller releases
// the store afterwards when no schedule window is open.
std::optional<std::string> BuildScheduleText(ScheduleTextKind kind, const ScheduleInputs* snapshot,
                                             const ExportHeaderRows& header,
                                             ScheduleRowStore& store);

// What the printer's device context reports: its printable size, its pixels per inch across,
// and the text metrics of its current font.
struct PrinterPage {
  int horzRes = 0;
  int vertRes = 0;
  int logPixelsX = 0;
  int tmHeight = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
};

// The printout laid out on pages: `lines` are the printed lines, each at most charsPerLine
// characters (a longer text line continues on the next printed line; "\r" prints as a blank).
// Page j (1-based) prints lines (j - 1) * linesPerPage up to j * linesPerPage, line m of the
// page at (leftMargin, lineHeight * m); its footer goes at (FooterX, footerY).
struct SchedulePrintLayout {
  int lineHeight = 0;
  int charsPerLine = 0;
  int leftMargin = 0;
  int linesPerPage = 0;
  int pageCount = 0;
  int footerY = 0;
  std::vector<std::string> lines;
};

// Lays out a print-kind text on the pages of `page`: the lines per page leave two lines of the
// page free, the text is centred by its longest line but indented at most one inch. False when
// the metrics allow no line (no character width or line height).
bool LayOutSchedulePrint(const std::string& text, const PrinterPage& page,
                         SchedulePrintLayout& layout);
// "Page i of n" and where it is centred.
std::string SchedulePrintFooter(int page, int pages);
int SchedulePrintFooterX(const PrinterPage& page, const std::string& footer);
