// The dialog templates of the two register editors, "EDITREG" and "EDITCF": modal frames with a
// system menu in the 6-point "MS Sans Serif". Value fields are 200 + j, count fields 400 + j; the
// rows are laid out by a loop, column by column, so that Tab walks down one column first.
#include <array>

#include "resources/app_resources.h"

namespace {

// Builds the control lists of two dialogs at compile time and publishes each through a template.
// One lambda per dialog fills a fixed-capacity list by calling Add, a constexpr constant keeps the
// result, and the template at the end points into that constant's array and takes its count. The
// order of the Add calls is the order of the controls and therefore the Tab order. Field ids are
// computed from the row index j, so changing a loop's bounds changes ids as well as the layout.
constexpr DWORD kEditorStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kText = SS_LEFT | SS_NOPREFIX;
constexpr DWORD kRightText = SS_RIGHT | SS_NOPREFIX;
constexpr DWORD kCentredText = SS_CENTER | SS_NOPREFIX;
// ES_AUTOHSCROLL lets a value run past the width of its field. The count field lacks it, so typing
// there stops when the field is full.
constexpr DWORD kValueField = ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kCountField = ES_CENTER | WS_BORDER | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDefaultButton = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr int16_t kNoId = -1;

// EDITCF indexes this with j from 0 to 20, so it needs all 21 names; EDITREG takes the first ten
// for its left column.
constexpr const char* kRowNames[] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",
                                     "7",  "8",  "9",  "10", "11", "12", "13",
                                     "14", "15", "16", "17", "18", "19", "20 (FV)"};
constexpr const char* kDotNames[] = {".0", ".1", ".2", ".3", ".4", ".5", ".6", ".7", ".8", ".9"};

// N is the capacity, count the number of places used. Because the lists are built in constexpr
// initialisers, an Add beyond N fails to compile instead of writing past the array.
template <std::size_t N>
struct Items {
  std::array<DialogItemTemplate, N> item{};
  int count = 0;
  constexpr void Add(const char* className, const char* text, int id, DWORD style, int x, int y,
                     int cx, int cy) {
    // The casts are needed because braces refuse to narrow an int parameter to int16_t.
    item[count++] = {className,
                     text,
                     static_cast<int16_t>(id),
                     style,
                     static_cast<int16_t>(x),
                     static_cast<int16_t>(y),
                     static_cast<int16_t>(cx),
                     static_cast<int16_t>(cy)};
  }
};

// --- "EDITREG": R0..R9 on the left, R.0..R.9 on the right --------------------------------------

constexpr auto kEditReg = [] {
  // Exactly full: each column adds a heading and ten pairs of label and field, 2 * 21 = 42, and
  // the buttons make 44. Another control needs a larger N.
  Items<44> t;
  for (int column = 0; column < 2; ++column) {
    const int x = 8 + 114 * column;
    t.Add("STATIC", "Register", kNoId, kText, x, 5, 60, 8);
    for (int k = 0; k < 10; ++k) {
      // For the right column and k = 3, j is 13: label 113 reads ".3" and its field is 213, at y =
      // 60.
      const int j = 10 * column + k;
      const int y = 18 + 14 * k;
      t.Add("STATIC", column ? kDotNames[k] : kRowNames[k], 100 + j, kRightText, x, y + 2, 16, 8);
      t.Add("EDIT", "", 200 + j, kValueField, x + 20, y, 69, 12);
    }
  }
  t.Add("BUTTON", "OK", IDOK, kDefaultButton, 62, 160, 40, 14);
  t.Add("BUTTON", "Cancel", IDCANCEL, kButton, 130, 160, 40, 14);
  return t;
}();

// --- "EDITCF": the flows with their counts, the registers n and i, NPV and IRR ------------------

constexpr auto kEditCf = [] {
  // 107 places are used: the frame, 4 headings, 21 rows of 4, 12 controls below them and 6
  // buttons. The template passes count, so the 13 empty places stay out of the dialog.
  Items<120> t;
  t.Add("BUTTON", " Cash Flows ", kNoId, BS_GROUPBOX, 6, 3, 267, 184);
  for (int column = 0; column < 2; ++column) {
    const int x = column ? 140 : 12;  // the number's place; the right column's is wider
    const int numberWidth = column ? 30 : 22;
    const int field = x + numberWidth + 2;
    t.Add("STATIC", "Register", kNoId, kText, field, 14, 50, 8);
    t.Add("STATIC", "Nj", kNoId, kCentredText, field + 80, 14, 16, 8);
    // The eleventh row on the right is j = 20, the "20 (FV)" entry. Its field ends at y = 177,
    // inside the frame's lower edge at 187.
    const int rows = column ? 11 : 10;
    for (int k = 0; k < rows; ++k) {
      const int j = 10 * column + k;
      const int y = 25 + 14 * k;
      t.Add("STATIC", kRowNames[j], kNoId, kRightText, x, y + 2, numberWidth, 8);
      t.Add("EDIT", "", 200 + j, kValueField, field, y, 69, 12);
      t.Add("STATIC", "x", kNoId, kCentredText, field + 71, y + 2, 7, 8);
      t.Add("EDIT", "", 400 + j, kCountField, field + 80, y, 16, 12);
    }
  }
  t.Add("BUTTON", " Financial Registers ", kNoId, BS_GROUPBOX, 6, 189, 134, 48);
  t.Add("STATIC", "Use Registers 0 - ", kNoId, kText, 12, 204, 64, 8);
  // 421 here and 221 below continue the two id series with j = 21, so one more row in the loop
  // would collide with them.
  t.Add("EDIT", "", 421, kCountField, 78, 202, 18, 12);
  t.Add("STATIC", "(n)", kNoId, kText, 100, 204, 16, 8);
  t.Add("STATIC", "Discount Rate %", kNoId, kText, 12, 220, 58, 8);
  t.Add("EDIT", "", 221, kValueField, 72, 218, 48, 12);
  t.Add("STATIC", "(i)", kNoId, kText, 123, 220, 12, 8);
  t.Add("BUTTON", " Calculations ", kNoId, BS_GROUPBOX, 149, 189, 124, 48);
  t.Add("STATIC", "NPV:", kNoId, kText, 156, 204, 22, 8);
  t.Add("STATIC", " ", 1001, kRightText, 180, 204, 86, 8);
  t.Add("STATIC", "IRR:", kNoId, kText, 156, 220, 22, 8);
  t.Add("STATIC", " ", 1000, kRightText, 180, 220, 86, 8);
  const struct {
    const char* text;
    int id;
    DWORD style;
  } buttons[] = {{"OK", IDOK, kDefaultButton}, {"Cancel", IDCANCEL, kButton},
                 {"Clear &All", 120, kButton}, {"&Calculate", 121, kButton},
                 {"Co&py ", 125, kButton},     {"&Help", 126, kButton}};
  int x = 6;
  // A step of 45 puts the six buttons at 6, 51, 96, 141, 186 and 231; the last ends at 271, inside
  // the dialog's width of 279.
  for (const auto& b : buttons) {
    t.Add("BUTTON", b.text, b.id, b.style, x, 243, 40, 14);
    x += 45;
  }
  return t;
}();

}  // namespace

// The template holds a pointer into kEditReg, which has static storage and so outlives every use
// of the dialog.
const DialogTemplate kEditRegTemplate = {"EDITREG",
                                         kEditorStyle,
                                         0,
                                         0,
                                         232,
                                         178,
                                         "Edit Registers...",
                                         6,
                                         "MS Sans Serif",
                                         kEditReg.item.data(),
                                         kEditReg.count};
const DialogTemplate kEditCfTemplate = {"EDITCF",
                                        kEditorStyle,
                                        0,
                                        0,
                                        279,
                                        262,
                                        "Edit Cash Flows",
                                        6,
                                        "MS Sans Serif",
                                        kEditCf.item.data(),
                                        kEditCf.count};
