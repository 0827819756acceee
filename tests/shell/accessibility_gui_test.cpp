// The face through Qt's accessibility interfaces, as a screen reader meets it: the display's
// reading and its value-change announcements, the keys as buttons with their functions, their
// tool tips, and a key pressed through its interface.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "shell_gui_fixture.h"

namespace shell_test {
namespace {

// The widget's "numiraWindow" property holds the id of its window handle, so a scan of the
// application's widgets leads from an HWND to its QWidget. A widget without the property reads as
// 0 here, so pass the handle of a real window.
QWidget* WidgetOf(HWND hwnd) {
  for (QWidget* widget : QApplication::allWidgets())
    if (widget->property("numiraWindow").toInt() == hwnd.id) return widget;
  return nullptr;
}

// Null when no widget carries the handle, which is why the tests assert on the result before using
// it. Qt's accessibility cache owns the interface, so callers must not delete it.
QAccessibleInterface* InterfaceOf(HWND hwnd) {
  QWidget* widget = WidgetOf(hwnd);
  return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// The values announced, oldest first, with their windows.
std::vector<std::pair<HWND, std::string>> announced;
// The observer is a plain function with no context argument, so what it hears goes into the
// file-scope list. The text is copied into a std::string and need not outlive the call.
void Announced(HWND hwnd, const char* value) {
  announced.push_back({hwnd, value});
}

// Other windows may announce values too, so the list is filtered by window. The order is kept,
// which makes back() the latest announcement for that window.
std::vector<std::string> AnnouncedFor(HWND hwnd) {
  std::vector<std::string> out;
  for (const auto& [window, value] : announced)
    if (window == hwnd) out.push_back(value);
  return out;
}

// The cases run on one calculator without a reset, so each reading builds on the one before and
// their order matters. Enter turns the typed 1,234.5 into 1,234.50; then 2 EEX 5 CHS enters 2 with
// exponent -5, and f adds its annunciator. In the last case g takes the place of f, and the entry
// now reads as the number 0.00002.
TEST_F(ShellTest, TheDisplayReadsAsItsTextExponentAndAnnunciators) {
  QAccessibleInterface* display = InterfaceOf(face.displayWindow);
  ASSERT_TRUE(display);
  EXPECT_EQ(display->role(), QAccessible::StaticText);
  EXPECT_EQ(display->text(QAccessible::Description).toStdString(), "Display");
  ASSERT_TRUE(display->textInterface());

  const struct {
    std::vector<int> keys;
    const char* reading;
  } cases[] = {
      {{kKey1, kKey2, kKey3, kKey4, kKeyPoint, kKey5}, "1,234.5"},
      {{kKeyEnter}, "1,234.50"},
      {{kKey2, kKeyEEX, kKey5, kKeyCHS, kKeyF}, "2.  -005  [f]"},
      {{kKeyG, kKey7}, "0.00002  [BEGIN]"},  // g BEG,
  };
  SetAccessibleValueObserver(Announced);
  for (const auto& c : cases) {
    // Without this, an announcement left from the previous case could stand in for a missing one.
    announced.clear();
    for (int key : c.keys)
      SendMessage(startup.MainWindow, WM_COMMAND, static_cast<WPARAM>(key), 0);
    Pump();
    EXPECT_EQ(display->text(QAccessible::Value).toStdString(), c.reading);
    // A screen reader reads it as the display's name and its text.
    EXPECT_EQ(display->text(QAccessible::Name).toStdString(), c.reading);
    QAccessibleTextInterface* text = display->textInterface();
    // The end offset is exclusive, so 0 to characterCount() takes in the whole text.
    EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), c.reading);
    // Each refresh is announced, the last with what the display now shows.
    const std::vector<std::string> forDisplay = AnnouncedFor(face.displayWindow);
    // Stops the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(forDisplay.empty()) << c.reading;
    EXPECT_EQ(forDisplay.back(), c.reading);
  }
  // Takes the observer off, so windows used by later tests do not go on adding to the list.
  SetAccessibleValueObserver(nullptr);
}

// The name and description are worded for speech, while the tool tip keeps the short key labels
// and adds the keystroke. Sigma has no f function, so its description starts at g; Divide has
// neither and its description is empty.
TEST_F(ShellTest, KeysAreButtonsNamedByLabelWithTheirFunctionsAndKeystroke) {
  const struct {
    int code;
    const char* name;
    const char* description;
    const char* tip;
  } cases[] = {
      {kKeyN, "n", "f: Amortize, g: 12 times", "n, f: AMORT, g: 12x (keyboard: N)"},
      {kKey7, "7", "f: Fix 7, g: Begin", "7, f: FIX7, g: BEG (keyboard: 7)"},
      {kKeyRollDown, "Roll down", "f: Clear program, g: Go to",
       "Rv, f: CLEAR-PRGM, g: GTO (keyboard: Down)"},
      {kKeyRunStop, "Run stop", "f: Program run, g: Pause",
       "R/S, f: P/R, g: PSE (keyboard: Ctrl+R)"},
      {kKeySigma, "Sigma plus", "g: Sigma minus", "S+, g: S- (keyboard: U)"},
      {kKeyPercentDiff, "Delta percent", "f: Sum of the years' digits, g: Fractional part",
       "D%, f: SOYD, g: FRAC (keyboard: D)"},
      {kKeyDivide, "Divide", "", "/ (keyboard: /)"},
      {kKeyMultiply, "Multiply", "", "* (keyboard: *)"},
      {kKeyOn, "On", "", "ON"},  // no keystroke presses Off
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HWND button = KeyButtonFor(c.code);
    QAccessibleInterface* key = InterfaceOf(button);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->role(), QAccessible::Button);
    EXPECT_EQ(key->text(QAccessible::Name).toStdString(), c.name);
    EXPECT_EQ(key->text(QAccessible::Description).toStdString(), c.description);
    // The tip is read from the widget itself, not through the accessible interface.
    EXPECT_EQ(WidgetOf(button)->toolTip().toStdString(), c.tip);
  }
}

// Every label of the face is a text named as it reads; the sigma labels in words.
TEST_F(ShellTest, LabelsAreTextsNamedByTheirText) {
  const struct {
    HWND label;
    const char* name;
  } cases[] = {
      {face.fLabels[0][0], "AMORT"},       {face.gLabels[0][0], "12 x"},
      {face.groupLabels[0], "BOND"},       {face.fLabels[2][1], "Sigma"},
      {face.gLabels[3][8], "Sigma minus"}, {face.gLabels[1][5], "dt DYS"},
  };
  for (const auto& c : cases) {
    QAccessibleInterface* label = InterfaceOf(c.label);
    ASSERT_TRUE(label) << c.name;
    EXPECT_EQ(label->role(), QAccessible::StaticText);
    EXPECT_EQ(label->text(QAccessible::Name).toStdString(), c.name);
  }
  int unnamed = 0;
  // Entries of the grid may be null, and those are passed over. Counting the empty names extends
  // the check from the samples above to the whole g row set.
  for (const auto& row : face.gLabels)
    for (HWND label : row)
      if (label && InterfaceOf(label)->text(QAccessible::Name).isEmpty()) ++unnamed;
  EXPECT_EQ(unnamed, 0);
}

// No mouse event is sent, yet the press must both key the digit and be recorded with the click
// source, just as a pointer click would be.
TEST_F(ShellTest, AKeyPressedThroughItsInterfaceIsAClick) {
  QAccessibleInterface* five = InterfaceOf(KeyButtonFor(kKey5));
  ASSERT_TRUE(five);
  QAccessibleActionInterface* action = five->actionInterface();
  ASSERT_TRUE(action);
  // Checked first, so that a missing press action fails here and not as a puzzling wrong x below.
  ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
  action->doAction(QAccessibleActionInterface::pressAction());
  Pump();
  EXPECT_EQ(machine.x, 5);
  EXPECT_EQ(machine.keySource, kSourceClick);
}

}  // namespace
}  // namespace shell_test
