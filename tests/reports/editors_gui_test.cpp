// The two register editors through the main window's menu: the dialog runs modally, so each test
// hands the open dialog a script (posted before the menu command, run by the dialog's own loop)
// that types into its fields, presses its buttons and ends it.
#include <functional>
#include <set>

#include "shell/shell_gui_fixture.h"

namespace shell_test {
namespace {

// Edits the registers and cash flows through the dialogs' own controls, then compares the machine
// state, the message box log, the clipboard or a viewer with what was typed. RunEditor puts a
// test's steps here and posts WM_USER to the script window; once the menu command has opened the
// dialog, its loop delivers that message and ScriptProc runs the steps on it. The steps have to
// end the dialog, because RunEditor waits in the menu command until then. Window procedures cannot
// capture, so the steps travel through this global.
std::function<void(HWND)> script;
// GetLastActivePopup answers the main window itself when no popup is open, so the comparison keeps
// the script from running on the main window if no dialog came up.
LRESULT ScriptProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) {
    HWND dialog = GetLastActivePopup(startup.MainWindow);
    if (dialog != startup.MainWindow && script) script(dialog);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Creates the window at the first call and uses the same one for the later scripts.
HWND ScriptWindow() {
  static HWND window = shell_test::HelperWindow("EditorScript", ScriptProc);
  return window;
}

std::string Text(HWND dialog, int id) {
  char text[64] = "";
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// What a user does: click into the field, type over it, and Tab away.
void Focus(HWND dialog, int id) {
  SetFocus(GetDlgItem(dialog, id));
}
// The focus has to come first: on entering a field the editor replaces its text with the editable
// form, which would overwrite text set earlier. The focus stays in the field afterwards, so the
// text has been typed but not left; typing into another field leaves this one.
void Type(HWND dialog, int id, const char* text) {
  Focus(dialog, id);
  SetDlgItemText(dialog, id, text);
}
// Sends the button's command without moving the focus, unlike a click with the mouse, so the field
// typed into last is still being edited when the command runs. SendMessage returns after the
// command has been handled, so its results can be checked at once.
void Press(HWND dialog, int id) {
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id),
              MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
}
// Moves the focus to the Cancel button without pressing it, which makes the editor accept or
// reject the text of the field being left.
void LeaveField(HWND dialog) {
  SetFocus(GetDlgItem(dialog, IDCANCEL));
}

class EditorTest : public ShellTest {
 protected:
  // Opens the editor of menu command `command`, runs `steps` inside it, and answers what the
  // menu command's dialog answered (the dialog must be ended by the steps).
  static void RunEditor(WORD command, std::function<void(HWND)> steps) {
    script = std::move(steps);
    // Posted, not sent: a sent message would run the script at once, before there is a dialog.
    PostMessage(ScriptWindow(), WM_USER, 0, 0);
    SendMessage(startup.MainWindow, WM_COMMAND, command, 0);
    // Cleared so that a late WM_USER finds nothing to run.
    script = nullptr;
    Pump();
  }
};

// The value of flow or register N is control 200 + N and the repeat count of flow N is 400 + N;
// the rate and the last flow take the numbers after row 20.
constexpr int kIrr = 1000, kNpv = 1001, kLastFlow = 421, kRate = 221;
constexpr int kClearAll = 120, kCalculate = 121, kCopy = 125;

TEST_F(EditorTest, RegisterEditorOkWritesTheTypedValues) {
  machine.reg[3] = 7;
  RunEditor(kCmdEditRegisters, [](HWND d) {
    char caption[32];
    GetWindowText(d, caption, sizeof caption);
    EXPECT_STREQ(caption, "Edit Registers...");
    EXPECT_EQ(Text(d, 203), " 7.00 ");
    Type(d, 200, "42");
    Type(d, 219, "1,234.5");
    Press(d, IDOK);  // Enter: field 219 still has the focus
  });
  EXPECT_EQ(machine.reg[0], 42);
  EXPECT_EQ(machine.reg[19], 1234.5L);
  EXPECT_EQ(machine.reg[3], 7);
}

TEST_F(EditorTest, RejectedTextShowsErrorAndComesBackOnFocus) {
  machine.reg[10] = 5;
  // One script serves both editors, because control 210 stands for register 10 in each.
  for (WORD command : {kCmdEditRegisters, kCmdEditCashFlows}) {
    SCOPED_TRACE(command);
    RunEditor(command, [](HWND d) {
      Type(d, 210, "12a");
      LeaveField(d);
      EXPECT_EQ(Text(d, 210), "Error");
      Focus(d, 210);
      EXPECT_EQ(Text(d, 210), "12a");
      // EM_GETSEL answers the start in the low word and the end in the high word: 0 to 3 is the
      // whole of "12a", so typing replaces it.
      EXPECT_EQ(SendDlgItemMessage(d, 210, EM_GETSEL, 0, 0), MAKELONG(0, 3));
      LeaveField(d);
      Focus(d, 211);
      EXPECT_EQ(Text(d, 211), "0") << "a value is edited at 15 digits";
      Press(d, IDOK);
    });
    EXPECT_EQ(machine.reg[10], 5) << "the last accepted value is stored";
  }
}

TEST_F(EditorTest, CancelLeavesTheCalculatorUnchanged) {
  machine.reg[0] = 1;
  machine.n = 3;
  machine.i = 0.05L;
  machine.cashFlowCounts[1] = 4;
  // Compared only after both editors have run, so a change made by either one is caught.
  const MachineState before = machine;
  for (WORD command : {kCmdEditRegisters, kCmdEditCashFlows}) {
    RunEditor(command, [command](HWND d) {
      Type(d, 200, "99");
      Type(d, 201, "98");
      if (command == kCmdEditCashFlows) {
        Type(d, 401, "7");
        Type(d, kRate, "12");
        Type(d, kLastFlow, "5");
        Press(d, kClearAll);
      }
      LeaveField(d);
      Press(d, IDCANCEL);
    });
  }
  EXPECT_EQ(std::memcmp(machine.reg, before.reg, sizeof machine.reg), 0);
  EXPECT_EQ(machine.n, before.n);
  EXPECT_EQ(machine.i, before.i);
  EXPECT_EQ(
      std::memcmp(machine.cashFlowCounts, before.cashFlowCounts, sizeof machine.cashFlowCounts), 0);
}

TEST_F(EditorTest, LastFlowFieldOpensAtOneAndEnablesTheRowsUpToIt) {
  machine.n = 0;
  RunEditor(kCmdEditCashFlows, [](HWND d) {
    EXPECT_EQ(Text(d, kLastFlow), "1");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, 201)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, 202)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, 402)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kRate)));
    struct {
      const char* typed;
      const char* shown;
      int lastEnabled;
    } cases[] = {{"25", "20", 20}, {"0", "1", 1}, {"a", "1", 1}, {"3", "3", 3}};
    // The cases run in one dialog, one after the other, so rows are both opened and closed again:
    // 20, then 1, then 3.
    for (const auto& c : cases) {
      Type(d, kLastFlow, c.typed);
      LeaveField(d);
      EXPECT_EQ(Text(d, kLastFlow), c.shown) << c.typed;
      // Starts at 2 because rows 0 and 1 are open for the lowest last flow, 1, and so for the
      // higher ones too.
      for (int row = 2; row <= 20; ++row) {
        EXPECT_EQ(bool(IsWindowEnabled(GetDlgItem(d, 200 + row))), row <= c.lastEnabled) << row;
        EXPECT_EQ(bool(IsWindowEnabled(GetDlgItem(d, 400 + row))), row <= c.lastEnabled) << row;
      }
    }
    Type(d, kLastFlow, "1");
    LeaveField(d);
    Press(d, IDOK);
  });
  EXPECT_EQ(machine.n, 1);
  // Enter while the field still has the focus stores the typed integer unchanged.
  RunEditor(kCmdEditCashFlows, [](HWND d) {
    Type(d, kLastFlow, "25");
    Press(d, IDOK);
  });
  EXPECT_EQ(machine.n, 25);
}

TEST_F(EditorTest, CalculateShowsNpvAndIrrOfTheEditedFlows) {
  machine.displayDigits = 2;
  RunEditor(kCmdEditCashFlows, [](HWND d) {
    // Typed first: moving on to field 200 leaves this one and enables row 2, which has to be open
    // before field 202 can take the focus.
    Type(d, kLastFlow, "2");
    Type(d, 200, "-1000");
    Type(d, 201, "500");
    Type(d, 202, "600");
    Type(d, kRate, "10");
    LeaveField(d);
    EXPECT_EQ(Text(d, kRate), " 10.00000 ");
    Press(d, kCalculate);
    EXPECT_EQ(Text(d, kNpv), "-49.59 ");
    EXPECT_EQ(Text(d, kIrr), " 6.39 %");
    // Leaving a field clears both results.
    Focus(d, 200);
    LeaveField(d);
    EXPECT_EQ(Text(d, kNpv), " ");
    EXPECT_EQ(Text(d, kIrr), " ");
    // No rate makes 100, 100 worth 0: the IRR is "Error", the NPV is shown.
    Type(d, kLastFlow, "1");
    Type(d, 200, "100");
    Type(d, 201, "100");
    // Flow 2 still holds 600 but lies beyond the last flow and is left out: 100 + 100 / 1.1 =
    // 190.91 at the rate of 10 typed earlier.
    Press(d, kCalculate);
    EXPECT_EQ(Text(d, kIrr), "Error");
    EXPECT_EQ(Text(d, kNpv), " 190.91 ");
    Press(d, IDCANCEL);
  });
  // A missing IRR is reported in its field alone, without a message box.
  EXPECT_TRUE(platform_test::MessageBoxLog().empty());
}

TEST_F(EditorTest, CopyPutsThePeriodsOnTheClipboardAsOemText) {
  RunEditor(kCmdEditCashFlows, [](HWND d) {
    Type(d, kLastFlow, "1");
    Type(d, 200, "100");
    Type(d, 400, "2");
    Type(d, 201, "-50");
    // Field 201 still has the focus here, so the -50 in the copied text also shows that Copy takes
    // in a field that has not been left yet.
    Press(d, kCopy);
    Press(d, IDCANCEL);
  });
  ASSERT_TRUE(OpenClipboard(startup.MainWindow));
  HGLOBAL block = GetClipboardData(CF_OEMTEXT);
  ASSERT_TRUE(block);
  // Copied into a string while the block is locked; the clipboard owns the block, so the test does
  // not free it.
  const std::string copied = static_cast<const char*>(GlobalLock(block));
  GlobalUnlock(block);
  CloseClipboard();
  EXPECT_EQ(copied, "Period\tCash Flow\r\n0\t100\r\n1\t100\r\n2\t-50\r\n");
}

TEST_F(EditorTest, ClearAllEmptiesEveryFieldAndKeepsTheRateEnabled) {
  machine.n = 5;
  machine.i = 0.1L;
  machine.reg[4] = 9;
  machine.cashFlowCounts[2] = 3;
  RunEditor(kCmdEditCashFlows, [](HWND d) {
    Type(d, 203, "12a");
    Press(d, kClearAll);
    EXPECT_EQ(Text(d, kLastFlow), "1");
    EXPECT_EQ(Text(d, 204), " 0.00 ");
    // Two decimals and not the rate's usual five, because Clear All puts the same text into the
    // rate as into the flows.
    EXPECT_EQ(Text(d, kRate), " 0.00 ");
    EXPECT_EQ(Text(d, 402), "");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kRate)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, 204)));
    Press(d, IDOK);
  });
  EXPECT_EQ(machine.reg[4], 0);
  EXPECT_EQ(machine.i, 0);
  EXPECT_EQ(machine.n, 1);
  EXPECT_EQ(machine.cashFlowCounts[2], 0);
}

TEST_F(EditorTest, FaultsAndCalculatorErrorsReachTheirBoxesAndTheDialogStaysOpen) {
  struct {
    const char* name;
    const char* rate;
    const char* count;
    const char* text;
  } cases[] = {
      // 1 + rate = 0: the arithmetic divides by zero.
      {"fault", "-100", "", "Bad Cash Flows!"},
      // (1 + rate) to the 200th power overflows in the mathematical library.
      {"calculator error", "1E300", "99", "Overflow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so that the size of 1 and entry 0 below refer to this case's box.
    platform_test::MessageBoxLog().clear();
    const std::string shownBefore = DisplayText();
    RunEditor(kCmdEditCashFlows, [&c](HWND d) {
      Type(d, kLastFlow, "2");
      Type(d, 200, "-1000");
      Type(d, 201, "500");
      Type(d, 401, c.count);
      Type(d, 202, "600");
      Type(d, 402, c.count);
      Type(d, kRate, c.rate);
      LeaveField(d);
      Press(d, kCalculate);
      EXPECT_TRUE(IsWindow(d));
      EXPECT_EQ(Text(d, kNpv), " ") << "the command was abandoned";
      ASSERT_EQ(platform_test::MessageBoxLog().size(), 1u);
      const auto& box = platform_test::MessageBoxLog()[0];
      EXPECT_EQ(box.text, c.text);
      EXPECT_EQ(box.caption, "Error...");
      // The box belongs to the editor, not to the main window behind it.
      EXPECT_EQ(box.owner, d);
      // The editor goes on working.
      Type(d, kRate, "10");
      Type(d, 401, "");
      Type(d, 402, "");
      LeaveField(d);
      Press(d, kCalculate);
      EXPECT_EQ(Text(d, kNpv), "-49.59 ");
      Press(d, IDCANCEL);
    });
    // The error went to the box alone: the calculator's display and entry state are not touched.
    EXPECT_EQ(DisplayText(), shownBefore);
    EXPECT_NE(machine.entryState, EntryState::ErrorShown);
  }
}

// On a colour screen the storage register editor's static texts let the "DLGBK" pattern show
// through; the cash-flow editor's keep the default white.
TEST_F(EditorTest, StaticTextsOverThePattern) {
  // `startup` is shared with the other tests, so the value is set back to 0 at the end.
  startup.ScreenColors = 32767;
  struct {
    WORD command;
    std::set<COLORREF> colours;
  } cases[] = {
      {kCmdEditRegisters, {RGB(0xC8, 0xC8, 0xC8), RGB(0xB0, 0xB0, 0xB0)}},
      {kCmdEditCashFlows, {RGB(255, 255, 255)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    std::set<COLORREF> seen;
    RunEditor(c.command, [&seen](HWND d) {
      // Paints the dialog now; otherwise the pixels could be read before the pattern and the texts
      // are drawn.
      UpdateWindow(d);
      // The left part of the label of row 0, which is right-aligned and short.
      HWND label;
      // Walks the children in order and stops at field 200, leaving `label` on the window just
      // before it. This relies on the label coming directly ahead of its field.
      for (HWND c = GetWindow(d, GW_CHILD); c && c != GetDlgItem(d, 200);
           c = GetWindow(c, GW_HWNDNEXT))
        label = c;
      HDC dc = GetDC(label);
      for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
          seen.insert(GetPixel(dc, x, y));
      ReleaseDC(label, dc);
      Press(d, IDCANCEL);
    });
    EXPECT_EQ(seen, c.colours);
  }
  startup.ScreenColors = 0;
}

TEST_F(EditorTest, EditorOkRefreshesTheOpenViewers) {
  // The viewer has to be open before the editor, since the point is that OK updates a window
  // already on the screen.
  SendMessage(startup.MainWindow, WM_COMMAND, kCmdFinRegViewer, 0);
  Pump();
  ASSERT_TRUE(viewers.FinRegViewer);
  RunEditor(kCmdEditCashFlows, [](HWND d) {
    Type(d, kRate, "7.5");
    Press(d, IDOK);
  });
  // The typed 7.5 is stored as a fraction and shown by the viewer as a percentage with two
  // decimals, though the viewer was not reopened.
  EXPECT_EQ(Text(viewers.FinRegViewer, 102), " 7.50 % ");
  // Closed here so that the viewer does not stay open into the next test.
  DestroyWindow(viewers.FinRegViewer);
  Pump();
}

}  // namespace
}  // namespace shell_test
