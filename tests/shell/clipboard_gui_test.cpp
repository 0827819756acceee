// The clipboard exchange of x: the texts Paste accepts and refuses under the separators of the
// moment, what Copy puts on the clipboard, and the stack after a paste.
#include "shell_gui_fixture.h"

namespace shell_test {
namespace {

// Puts `bytes` on the clipboard as a CF_TEXT block of exactly that many bytes.
void PutClipboardBlock(const std::string& bytes) {
  // The clipboard needs a moveable block. No terminating zero is added, so a caller can test how
  // the block's size bounds the text.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes.size()));
  ASSERT_TRUE(block);
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  // The order is fixed: the clipboard must be open to be emptied or filled, and emptying it drops
  // the earlier formats and gives this window ownership.
  ASSERT_TRUE(OpenClipboard(startup.MainWindow));
  EmptyClipboard();
  // From here the clipboard owns the block, so it is not freed in this function.
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

// The zero counts towards the block's size: "42" makes a block of 3 bytes.
void PutClipboardText(const std::string& text) {
  PutClipboardBlock(text + '\0');
}

// Gives "<busy>" when the clipboard cannot be opened and an empty string when it holds no CF_TEXT,
// so a failed comparison tells the two apart.
std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(startup.MainWindow)) return "<busy>";
  if (HGLOBAL data = GetClipboardData(CF_TEXT)) {
    // Copies up to the terminating zero while the block is still locked; the pointer must not be
    // used after the unlock.
    text = static_cast<const char*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

// For a refused text, value is still checked: it is what ClipboardNumber must leave in its output.
struct PasteCase {
  const char* text;
  char thousands, decimal, currency;
  bool accepted;
  Real value;
};

TEST_F(ShellTest, PasteAcceptsNumbersInTheSeparatorsOfTheMoment) {
  // The pound sign and the 5 are separate literals because a hex escape would otherwise take the 5
  // as one more digit.
  const PasteCase cases[] = {
      {"$1,234.50 ", ',', '.', '$', true, 1234.5L},
      {"1.234,5", '.', ',', '$', true, 1234.5L},
      {"12 345", ',', '.', '$', true, 12345},
      {"1-2", ',', '.', '$', true, 1},  // the conversion stops at the minus sign
      {" \t\r\n", ',', '.', '$', true, 0},
      {"$", ',', '.', '$', true, 0},
      {"9.99E999", ',', '.', '$', true, 9.99e999L},
      {"-2.5e-3", ',', '.', '$', true, -0.0025L},
      {"1e1000", ',', '.', '$', false, 0},  // beyond the display's range
      {"12a", ',', '.', '$', false, 0},
      {"1;2", ',', '.', '$', false, 0},
      {"\xA3"
       "5",
       ',', '.', '\xA3', true, 5},  // a currency symbol of Windows-1252
  };
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.text);
    machine.thousandsSeparator = c.thousands;
    machine.decimalChar = c.decimal;
    machine.currencySymbol = c.currency;
    PutClipboardText(c.text);
    // No case expects -1, so each one also proves that the output was written, with 0 for a
    // refused text.
    Real value = -1;
    EXPECT_EQ(ClipboardNumber(startup.MainWindow, &value), c.accepted);
    EXPECT_EQ(value, c.value);
  }
}

TEST_F(ShellTest, ABlockOfAHundredBytesOrMoreIsNotLookedAt) {
  // 98 ones are a number near 1.1e97, well within range, so only the block's size decides between
  // this case and the next.
  PutClipboardBlock(std::string(98, '1') + '\0');  // 99 bytes
  EXPECT_TRUE(ClipboardNumber(startup.MainWindow, nullptr));
  PutClipboardBlock(std::string(99, '1') + '\0');  // 100 bytes
  EXPECT_FALSE(ClipboardNumber(startup.MainWindow, nullptr));
  PutClipboardBlock("5");  // no terminating zero: the block's size bounds the text
  Real value = 0;
  EXPECT_TRUE(ClipboardNumber(startup.MainWindow, &value));
  EXPECT_EQ(value, 5);
}

// The registers start with different values, so each move can be traced: 1, 2 and 3 go up one
// place and the 4 in t is lost. The lift happens although liftEnabled is false, and the flag stays
// false afterwards.
TEST_F(ShellTest, PasteLiftsTheStackAndShowsTheNumber) {
  machine.x = 1;
  machine.y = 2;
  machine.z = 3;
  machine.t = 4;
  machine.lastX = 9;
  machine.entryState = EntryState::Idle;
  machine.liftEnabled = false;
  PutClipboardText("42");
  SendMessage(startup.MainWindow, WM_COMMAND, kCmdPaste, 0);
  EXPECT_EQ(machine.x, 42);
  EXPECT_EQ(machine.y, 1);
  EXPECT_EQ(machine.z, 2);
  EXPECT_EQ(machine.t, 3);
  EXPECT_EQ(machine.lastX, 9);
  EXPECT_FALSE(machine.liftEnabled);
  EXPECT_EQ(machine.entryState, EntryState::Idle);
  EXPECT_FALSE(mainWindowState.StateDirty);
  EXPECT_EQ(DisplayText(), " 42.00");

  // A refused text must not lift the stack either: a lift would have left 42 in y.
  PutClipboardText("forty-two");
  SendMessage(startup.MainWindow, WM_COMMAND, kCmdPaste, 0);
  EXPECT_EQ(machine.x, 42);
  EXPECT_EQ(machine.y, 1);
}

TEST_F(ShellTest, CopyPutsFifteenDigitsWithTheDecimalCharacterWhateverTheDisplayShows) {
  const struct {
    Real x;
    char thousands, decimal;
    const char* text;
  } cases[] = {{1.0L / 3, ',', '.', "0.333333333333333"},
               {1.0L / 3, '.', ',', "0,333333333333333"},
               {1e20L, '.', ',', "1E+20"},
               {-1234.5L, ',', '.', "-1234.5"},
               {-1234.5L, '.', ',', "-1234,5"},
               {-1234.5L, 0, ',', "-1234,5"},
               {0, '.', ',', "0"},
               {1.5e-5L, '.', ',', "1,5E-05"}};
  // Four display digits would cut 1/3 to 0.3333, so the fifteen digits expected show that Copy
  // does not take the display's text.
  machine.displayDigits = 4;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    machine.thousandsSeparator = c.thousands;
    machine.decimalChar = c.decimal;
    machine.x = c.x;
    platform_test::PressKey(startup.MainWindow, 'C', false, true, false, "\x03");  // Ctrl+C
    Pump();
    EXPECT_EQ(ClipboardText(), c.text);
  }
}

// The first character of each pair is the thousands separator, the second the decimal character.
TEST_F(ShellTest, ACopyPastesBackAsTheSameNumberUnderEitherSeparators) {
  for (const char* separators : {",.", ".,"}) {
    SCOPED_TRACE(separators);
    machine.thousandsSeparator = separators[0];
    machine.decimalChar = separators[1];
    machine.x = 1234.5L;
    SendMessage(startup.MainWindow, WM_COMMAND, kCmdCopy, 0);
    SendMessage(startup.MainWindow, WM_COMMAND, kCmdPaste, 0);
    EXPECT_EQ(machine.x, 1234.5L);
    // x held the number before the paste, so x alone would prove nothing. The same number in y
    // shows that the paste was accepted and lifted the stack.
    EXPECT_EQ(machine.y, 1234.5L);
  }
}

}  // namespace
}  // namespace shell_test
