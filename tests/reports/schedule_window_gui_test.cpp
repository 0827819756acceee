// The schedule window, its clipboard copy, its printout and its graph, driven offscreen through
// their messages: the window is made modeless here so that the test can read its controls.
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "platform/window_internal.h"
#include "reports/reports.h"
#include "reports/schedule_windows.h"
#include "shell/shell_gui_fixture.h"
#include "strings/string_table.h"

namespace {

using shell_test::Pump;
using shell_test::ReadFile;

class ScheduleWindowTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    DropPendingCopy();
    OpenClipboard(startup.MainWindow);
    EmptyClipboard();
    CloseClipboard();
    startup.ScreenColors = 256;
  }
  void TearDown() override {
    if (dialog && IsWindow(dialog)) DestroyWindow(dialog);
    platform_test::ResetSystemFacts();
    Pump();
  }

  // The 6 % loan: PV 100000, 0.5 % a period, 360 periods.
  static void KeyLoan(Real n = 360, Real pv = 100000, Real fv = 0, bool begin = false) {
    machine.n = n;
    machine.i = 0.005L;
    machine.pv = pv;
    machine.fv = fv;
    machine.beginMode = begin;
  }

  HWND Open() {
    dialog = CreateDialog(startup.AppInstance, "AnnSchedule", startup.MainWindow, ANNUITYDLG);
    if (dialog) ShowWindow(dialog, SW_SHOW);
    Pump();
    return dialog;
  }
  // The schedule's graph, shown and painted, as its button opens it over the open schedule.
  HWND ShowGraph() {
    HWND graph = CreateDialog(startup.AppInstance, "GRAPH", dialog, GRAPHDLG);
    if (graph) ShowWindow(graph, SW_SHOW);
    Pump();
    return graph;
  }
  // The window as the menu opens it: answers its result once it has ended.
  static int RunModal() {
    return DialogBox(startup.AppInstance, "AnnSchedule", startup.MainWindow, ANNUITYDLG);
  }
  void Close() {
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    DestroyWindow(dialog);
    dialog = HWND();
    Pump();
  }
  std::string Text(int id) const {
    char text[256] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
  }
  void Press(int id) {
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
    Pump();
  }

  HWND dialog;
};

// What another program pasting the format would get (the request reaches the main window).
std::string Paste(UINT format) {
  std::string text;
  if (!OpenClipboard(startup.MainWindow)) return "<busy>";
  if (HGLOBAL data = GetClipboardData(format)) {
    text = static_cast<const char*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

UINT Csv() {
  return RegisterClipboardFormat("Csv");
}

int CountLines(const std::string& text, const std::string& ending) {
  int lines = 0;
  for (size_t at = text.find(ending); at != std::string::npos; at = text.find(ending, at + 1))
    ++lines;
  return lines;
}

TEST_F(ScheduleWindowTest, ShowsTheRowsTotalsAndSummaryOfTheLoan) {
  KeyLoan();
  ASSERT_TRUE(Open());
  const char* expected[][2] = {
      {"101", "360"},
      {"201", "30"},
      {"102", "0.5000 %"},
      {"202", "6.0000 %"},
      {"103", "0.5000 %"},
      {"203", "6.1678 %"},
      {"104", "-599.55"},
      {"204", "-7,194.61"},
      {"301", "-100,000.00"},
      {"302", "-115,838.19"},
      {"5001", "Term (n)"},
      {"50", "Monthly"},
      {"602", "Total Interest Payments"},
  };
  for (auto& [id, text] : expected) {
    std::string shown = Text(std::atoi(id));
    EXPECT_NE(shown.find(text), std::string::npos) << id << ": " << shown;
  }
  HWND list = GetDlgItem(dialog, 501);
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 360);
  char line[128];
  SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
  EXPECT_NE(std::string(line).find("100,000.00"), std::string::npos) << line;
  EXPECT_NE(std::string(line).find("-500.00"), std::string::npos) << line;
  SendMessage(list, LB_GETTEXT, 359, reinterpret_cast<LPARAM>(line));
  EXPECT_NE(std::string(line).find("   360"), std::string::npos) << line;
  EXPECT_EQ(std::string(line).substr(std::string(line).size() - 4), "0.00");
  EXPECT_NE(Text(401).find("Beginning"), std::string::npos);
  HFONT fixed(GetStockObject(ANSI_FIXED_FONT));
  for (int id : {101, 204, 302, 401, 501}) {
    EXPECT_EQ(SendDlgItemMessage(dialog, id, WM_GETFONT, 0, 0), fixed.id) << id;
  }
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1002)));
  EXPECT_TRUE(scheduleWindow.open);
  Close();
  EXPECT_FALSE(scheduleWindow.open);
  EXPECT_TRUE(scheduleWindow.rows.rows.empty());  // released: no copy is pending
}

// How many threads the process runs.
int Threads() {
  int count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(tasks))
      count += entry->d_name[0] != '.';
    closedir(tasks);
  }
  return count;
}

// The window, its list of a long loan and its closing leave no thread behind them.
TEST_F(ScheduleWindowTest, ClosingLeavesNoThreadRunning) {
  KeyLoan();
  const int before = Threads();
  ASSERT_GT(before, 0);
  ASSERT_TRUE(Open());
  Close();
  EXPECT_EQ(Threads(), before);
}

// The list is as wide as its lines: no digit of the last column hides under the scroll bar.
TEST_F(ScheduleWindowTest, EveryLineFitsBesideTheScrollBar) {
  KeyLoan();
  ASSERT_TRUE(Open());
  HWND list = GetDlgItem(dialog, 501);
  auto* area = qobject_cast<QAbstractScrollArea*>(platform_internal::Win(list)->widget.data());
  ASSERT_TRUE(area);
  ASSERT_TRUE(area->verticalScrollBar()->isVisible());
  const int visible = area->viewport()->width();
  HDC dc = GetDC(list);
  HFONT old = SelectObject(dc, HFONT(GetStockObject(ANSI_FIXED_FONT)));
  int widest = 0;
  for (int row : {0, 359}) {
    char line[128];
    int length =
        static_cast<int>(SendMessage(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(line)));
    SIZE size{};
    GetTextExtentPoint(dc, line, length, &size);
    widest = std::max(widest, static_cast<int>(size.cx));
  }
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  EXPECT_GT(widest, visible * 3 / 4);  // the wide layout fills the list
  EXPECT_LE(widest, visible);
}

TEST_F(ScheduleWindowTest, TermsAndTheGraphButtonFollowN) {
  struct Case {
    Real n;
    const char* annualTerm;
    int rows;
    bool graph;
  };
  const Case cases[] = {{30, "2 yrs 6 mon", 30, true},
                        {2, "0 yrs 2 mon", 2, true},
                        {1, "0 yrs 1 mon", 1, false},
                        {10.5L, "0 yrs 10 mon", 10, true}};
  for (const Case& c : cases) {
    KeyLoan(c.n);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Text(201), c.annualTerm) << c.n;
    EXPECT_EQ(SendDlgItemMessage(dialog, 501, LB_GETCOUNT, 0, 0), c.rows) << c.n;
    EXPECT_EQ(bool(IsWindowEnabled(GetDlgItem(dialog, 1002))), c.graph) << c.n;
    Close();
  }
  // The odd period: the summary's payment includes it, the rows do not.
  KeyLoan(10.5L);
  ASSERT_TRUE(Open());
  char line[128];
  SendDlgItemMessage(dialog, 501, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
  ScheduleInputs whole = ScheduleInputsOf(machine);
  ScheduleRowStore store;
  ASSERT_TRUE(ComputeSchedule(whole, store));
  std::string rowPayment = FormatReal(store.rows[1].principal + store.rows[1].interest, 12, 2,
                                      machine.thousandsSeparator, machine.decimalChar);
  EXPECT_NE(Text(104), rowPayment);
}

TEST_F(ScheduleWindowTest, FaultsCloseTheWindowWithTheirBoxes) {
  // n = 0 with a rate: the payment formula divides by zero.
  KeyLoan(0);
  EXPECT_EQ(RunModal(), 0);
  ASSERT_EQ(platform_test::MessageBoxLog().size(), 1u);
  EXPECT_EQ(platform_test::MessageBoxLog()[0].text, "ERROR: Bad Annuity Data");
  EXPECT_EQ(platform_test::MessageBoxLog()[0].caption, startup.AppBaseName);
  EXPECT_FALSE(scheduleWindow.open);

  // A rate whose yearly power overflows: an error of the mathematical library.
  platform_test::MessageBoxLog().clear();
  KeyLoan(1);
  machine.i = 1e420L;
  EXPECT_EQ(RunModal(), 0);
  ASSERT_EQ(platform_test::MessageBoxLog().size(), 1u);
  EXPECT_EQ(platform_test::MessageBoxLog()[0].text, "Overflow");
  EXPECT_EQ(platform_test::MessageBoxLog()[0].caption, "Error...");
  EXPECT_FALSE(scheduleWindow.open);

  platform_test::MessageBoxLog().clear();
  KeyLoan(2045);
  EXPECT_EQ(RunModal(), 0);
  ASSERT_EQ(platform_test::MessageBoxLog().size(), 1u);
  EXPECT_EQ(platform_test::MessageBoxLog()[0].text, "Not enough memory!");
  ASSERT_FALSE(platform_test::BeepLog().empty());
  EXPECT_EQ(platform_test::BeepLog()[0], 0u);
}

// A window that records, each time one of its messages is dispatched, what the calculator
// showed then.
struct PumpSeen {
  std::string display;
  bool mainEnabled;
  bool busy;
};
std::vector<PumpSeen> pumpSeen;
LRESULT RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 7) {
    char text[64] = "";
    GetWindowText(face.displayWindow, text, sizeof text);
    pumpSeen.push_back(
        {text, bool(IsWindowEnabled(startup.MainWindow)), mainWindowState.BusyCursor});
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(ScheduleWindowTest, OneMessageIsDispatchedBeforeEveryOddRow) {
  HWND recorder = shell_test::HelperWindow("ScheduleRecorder", RecorderProc);
  struct Case {
    bool coprocessor;
    int periods;
  };
  for (Case c : {Case{true, 12}, Case{false, 120}}) {
    platform_test::SetSystemFacts(c.coprocessor ? 0 : WF_PMODE | WF_ENHANCED | WF_CPU486, 0);
    pumpSeen.clear();
    for (int k = 0; k < 200; ++k)
      PostMessage(recorder, WM_USER + 7, 0, 0);
    KeyLoan(c.periods);
    ASSERT_TRUE(Open());
    // Rows 1, 3, 5 ... each took one; the pump after the window took the rest.
    size_t during = 0;
    while (during < pumpSeen.size() && !pumpSeen[during].mainEnabled && pumpSeen[during].busy)
      ++during;
    EXPECT_EQ(during, static_cast<size_t>(c.periods / 2)) << c.periods;
    EXPECT_EQ(pumpSeen.size(), 200u);
    if (c.coprocessor) {
      EXPECT_EQ(pumpSeen[0].display.find("Working"), std::string::npos);
    } else {
      EXPECT_EQ(pumpSeen[0].display, "Working");
      EXPECT_EQ(pumpSeen[during - 1].display, "Working....");  // rows 25, 50, 75, 100
    }
    EXPECT_FALSE(mainWindowState.BusyCursor);
    char text[64] = "";
    GetWindowText(face.displayWindow, text, sizeof text);
    EXPECT_EQ(std::string(text).find("Working"), std::string::npos);  // x again
    Close();
  }
  DestroyWindow(recorder);
}

// Destroys the schedule window from a message dispatched between its rows.
LRESULT DestroyerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_USER + 9) return DefWindowProc(hwnd, message, wParam, lParam);
  if (scheduleWindow.window) DestroyWindow(scheduleWindow.window);
  return 0;
}

TEST_F(ScheduleWindowTest, AWindowDestroyedBetweenRowsLeavesNoRowsBehind) {
  HWND destroyer = shell_test::HelperWindow("ScheduleDestroyer", DestroyerProc);
  KeyLoan();
  PostMessage(destroyer, WM_USER + 9, 0, 0);
  HWND made = CreateDialog(startup.AppInstance, "AnnSchedule", startup.MainWindow, ANNUITYDLG);
  EXPECT_FALSE(made);
  EXPECT_FALSE(scheduleWindow.open);
  EXPECT_TRUE(scheduleWindow.rows.rows.empty());
  EXPECT_TRUE(platform_test::MessageBoxLog().empty());
  DestroyWindow(destroyer);
}

TEST_F(ScheduleWindowTest, CopyIsRenderedFromTheSnapshotAfterCloseAndChanges) {
  KeyLoan();
  ASSERT_TRUE(Open());
  SetFocus(GetDlgItem(dialog, 1001));
  Press(1001);
  EXPECT_EQ(Text(1001), "Copied");
  EXPECT_EQ(LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0)), IDOK);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
  EXPECT_EQ(GetWindowStyle(GetDlgItem(dialog, 1001)) & 0x0F, BS_PUSHBUTTON);
  EXPECT_TRUE(IsClipboardFormatAvailable(Csv()));
  ScheduleInputs copied = ScheduleInputsOf(machine);
  ExportHeaderRows header = ReadExportHeaderRows(dialog);
  Close();
  EXPECT_TRUE(ScheduleCopyPending());

  KeyLoan(12, 5000);  // the registers change after the copy
  ScheduleRowStore store;
  std::string csv = *BuildScheduleText(ScheduleTextKind::Csv, &copied, header, store);
  std::string text = *BuildScheduleText(ScheduleTextKind::ClipboardText, &copied, header, store);
  EXPECT_EQ(Paste(Csv()), csv);
  EXPECT_EQ(Paste(CF_TEXT), text);
  EXPECT_NE(csv.find("\"1\",\"100000\",\"-99.5505\",\"-500\",\"99900.4\",\n"), std::string::npos);
  EXPECT_EQ(CountLines(csv, ",\n"), 360);
  // Above the rows, the summary as the window showed it: each caption with its two figures.
  const std::string summary =
      "\"\",\"Monthly\",\"Annually\"\n"
      "\"Term (n)\",\"360\",\"30\"\n"
      "\"Nominal Interest Rate (i)\",\" 0.5000 %\",\" 6.0000 %\"\n"
      "\"Effective Interest Rate\",\" 0.5000 %\",\" 6.1678 %\"\n"
      "\"Payment\",\"-599.55\",\"-7,194.61\"\n"
      "\"Total Principal Payments\",\"-100,000.00\",\"\"\n"
      "\"Total Interest Payments\",\"-115,838.19\",\"\"\n";
  EXPECT_EQ(csv.substr(0, summary.size()), summary);
  EXPECT_TRUE(scheduleWindow.rows.rows.empty());  // reclaimed again between requests

  // At exit both formats are rendered and stay when the copy has ended.
  SendMessage(startup.MainWindow, WM_RENDERALLFORMATS, 0, 0);
  DropPendingCopy();
  EXPECT_EQ(Paste(Csv()), csv);
  EXPECT_EQ(Paste(CF_TEXT), text);
}

TEST_F(ScheduleWindowTest, ReopeningOrCopyingXEndsThePendingCopy) {
  KeyLoan();
  ASSERT_TRUE(Open());
  Press(1001);
  Close();
  ASSERT_TRUE(Open());
  Close();
  EXPECT_FALSE(ScheduleCopyPending());
  EXPECT_EQ(Paste(Csv()), "");

  // A copy already pasted once is on the clipboard; a new copy replaces it.
  ASSERT_TRUE(Open());
  Press(1001);
  Close();
  EXPECT_NE(Paste(Csv()), "");
  ASSERT_TRUE(Open());
  Press(1001);
  Close();
  ASSERT_TRUE(Open());
  Close();
  EXPECT_EQ(Paste(Csv()), "");

  ASSERT_TRUE(Open());
  Press(1001);
  Close();
  machine.x = 42;
  SendMessage(startup.MainWindow, WM_COMMAND, kCmdCopy, 0);
  EXPECT_FALSE(ScheduleCopyPending());
  EXPECT_EQ(Paste(CF_TEXT), "42");
  EXPECT_EQ(Paste(Csv()), "");
}

std::string PdfText(const std::string& pdf) {
  std::string txt = pdf + ".txt";
  std::string cmd = "pdftotext -layout '" + pdf + "' '" + txt + "'";
  if (std::system(cmd.c_str()) != 0) return "";
  return ReadFile(txt);
}

// Whether the process has mapped a library whose name holds `name`.
bool Mapped(const char* name) {
  return ReadFile("/proc/self/maps").find(name) != std::string::npos;
}

TEST_F(ScheduleWindowTest, PrintsPagesWithFootersAndLeavesAPendingCopyWhole) {
  KeyLoan();
  ASSERT_TRUE(Open());
  Press(1001);
  std::string pdf = shell_test::ConfigDir() + "/schedule.pdf";
  std::remove(pdf.c_str());
  platform_test::PushPrintDialogAnswer(pdf);
  // Qt's printing comes with the first Print dialog, not with the program or its windows.
  EXPECT_FALSE(Mapped("libQt6PrintSupport"));
  Press(1003);
  EXPECT_TRUE(Mapped("libQt6PrintSupport"));
  EXPECT_TRUE(IsWindowEnabled(dialog));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
  EXPECT_TRUE(platform_test::MessageBoxLog().empty());
  std::string printed = PdfText(pdf);
  ASSERT_FALSE(printed.empty());
  EXPECT_NE(printed.find("Page 1 of "), std::string::npos);
  EXPECT_NE(printed.find("Total Interest Payments"), std::string::npos);
  EXPECT_NE(printed.find("100,000.00"), std::string::npos);
  EXPECT_NE(printed.find("   360 "), std::string::npos);
  // 7 + 2 + 2 + 360 lines on pages of (VERTRES / line height - 2) lines.
  int pages = CountLines(printed, "Page ");
  EXPECT_GE(pages, 2);
  char last[32];
  std::snprintf(last, sizeof last, "Page %d of %d", pages, pages);
  EXPECT_NE(printed.find(last), std::string::npos);
  Close();
  EXPECT_EQ(CountLines(Paste(Csv()), ",\n"), 360);
}

// Run only by a copy of these tests kept away from the build's plugins (tests/CMakeLists.txt):
// without Qt's printing the print fails with the window's own box, and nothing is left disabled.
TEST_F(ScheduleWindowTest, DISABLED_WithoutThePrintingPluginPrintingSaysItCouldNot) {
  KeyLoan();
  ASSERT_TRUE(Open());
  std::string pdf = shell_test::ConfigDir() + "/unprinted.pdf";
  std::remove(pdf.c_str());
  platform_test::PushPrintDialogAnswer(pdf);
  Press(1003);
  ASSERT_EQ(platform_test::MessageBoxLog().size(), 1u);
  EXPECT_EQ(platform_test::MessageBoxLog()[0].text, "Could not print schedule...");
  EXPECT_EQ(platform_test::BeepLog(), std::vector<UINT>{MB_ICONEXCLAMATION});
  EXPECT_TRUE(IsWindowEnabled(dialog));
  EXPECT_FALSE(Mapped("libQt6PrintSupport"));
  EXPECT_TRUE(ReadFile(pdf).empty());
}

// Dispatched while the pages go out: reads the "Printing..." window and presses its Cancel.
std::string printingDevice, printingProgress;
LRESULT CancelPrintingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_USER + 8) return DefWindowProc(hwnd, message, wParam, lParam);
  HWND box = FindWindow(nullptr, "Printing...");
  if (!box || !printingDevice.empty()) return 0;
  char text[256] = "";
  GetDlgItemText(box, 101, text, sizeof text);
  printingDevice = text;
  GetDlgItemText(box, 102, text, sizeof text);
  printingProgress = text;
  SendMessage(box, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(box, IDCANCEL), BN_CLICKED));
  return 0;
}

TEST_F(ScheduleWindowTest, CancelInThePrintingWindowEndsTheDocumentQuietly) {
  HWND canceller = shell_test::HelperWindow("PrintCanceller", CancelPrintingProc);
  KeyLoan();
  ASSERT_TRUE(Open());
  std::string pdf = shell_test::ConfigDir() + "/cancelled.pdf";
  platform_test::PushPrintDialogAnswer(pdf);
  printingDevice.clear();
  PostMessage(canceller, WM_USER + 8, 0, 0);
  Press(1003);
  EXPECT_EQ(printingDevice, "PDF on " + pdf);
  EXPECT_EQ(printingProgress, "Printing page 1 of 6");
  EXPECT_FALSE(FindWindow(nullptr, "Printing..."));
  EXPECT_TRUE(IsWindowEnabled(dialog));
  EXPECT_TRUE(platform_test::MessageBoxLog().empty());  // a cancel is not an error
  EXPECT_EQ(PdfText(pdf).find("Page 2 of 6"), std::string::npos);
  DestroyWindow(canceller);
}

// The colour of a chart's pixel at fractions of its width and height (0, 0 is bottom left).
COLORREF ChartPixel(HWND dialog, int id, double fx, double fy) {
  HWND chart = GetDlgItem(dialog, id);
  RECT r;
  GetClientRect(chart, &r);
  HDC dc = GetDC(chart);
  COLORREF c = GetPixel(dc, static_cast<int>(fx * (r.right - 1)),
                        static_cast<int>((1 - fy) * (r.bottom - 1)));
  ReleaseDC(chart, dc);
  return c;
}

bool ChartHasColour(HWND dialog, int id, COLORREF colour, double fromX, double toX) {
  HWND chart = GetDlgItem(dialog, id);
  RECT r;
  GetClientRect(chart, &r);
  HDC dc = GetDC(chart);
  bool found = false;
  for (int x = static_cast<int>(fromX * r.right); x < toX * r.right && !found; ++x)
    for (int y = 0; y < r.bottom && !found; ++y)
      found = GetPixel(dc, x, y) == colour;
  ReleaseDC(chart, dc);
  return found;
}

constexpr COLORREF kGreen = RGB(0, 255, 0), kRed = RGB(255, 0, 0), kCurve = RGB(0, 0, 180);

// The colours of the first 8 x 8 block of a dialog's client area that no control covers.
std::set<COLORREF> BackgroundColours(HWND dialog) {
  RECT client;
  GetClientRect(dialog, &client);
  std::set<COLORREF> seen;
  HDC dc = GetDC(dialog);
  for (int y = 0; y + 8 <= client.bottom && seen.empty(); y += 8)
    for (int x = 0; x + 8 <= client.right && seen.empty(); x += 8) {
      bool covered = false;
      for (HWND c = GetWindow(dialog, GW_CHILD); c && !covered; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(c, &r);
        POINT a{r.left, r.top}, b{r.right, r.bottom};
        ScreenToClient(dialog, &a);
        ScreenToClient(dialog, &b);
        covered = a.x < x + 8 && x < b.x && a.y < y + 8 && y < b.y;
      }
      if (covered) continue;
      for (int dy = 0; dy < 8; ++dy)
        for (int dx = 0; dx < 8; ++dx)
          seen.insert(GetPixel(dc, x + dx, y + dy));
    }
  ReleaseDC(dialog, dc);
  return seen;
}

// The schedule window and its graph lie on the "DLGBK" pattern: its two greys.
TEST_F(ScheduleWindowTest, TheWindowAndItsGraphLieOnTheDialogPattern) {
  const std::set<COLORREF> pattern = {RGB(0xC8, 0xC8, 0xC8), RGB(0xB0, 0xB0, 0xB0)};
  KeyLoan();
  ASSERT_TRUE(Open());
  UpdateWindow(dialog);
  EXPECT_EQ(BackgroundColours(dialog), pattern);
  HWND graphWindow = ShowGraph();
  ASSERT_TRUE(graphWindow);
  UpdateWindow(graphWindow);
  EXPECT_EQ(BackgroundColours(graphWindow), pattern);
  DestroyWindow(graphWindow);
  Close();
}

TEST_F(ScheduleWindowTest, GraphSplitsThePaymentAndDrawsTheBalance) {
  KeyLoan();
  ASSERT_TRUE(Open());
  HWND graphWindow = ShowGraph();
  ASSERT_TRUE(graphWindow);
  char text[64];
  GetDlgItemText(graphWindow, 101, text, sizeof text);
  EXPECT_NE(std::string(text).find("-599.55"), std::string::npos) << text;
  GetDlgItemText(graphWindow, 103, text, sizeof text);
  EXPECT_NE(std::string(text).find("100,000.00"), std::string::npos) << text;
  GetDlgItemText(graphWindow, 3002, text, sizeof text);
  EXPECT_STREQ(text, "360");
  // Period 1: principal 99.55 of 599.55, about 17 % of the height.
  EXPECT_EQ(ChartPixel(graphWindow, 2001, 0.01, 0.10), kGreen);
  EXPECT_EQ(ChartPixel(graphWindow, 2001, 0.01, 0.25), kRed);
  EXPECT_EQ(ChartPixel(graphWindow, 2001, 0.995, 0.97), kGreen);
  EXPECT_EQ(ChartPixel(graphWindow, 2001, 0.5, 0.9), kRed);
  // The balance falls from the top left to the bottom right.
  EXPECT_TRUE(ChartHasColour(graphWindow, 2002, kCurve, 0.0, 0.05));
  EXPECT_TRUE(ChartHasColour(graphWindow, 2002, kCurve, 0.95, 1.0));
  EXPECT_NE(ChartPixel(graphWindow, 2002, 0.02, 0.10), kCurve);
  DestroyWindow(graphWindow);
  Close();
}

// A balance that ends at zero has not changed sign: the curve runs to the last period, which a
// short loan shows as a whole stretch of the chart.
TEST_F(ScheduleWindowTest, GraphDrawsTheBalanceDownToAZeroAtTheEnd) {
  KeyLoan(3, 3000);
  ASSERT_TRUE(Open());
  HWND graphWindow = ShowGraph();
  ASSERT_TRUE(graphWindow);
  EXPECT_TRUE(ChartHasColour(graphWindow, 2002, kCurve, 0.0, 0.1));
  EXPECT_TRUE(ChartHasColour(graphWindow, 2002, kCurve, 0.6, 0.8));
  EXPECT_TRUE(ChartHasColour(graphWindow, 2002, kCurve, 0.9, 1.0));
  DestroyWindow(graphWindow);
  Close();
}

TEST_F(ScheduleWindowTest, GraphHatchesOnTwoColoursAndStopsTheBalanceAtASignChange) {
  // FV 50000 leaves the balance at -50000: it changes sign before the end.
  KeyLoan(360, 100000, 50000);
  startup.ScreenColors = 2;
  ASSERT_TRUE(Open());
  HWND graphWindow = ShowGraph();
  ASSERT_TRUE(graphWindow);
  EXPECT_TRUE(ChartHasColour(graphWindow, 2002, kCurve, 0.0, 0.3));
  EXPECT_FALSE(ChartHasColour(graphWindow, 2002, kCurve, 0.9, 1.0));
  // Hatched areas: red lines over gaps, no solid fill.
  EXPECT_TRUE(ChartHasColour(graphWindow, 2001, kRed, 0.4, 0.6));
  int red = 0, other = 0;
  for (double fx = 0.40; fx < 0.45; fx += 0.005) {
    (ChartPixel(graphWindow, 2001, fx, 0.9) == kRed ? red : other)++;
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(other, 0);
  DestroyWindow(graphWindow);
  Close();
}

}  // namespace
