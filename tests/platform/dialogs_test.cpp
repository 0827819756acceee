// Controls and dialogs: a small template with edit fields, a list box and buttons. Focus
// notifications come in order, Enter presses the default button and Escape Cancel, Tab walks the
// tab stops, the edit field keeps its limit, controls sit where their dialog units say, and the
// list box answers its errors.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QWidget>
#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "platform/test_hooks.h"
#include "platform/window_internal.h"
#include "platform/windows.h"
#include "qt_test_support.h"

namespace {

// Opens a small dialog through the windowing layer, which draws with Qt widgets, and checks how it
// answers keys, messages and paint requests. The Dialogs fixture opens it modeless with
// TestDialog, which logs focus changes and clicks in `events`. Key() presses one key and empties
// the message queue, so the log is complete when it returns. Opening the dialog and calling
// SetFocus write to the log as well, so tests that compare the whole log clear it just before the
// keys. The ModalDialogs tests open dialogs of their own with other procedures, and several of
// them judge the painting by reading pixels.
constexpr int kFirst = 200, kSecond = 201, kList = 501, kClear = 120;

// The order matters: Tab visits the WS_TABSTOP items in this order, and the static "&Second" hands
// its mnemonic to the item after it. The list box has no WS_TABSTOP, so Tab passes it by. The
// static with id 300 is the label whose pixels the colour tests read.
const DialogItemTemplate kItems[] = {
    {"EDIT", "", kFirst, WS_BORDER | WS_TABSTOP | ES_RIGHT | ES_AUTOHSCROLL, 10, 10, 60, 12},
    {"STATIC", "&Second", 301, SS_LEFT, 10, 22, 60, 8},
    {"EDIT", "", kSecond, WS_BORDER | WS_TABSTOP, 10, 30, 60, 12},
    {"LISTBOX", "", kList, WS_BORDER | WS_VSCROLL, 80, 10, 80, 60},
    {"STATIC", "Label", 300, SS_RIGHT, 10, 50, 40, 8},
    {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 80, 40, 14},
    {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 60, 80, 40, 14},
    {"BUTTON", "Clear &All", kClear, BS_PUSHBUTTON | WS_TABSTOP, 110, 80, 40, 14},
};
// Positions and sizes are in dialog units, which depend on the font named here. Some tests copy
// this template and change the items or the point size.
const DialogTemplate kTemplate{"TESTDLG",
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                               10,
                               10,
                               170,
                               100,
                               "Test",
                               8,
                               "MS Sans Serif",
                               kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Shared at file scope because the dialog procedure is a plain function and has no way to reach
// the fixture.
std::vector<std::string> events;

// Returning TRUE for WM_INITDIALOG leaves the first focus to the dialog, which gives it to the
// first tab stop. The limit of 5 set there is what TypingReachesTheEditFieldUpToItsLimit relies
// on.
BOOL TestDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SendDlgItemMessage(dialog, kFirst, EM_LIMITTEXT, 5, 0);
      events.push_back("init");
      return TRUE;
    case WM_COMMAND: {
      // Messages use the 16-bit layout: the control's id is in wParam and the notification code in
      // the high word of lParam.
      WORD code = HIWORD(lParam);
      std::string name = std::to_string(wParam);
      if (code == EN_SETFOCUS) events.push_back("set " + name);
      if (code == EN_KILLFOCUS) events.push_back("kill " + name);
      if (code == BN_CLICKED) events.push_back("click " + name);
      return TRUE;
    }
  }
  return FALSE;
}

class Dialogs : public testing::Test {
 protected:
  void SetUp() override {
    // Cleared before the dialog is created, so that "init" is the first entry of the log.
    events.clear();
    dialog = CreateDialogIndirect(HINSTANCE(), &kTemplate, HWND(), TestDialog);
    ASSERT_TRUE(dialog);
    ShowWindow(dialog, SW_SHOW);
  }
  void TearDown() override { DestroyWindow(dialog); }
  // Keys through the dialog's own keyboard filter, as the main loop of a modeless dialog does.
  void Key(int vk, bool shift = false, const std::string& text = "", bool alt = false) {
    platform_test::PressKey(GetFocus() ? GetFocus() : dialog, vk, shift, false, alt, text);
    MSG m;
    while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
      // The filter gets each message first, because Tab, Enter, Escape and mnemonics are handled
      // there. A message it takes must not be dispatched as well. What it leaves is translated
      // into characters and goes to the focused control.
      if (!IsDialogMessage(dialog, &m)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
    }
  }
  HWND dialog;
};

TEST_F(Dialogs, InitDialogTrueFocusesTheFirstTabStop) {
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kFirst));
  ASSERT_GE(events.size(), 2u);
  // The focus moves only after the procedure has answered WM_INITDIALOG, so "init" comes before
  // "set 200".
  EXPECT_EQ(events[0], "init");
  EXPECT_EQ(events[1], "set 200");
}

TEST_F(Dialogs, TabWalksTheTabStopsWithNotificationsInOrder) {
  events.clear();
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kSecond));
  EXPECT_EQ(events, (std::vector<std::string>{"kill 200", "set 201"}));
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK)) << "the list box and the static are no stops";
  // Two steps back from OK pass the second field and reach the first, and a third wraps round to
  // the last button.
  Key(VK_TAB, true);
  Key(VK_TAB, true);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kFirst));
  Key(VK_TAB, true);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kClear)) << "Shift+Tab wraps to the last stop";
}

TEST_F(Dialogs, TabSelectsTheWholeTextOfTheEditFieldItReaches) {
  SetDlgItemText(dialog, kSecond, "12");
  Key(VK_TAB);
  ASSERT_EQ(GetFocus(), GetDlgItem(dialog, kSecond));
  // The start of the selection is in the low word and its end in the high word: 0 to 2 covers both
  // characters of "12". If Tab only placed the caret, typing 7 would leave three characters.
  EXPECT_EQ(SendDlgItemMessage(dialog, kSecond, EM_GETSEL, 0, 0), MAKELONG(0, 2));
  Key('7', false, "7");
  char text[16];
  GetDlgItemText(dialog, kSecond, text, sizeof text);
  EXPECT_STREQ(text, "7") << "typing replaces what Tab selected";
}

TEST_F(Dialogs, EnterPressesTheDefaultButtonWithoutMovingTheFocus) {
  events.clear();
  Key(VK_RETURN, false, "\r");
  // The whole log is compared, so a focus change to OK and back would show up as extra entries.
  EXPECT_EQ(events, (std::vector<std::string>{"click 1"}));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kFirst));
}

TEST_F(Dialogs, EnterOnAFocusedButtonPressesThatOneAndEscapeIsCancel) {
  // This moves the focus and logs it, hence the clearing on the next line. Escape then clicks
  // Cancel (id 2) although another button has the focus.
  SetFocus(GetDlgItem(dialog, kClear));
  events.clear();
  Key(VK_RETURN, false, "\r");
  Key(VK_ESCAPE, false, "\x1b");
  EXPECT_EQ(events, (std::vector<std::string>{"click 120", "click 2"}));
}

// What a keyboard user sees of the buttons: the one Enter presses (the focused push button, else
// the default) has a heavy dark border, the focused one a dotted rectangle inside; each Tab
// changes the picture.
TEST_F(Dialogs, TheFocusedAndTheDefaultButtonShowIt) {
  struct Look {
    bool heavy, dotted;
  };
  // Paints the button into an image and samples it. The four points for the heavy border lie one
  // pixel in from each edge, where a border one pixel wide would not reach. For the dotted
  // rectangle a single dark pixel in row 4 is enough, since the dots leave gaps; only the middle
  // half of the width is searched.
  auto look = [this](int id) {
    QWidget* b = platform_internal::Win(GetDlgItem(dialog, id))->widget;
    b->update();
    const QImage image = b->grab().toImage();
    const QColor text = b->palette().color(QPalette::WindowText);
    auto dark = [&](int x, int y) { return QColor(image.pixel(x, y)) == text; };
    const int w = image.width(), h = image.height(), mid = h / 2;
    bool dotted = false;
    for (int x = w / 4; x < 3 * w / 4; ++x)  // the dotted line along the top, over no label
      dotted |= QColor(image.pixel(x, 4)) == b->palette().color(QPalette::ButtonText);
    return Look{dark(1, mid) && dark(w - 2, mid) && dark(w / 2, 1) && dark(w / 2, h - 2), dotted};
  };
  auto expect = [&](const char* where, Look ok, Look cancel, Look clear) {
    const int ids[] = {IDOK, IDCANCEL, kClear};
    const Look wanted[] = {ok, cancel, clear};
    for (int k = 0; k < 3; ++k) {
      const Look seen = look(ids[k]);
      EXPECT_EQ(seen.heavy, wanted[k].heavy) << where << ", button " << ids[k];
      EXPECT_EQ(seen.dotted, wanted[k].dotted) << where << ", button " << ids[k];
    }
  };
  platform_internal::Win(dialog)->frame->activateWindow();  // Qt's focus is in the active window
  platform_test::PumpMessages();
  ASSERT_EQ(GetFocus(), GetDlgItem(dialog, kFirst));
  expect("focus in the field", {true, false}, {false, false}, {false, false});
  SetFocus(GetDlgItem(dialog, IDOK));
  expect("focus on OK", {true, true}, {false, false}, {false, false});
  Key(VK_TAB);
  ASSERT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
  expect("Tab to Cancel", {false, false}, {true, true}, {false, false});
  {  // the default button then looks as any other: no tint of Qt's default look either
    auto* ok = qobject_cast<QPushButton*>(platform_internal::Win(GetDlgItem(dialog, IDOK))->widget);
    ASSERT_TRUE(ok && ok->isDefault());
    const QImage asDefault = ok->grab().toImage();
    // The two pictures differ only in Qt's default flag. It is set again before the comparison
    // because the steps below need OK to be the default button once more.
    ok->setDefault(false);
    const QImage plain = ok->grab().toImage();
    ok->setDefault(true);
    EXPECT_EQ(asDefault, plain);
  }
  Key(VK_TAB);
  expect("Tab to Clear All", {false, false}, {false, false}, {true, true});
  Key(VK_TAB);
  ASSERT_EQ(GetFocus(), GetDlgItem(dialog, kFirst));
  expect("Tab back to the field", {true, false}, {false, false}, {false, false});
}

// Each case sets the focus, presses one letter and compares the whole log. Where the focus already
// is on the target, as in the third case, only the click is expected.
TEST_F(Dialogs, MnemonicsPressButtonsAndFocusTheControlAfterAStatic) {
  struct Case {
    int focus;  // the control with the focus before the key
    bool alt;
    char letter;
    std::vector<std::string> events;
    int focusAfter;
  };
  const Case cases[] = {
      {kFirst, true, 'a', {"kill 200", "click 120"}, kClear},  // Alt+A presses "Clear &All"
      {kFirst, true, 's', {"kill 200", "set 201"}, kSecond},   // "&Second" is before kSecond
      {kClear, false, 'a', {"click 120"}, kClear},  // the letter alone outside an edit field
      {kFirst, false, 'a', {}, kFirst},             // ... but typed into one
      {kFirst, true, 'q', {}, kFirst},              // a letter no control has
  };
  for (const Case& c : cases) {
    SetFocus(GetDlgItem(dialog, c.focus));
    // Emptied for each case, since the fourth one types an "a" into this field. After the last
    // case the text therefore shows what Alt+Q alone did.
    SetDlgItemText(dialog, kFirst, "");
    events.clear();
    // Virtual-key codes of letters are the capital letters, while the text carries the letter as
    // typed.
    Key(std::toupper(c.letter), false, std::string(1, c.letter), c.alt);
    EXPECT_EQ(events, c.events) << c.letter << " alt " << c.alt;
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, c.focusAfter)) << c.letter << " alt " << c.alt;
  }
  char typed[8];
  GetDlgItemText(dialog, kFirst, typed, sizeof typed);
  EXPECT_STREQ(typed, "");  // Alt+Q typed nothing
}

TEST_F(Dialogs, TypingReachesTheEditFieldUpToItsLimit) {
  for (char c : std::string("1234567"))
    Key('0' + (c - '0'), false, std::string(1, c));
  char text[32];
  GetDlgItemText(dialog, kFirst, text, sizeof text);
  EXPECT_STREQ(text, "12345");
  SetDlgItemText(dialog, kSecond, "1,234.5");
  GetDlgItemText(dialog, kSecond, text, sizeof text);
  EXPECT_STREQ(text, "1,234.5");
  // An end beyond the text is cut to its length, so 0xFFFF selects all: "1,234.5" has 7 characters
  // and the selection reads back as 0 to 7.
  SendDlgItemMessage(dialog, kSecond, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  LRESULT sel = SendDlgItemMessage(dialog, kSecond, EM_GETSEL, 0, 0);
  EXPECT_EQ(LOWORD(sel), 0);
  EXPECT_EQ(HIWORD(sel), 7);
}

TEST_F(Dialogs, ControlsSitWhereTheirDialogUnitsSay) {
  RECT du{10, 30, 60, 12};  // position, then size, each converted on its own
  MapDialogRect(dialog, &du);
  RECT r;
  // This gives screen coordinates, so the corner is brought into the dialog's client area before
  // it is compared with the converted units.
  GetWindowRect(GetDlgItem(dialog, kSecond), &r);
  POINT p{r.left, r.top};
  ScreenToClient(dialog, &p);
  EXPECT_EQ(p.x, du.left);
  EXPECT_EQ(p.y, du.top);
  EXPECT_EQ(r.right - r.left, du.right);
  EXPECT_EQ(r.bottom - r.top, du.bottom);
  EXPECT_GT(du.right, 60) << "dialog units are larger than pixels";
}

TEST_F(Dialogs, ListBoxAddsLinesAndAnswersErrors) {
  HWND list = GetDlgItem(dialog, kList);
  // Adding a line answers its index, counted from zero; a null string answers LB_ERR and adds
  // nothing. LB_GETTEXT answers the length of the text, 6 for "second".
  EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("first")), 0);
  EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("second")), 1);
  EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 2);
  char line[16];
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line)), 6);
  EXPECT_STREQ(line, "second");
  // Two lines are there already, so the count starts at 2 and the loop fills the list to its
  // limit. The next line must be refused with LB_ERRSPACE.
  for (int k = 2; k < kListBoxMaxLines; ++k) {
    ASSERT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x")), k);
  }
  EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x")), LB_ERRSPACE);
}

BOOL ModalDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // DialogBox does not return until the dialog ends, so the test can't press keys from outside.
    // The posted message is handled once the modal loop runs, after the first field has got the
    // focus.
    PostMessage(dialog, WM_USER + 9, 0, 0);
    return TRUE;
  }
  if (message == WM_USER + 9) {
    // Typed into the focused field, then Enter: OK ends the dialog.
    platform_test::PressKey(GetFocus(), '7', false, false, false, "7");
    platform_test::PressKey(GetFocus(), VK_RETURN, false, false, false, "\r");
    return TRUE;
  }
  if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
    char text[8];
    GetDlgItemText(dialog, kFirst, text, sizeof text);
    // The result carries the typed text out: "7" gives 100 + 7 = 107, while Cancel would give 0.
    EndDialog(dialog, wParam == IDOK ? 100 + atoi(text) : 0);
    return TRUE;
  }
  return FALSE;
}

TEST(ModalDialogs, DialogBoxDisablesTheOwnerAndAnswersTheEndDialogValue) {
  HWND owner = CreateWindow(RecordingClass(), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                            200, HWND(), HMENU(), HINSTANCE());
  // DialogBox finds its template by name, so it must be registered first. The lower-case "testdlg"
  // still finds "TESTDLG", and an unknown name answers -1.
  AddDialogTemplate(&kTemplate);
  EXPECT_EQ(DialogBox(HINSTANCE(), "testdlg", owner, ModalDialog), 107);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(DialogBox(HINSTANCE(), "no such dialog", owner, ModalDialog), -1);
  DestroyWindow(owner);
}

int ctlColorAsked = 0;
// Answers colours for statics only: red text on a green brush, with a transparent background mode
// so that the brush shows between the strokes. The brush is static, so it is created once and
// stays valid after the procedure returns its id.
BOOL ColouringDialog(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLOR && HIWORD(lParam) == CTLCOLOR_STATIC) {
    ++ctlColorAsked;
    SetBkMode(HDC(wParam), TRANSPARENT);
    SetTextColor(HDC(wParam), RGB(255, 0, 0));
    static HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    return static_cast<BOOL>(green.id);
  }
  return message == WM_INITDIALOG;
}

TEST(ModalDialogs, StaticsPaintWithTheColoursTheParentAnswers) {
  HWND dialog = CreateDialogIndirect(HINSTANCE(), &kTemplate, HWND(), ColouringDialog);
  ShowWindow(dialog, SW_SHOW);
  UpdateWindow(dialog);
  EXPECT_GT(ctlColorAsked, 0);
  HWND label = GetDlgItem(dialog, 300);
  HDC dc = GetDC(label);
  RECT r;
  GetClientRect(label, &r);
  int green = 0, red = 0;
  for (int y = 0; y < r.bottom; ++y) {
    for (int x = 0; x < r.right; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      // Background pixels must match exactly, but for the text any clearly red pixel counts,
      // because smoothed strokes mix red with green.
      green += c == RGB(0, 255, 0);
      red += GetRValue(c) > 128 && GetGValue(c) < 128;
    }
  }
  ReleaseDC(label, dc);
  EXPECT_GT(green, r.right * r.bottom / 2);
  EXPECT_GT(red, 3) << "the text is red";
  DestroyWindow(dialog);
}

// The shapes a static draws by its style: a rectangle fills its area with its colour, a frame
// draws the one-pixel edge only and leaves the dialog's own colour inside.
BOOL BlueDialog(HWND, UINT message, WPARAM, LPARAM lParam) {
  // Blue is the colour of none of the shapes, so a pixel inside a frame shows whether the dialog's
  // own background was left alone.
  if (message == WM_CTLCOLOR && HIWORD(lParam) == CTLCOLOR_DLG) {
    static HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    return static_cast<BOOL>(blue.id);
  }
  return message == WM_INITDIALOG;
}

TEST(ModalDialogs, StaticRectanglesFillAndFramesEdgeInTheirStylesColour) {
  struct Shape {
    DWORD style;
    COLORREF colour;
    bool framed;
  };
  const Shape shapes[] = {
      {SS_BLACKRECT, RGB(0, 0, 0), false},       {SS_GRAYRECT, RGB(128, 128, 128), false},
      {SS_WHITERECT, RGB(255, 255, 255), false}, {SS_BLACKFRAME, RGB(0, 0, 0), true},
      {SS_GRAYFRAME, RGB(128, 128, 128), true},  {SS_WHITEFRAME, RGB(255, 255, 255), true},
  };
  constexpr int kCount = static_cast<int>(std::size(shapes));
  DialogItemTemplate items[kCount];
  for (int k = 0; k < kCount; ++k) {
    // The shapes stand in one row, 20 units wide and 24 apart. The sixth starts at 4 + 24 * 5 =
    // 124 and ends at 144, inside the dialog's width of 170.
    items[k] = {"STATIC",
                "",
                static_cast<int16_t>(400 + k),
                shapes[k].style,
                static_cast<int16_t>(4 + 24 * k),
                4,
                20,
                20};
  }
  DialogTemplate t = kTemplate;
  t.items = items;
  t.itemCount = kCount;
  HWND dialog = CreateDialogIndirect(HINSTANCE(), &t, HWND(), BlueDialog);
  ShowWindow(dialog, SW_SHOW);
  UpdateWindow(dialog);
  for (int k = 0; k < kCount; ++k) {
    HWND shape = GetDlgItem(dialog, 400 + k);
    RECT r;
    GetClientRect(shape, &r);
    ASSERT_GT(r.right, 4);
    ASSERT_GT(r.bottom, 4);
    HDC dc = GetDC(shape);
    const COLORREF inside = shapes[k].framed ? RGB(0, 0, 255) : shapes[k].colour;
    EXPECT_EQ(GetPixel(dc, 0, 0), shapes[k].colour) << "shape " << k;
    EXPECT_EQ(GetPixel(dc, r.right - 1, r.bottom - 1), shapes[k].colour) << "shape " << k;
    // The pixel next to the corner tells an edge one pixel wide from a thicker one; the corners
    // alone could not.
    EXPECT_EQ(GetPixel(dc, 1, 1), inside) << "shape " << k;
    EXPECT_EQ(GetPixel(dc, r.right / 2, r.bottom / 2), inside) << "shape " << k;
    ReleaseDC(shape, dc);
  }
  DestroyWindow(dialog);
}

// A parent that answers no colours of its own gets the window's defaults: black text on white.
BOOL PlainDialog(HWND, UINT message, WPARAM, LPARAM) {
  // WM_CTLCOLOR gets FALSE here, which means that the parent has no brush to offer.
  return message == WM_INITDIALOG;
}

TEST(ModalDialogs, StaticsOfAParentWithoutColoursDrawBlackOnWhite) {
  HWND dialog = CreateDialogIndirect(HINSTANCE(), &kTemplate, HWND(), PlainDialog);
  ShowWindow(dialog, SW_SHOW);
  UpdateWindow(dialog);
  HWND label = GetDlgItem(dialog, 300);
  HDC dc = GetDC(label);
  RECT r;
  GetClientRect(label, &r);
  int white = 0, black = 0;
  for (int y = 0; y < r.bottom; ++y) {
    for (int x = 0; x < r.right; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      white += c == RGB(255, 255, 255);
      black += c == RGB(0, 0, 0);
    }
  }
  ReleaseDC(label, dc);
  EXPECT_GT(white, r.right * r.bottom / 2);
  EXPECT_GT(black, 3) << "the text's full strokes are black";
  DestroyWindow(dialog);
}

// A raster face too small to exist: 6-point "MS Sans Serif" is laid out as the 8-point face.
TEST(ModalDialogs, SixPointMsSansSerifLaysOutAsEightPoint) {
  // Measures the font's base units. Dialog units are quarters of the base width and eighths of the
  // base height, so 400 by 800 units come out as a hundred times each, and small differences
  // between fonts are not lost in rounding.
  auto units = [](int16_t points) {
    DialogTemplate t = kTemplate;
    t.pointSize = points;
    HWND dialog = CreateDialogIndirect(HINSTANCE(), &t, HWND(), ColouringDialog);
    RECT r = {0, 0, 400, 800};
    MapDialogRect(dialog, &r);
    DestroyWindow(dialog);
    return std::make_pair(r.right, r.bottom);
  };
  EXPECT_EQ(units(6), units(8));
  // Pairs compare by width first, and by height only if the widths are equal.
  EXPECT_LT(units(8), units(12));
}

// The colours a parent answers are those of an enabled control: a disabled one keeps the
// style's disabled text colour.
TEST(ModalDialogs, DisabledEditFieldKeepsItsDisabledLookUnderTheParentsColours) {
  HWND dialog = CreateDialogIndirect(HINSTANCE(), &kTemplate, HWND(), ColouringDialog);
  ShowWindow(dialog, SW_SHOW);
  HWND field = GetDlgItem(dialog, kSecond);
  EnableWindow(field, FALSE);
  platform_internal::WindowRecord* w = platform_internal::Win(field);
  ASSERT_TRUE(w && w->widget);
  w->widget->grab();  // a paint asks the parent for colours
  // Read after the grab, so that it includes anything the paint has set. The disabled text colour
  // must still differ from the active one.
  const QPalette& palette = w->widget->palette();
  EXPECT_NE(palette.color(QPalette::Disabled, QPalette::Text),
            palette.color(QPalette::Active, QPalette::Text));
  DestroyWindow(dialog);
}

}  // namespace
