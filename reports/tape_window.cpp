// The Tape window "TAPE": the calculator's tape in a list in the fixed font, following every
// operation; Copy (the selected lines, or all, as text and as "Csv"), Save As, Print and Clear
// from its buttons, its context menu and its keys. It opens beside the main window by the
// viewers' rule and keeps the size the user gives it. The tape itself lives in history/.
#include <cstring>
#include <string>
#include <vector>

#include "core/profile.h"
#include "history/history.h"
#include "reports/report_dialog.h"
#include "reports/reports.h"
#include "reports/schedule_windows.h"

namespace {

constexpr int kIdList = 101;
// LayOut moves these as one row. They share one height and one distance from the bottom, both
// measured on the IDOK button.
constexpr int kButtonIds[] = {kCmdTapeCopy, kCmdTapeSaveAs, kCmdTapePrint, kCmdTapeClear, IDOK};
constexpr char kCaption[] = "Tape";
constexpr char kCsvFormat[] = "Csv";
constexpr char kDocumentName[] = "Numira Tape";
constexpr char kCouldNotPrint[] = "Could not print tape...";
// Pairs of description and pattern, each ended by a NUL. The last written NUL and the literal's
// own one form the empty string that ends the list.
constexpr char kFilter[] = "Text Files (*.TXT)\0*.txt\0All Files (*.*)\0*.*\0";
constexpr int kPathBuffer = 4096;

struct TapeWindowState {
  uint64_t shownAdded = 0;       // the tape's added() when the list last caught up with it
  uint64_t shownGeneration = 0;  // the tape's generation() then
  // The margins the template gives, kept as the window is resized: the list's right and bottom
  // margins and the buttons' distance from the bottom.
  int listRightMargin = 0, listBottomMargin = 0;
  int buttonsFromBottom = 0, buttonHeight = 0;
  HACCEL keys;
};
TapeWindowState tapeWindow;

HWND List(HWND dialog) {
  return GetDlgItem(dialog, kIdList);
}

// MoveWindow places a child in its parent's client coordinates, while GetWindowRect answers in
// screen coordinates, hence the conversion of both corners.
RECT ClientRectOf(HWND control, HWND dialog) {
  RECT r;
  GetWindowRect(control, &r);
  POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
  ScreenToClient(dialog, &topLeft);
  ScreenToClient(dialog, &bottomRight);
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Must run while the controls still stand as the template placed them and before LayOut, which
// works only from these four numbers.
void TakeMargins(HWND dialog) {
  RECT client;
  GetClientRect(dialog, &client);
  const RECT list = ClientRectOf(List(dialog), dialog);
  const RECT button = ClientRectOf(GetDlgItem(dialog, IDOK), dialog);
  tapeWindow.listRightMargin = client.right - list.right;
  tapeWindow.listBottomMargin = client.bottom - list.bottom;
  // Measured to the button's top edge, so LayOut gets the new top as the height less this value.
  tapeWindow.buttonsFromBottom = client.bottom - button.top;
  tapeWindow.buttonHeight = button.bottom - button.top;
}

void LayOut(HWND dialog, int width, int height) {
  HWND list = List(dialog);
  const RECT r = ClientRectOf(list, dialog);
  // The upper left corner stays put and the size follows the dialog. With a width of 50, a right
  // margin of 10 and a left edge at 45 the result would be -5, so it is held at 1.
  MoveWindow(list, r.left, r.top, std::max(1, width - tapeWindow.listRightMargin - r.left),
             std::max(1, height - tapeWindow.listBottomMargin - r.top), TRUE);
  for (int id : kButtonIds) {
    HWND button = GetDlgItem(dialog, id);
    const RECT b = ClientRectOf(button, dialog);
    MoveWindow(button, b.left, height - tapeWindow.buttonsFromBottom, b.right - b.left,
               tapeWindow.buttonHeight, TRUE);
  }
}

// The list catches up with the tape: the lines added since, the oldest dropped as the tape
// dropped them, or the whole tape again after a Clear or more new lines than it holds.
void Refresh(HWND dialog) {
  const Tape& tape = History().tape;
  HWND list = List(dialog);
  const uint64_t fresh = tape.added() - tapeWindow.shownAdded;
  // The second test also keeps the unsigned subtraction below from wrapping when fresh exceeds the
  // tape's size.
  const bool whole = tape.generation() != tapeWindow.shownGeneration || fresh > tape.size();
  if (whole) SendMessage(list, LB_RESETCONTENT, 0, 0);
  const std::size_t first = whole ? 0 : tape.size() - static_cast<std::size_t>(fresh);
  for (std::size_t k = first; k < tape.size(); ++k)
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TapeLineText(tape[k]).c_str()));
  // Lines go from the top until the counts agree, so that a list row and a tape index mean the
  // same line, which CopiedLines relies on. In the example above the list grows to 7 and loses its
  // first 2.
  while (static_cast<std::size_t>(SendMessage(list, LB_GETCOUNT, 0, 0)) > tape.size())
    SendMessage(list, LB_DELETESTRING, 0, 0);
  // Scrolls to the newest line only when something was appended; otherwise the user's scroll
  // position is left alone.
  if (first < tape.size())
    SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(tape.size() - 1), 0);
  tapeWindow.shownAdded = tape.added();
  tapeWindow.shownGeneration = tape.generation();
}

// The lines Copy takes: those selected, else the whole tape.
std::vector<std::size_t> CopiedLines(HWND dialog) {
  const Tape& tape = History().tape;
  HWND list = List(dialog);
  std::vector<std::size_t> lines;
  const LRESULT selected = SendMessage(list, LB_GETSELCOUNT, 0, 0);
  if (selected > 0) {
    // The list box fills an array of 16-bit row numbers here, so the element type must stay
    // int16_t.
    std::vector<int16_t> rows(static_cast<std::size_t>(selected));
    const LRESULT got = SendMessage(list, LB_GETSELITEMS, static_cast<WPARAM>(rows.size()),
                                    reinterpret_cast<LPARAM>(rows.data()));
    // An error answer is negative and skips the loop. A negative row turns into a huge unsigned
    // number and fails the size test, as does a row past the tape's end.
    for (LRESULT k = 0; k < got; ++k)
      if (static_cast<std::size_t>(rows[k]) < tape.size()) lines.push_back(rows[k]);
  }
  if (lines.empty())
    for (std::size_t k = 0; k < tape.size(); ++k)
      lines.push_back(k);
  return lines;
}

// Returns a movable block holding the text and its closing NUL, or a null handle if allocating or
// locking fails. The caller owns the block until the clipboard takes it.
HGLOBAL BlockOf(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(text.size() + 1));
  if (!block) return block;
  if (char* bytes = static_cast<char*>(GlobalLock(block))) {
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
  }
  GlobalFree(block);
  return HGLOBAL();
}

void Copy(HWND dialog) {
  const Tape& tape = History().tape;
  if (tape.empty()) return;
  std::string text, csv;
  for (std::size_t k : CopiedLines(dialog)) {
    text += TapeText(tape, k, 1);
    csv += TapeCsv(tape, k, 1);
  }
  HGLOBAL textBlock = BlockOf(text), csvBlock = BlockOf(csv);
  // Both blocks and the clipboard are secured before anything is emptied, so a failure leaves the
  // clipboard's previous contents in place and frees what was allocated.
  if (!textBlock || !csvBlock || !OpenClipboard(dialog)) {
    if (textBlock) GlobalFree(textBlock);
    if (csvBlock) GlobalFree(csvBlock);
    return;
  }
  EmptyClipboard();
  // From here the system owns the blocks, so they must not be freed or written to again.
  SetClipboardData(CF_TEXT, textBlock);
  SetClipboardData(RegisterClipboardFormat(kCsvFormat), csvBlock);
  CloseClipboard();
  // The clipboard now holds the tape, so a schedule copy still waiting for delayed rendering is
  // given up.
  DropPendingCopy();
}

void SaveAs(HWND dialog) {
  char file[kPathBuffer] = "", title[kPathBuffer] = "";
  OPENFILENAME ofn;
  ofn.hwndOwner = dialog;
  ofn.lpstrFilter = kFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = kPathBuffer;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = kPathBuffer;
  ofn.lpstrDefExt = "TXT";
  ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  if (!GetSaveFileName(&ofn)) return;
  const Tape& tape = History().tape;
  // Saves the whole tape whatever is selected. A nonzero result is an errno value, which strerror
  // turns into the reason shown.
  if (int error = ReplaceFileContents(file, TapeText(tape, 0, tape.size(), "\n")); error != 0) {
    const std::string text =
        std::string("Cannot write: ") + title + "\nReason: " + std::strerror(error);
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(dialog, text.c_str(), kCaption, MB_OK | MB_ICONEXCLAMATION);
  }
}

void Print(HWND dialog) {
  // The text is built when PrintReportText calls the lambda, so it reflects the tape at that
  // moment; the selection plays no part.
  PrintReportText(dialog, kDocumentName, kCouldNotPrint, [] {
    const Tape& tape = History().tape;
    return std::optional<std::string>(TapeText(tape, 0, tape.size()));
  });
}

void ClearTape(HWND dialog) {
  History().tape.Clear();
  Refresh(dialog);
}

void ContextMenu(HWND dialog, LPARAM at) {
  // Save As is not grayed with the others, so an empty tape can still be saved.
  const UINT withLines = History().tape.empty() ? MF_GRAYED : MF_ENABLED;
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING | withLines, kCmdTapeCopy, "&Copy\tCtrl+C");
  AppendMenu(menu, MF_STRING | withLines, kCmdTapeSelectAll, "Select &All\tCtrl+A");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING, kCmdTapeSaveAs, "&Save As...");
  AppendMenu(menu, MF_STRING | withLines, kCmdTapePrint, "&Print...");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING | withLines, kCmdTapeClear, "C&lear\tDel");
  // The position is a pair of signed 16-bit screen coordinates. On a monitor left of the primary
  // one, x may be -100, which LOWORD alone would give as 65436. The choice comes back as
  // WM_COMMAND and ends in Command.
  TrackPopupMenu(menu, 0, static_cast<int16_t>(LOWORD(at)), static_cast<int16_t>(HIWORD(at)), 0,
                 dialog, nullptr);
  // The popup belongs to no window, so nothing else would destroy it.
  DestroyMenu(menu);
}

// Buttons, context menu and accelerators all arrive here; FALSE leaves an unknown id to the
// dialog's default handling.
BOOL Command(HWND dialog, WORD id) {
  switch (id) {
    case IDOK:
    case IDCANCEL:
      DestroyWindow(dialog);
      return TRUE;
    case kCmdViewerRefocus:
      SetFocus(startup.MainWindow);
      return TRUE;
    case kCmdViewerRefresh:
      Refresh(dialog);
      return TRUE;
    case kCmdTapeCopy:
      Copy(dialog);
      return TRUE;
    case kCmdTapeSaveAs:
      SaveAs(dialog);
      return TRUE;
    case kCmdTapePrint:
      Print(dialog);
      return TRUE;
    case kCmdTapeClear:
      ClearTape(dialog);
      return TRUE;
    case kCmdTapeSelectAll:
      // An index of -1 applies the selection to every line.
      SendMessage(List(dialog), LB_SETSEL, TRUE, -1);
      return TRUE;
    case kCmdUndo:
    case kCmdRedo:
      // The main window's commands, with their graying and the refresh of every window.
      SendMessage(startup.MainWindow, WM_COMMAND, id, 0);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

BOOL TAPEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // The reset comes first, as it also clears the accelerator handle and the margins set below.
      // Zeroed counters make Refresh treat the new, empty list as having shown nothing.
      tapeWindow = TapeWindowState{};
      tapeWindow.keys = LoadAccelerators(startup.AppInstance, "TAPE");
      SendMessage(List(dialog), WM_SETFONT, static_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)),
                  0);
      TakeMargins(dialog);
      Refresh(dialog);
      // Posted, not sent, so the focus moves to the main window only after this message has been
      // handled.
      PostMessage(dialog, WM_COMMAND, kCmdViewerRefocus, 0);
      PlaceBesideMainWindow(ViewerKind::Tape, dialog);
      return FALSE;  // the main window keeps the keyboard
    case WM_COMMAND:
      return Command(dialog, static_cast<WORD>(wParam));
    case WM_SIZE:
      // A minimized window has no useful client size; laying out for it would squeeze the list to
      // a single unit.
      if (wParam != SIZE_MINIMIZED) LayOut(dialog, LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_CONTEXTMENU:
      ContextMenu(dialog, lParam);
      return TRUE;
    case WM_ERASEBKGND:
      FillPatternBackground(dialog, HDC(wParam));
      return TRUE;
    case WM_DESTROY:
      // TranslateTapeMessage tests this handle, so clearing it stops the Tape window's keys from
      // being applied.
      viewers.TapeViewer = HWND();
      return FALSE;
  }
  return FALSE;
}

// Meant to see a message before it is dispatched. True means the keystroke has already become a
// command and must not be processed further.
bool TranslateTapeMessage(MSG* msg) {
  HWND tape = viewers.TapeViewer;
  if (!tape || !tapeWindow.keys || !IsWindow(tape)) return false;
  // Only keystrokes aimed at the Tape window or its direct children count, so Delete typed in the
  // main window does not clear the tape.
  if (msg->hwnd != tape && GetParent(msg->hwnd) != tape) return false;
  return TranslateAccelerator(tape, tapeWindow.keys, msg);
}
