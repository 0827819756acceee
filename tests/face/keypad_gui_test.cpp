// The keypad: the 88 face windows, their places for a client size, the key of a code, and the
// key faces drawn raised and sunk.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "face_window.h"
#include "resources/app_resources.h"
#include "strings/string_table.h"

using face_test::FaceWindowTest;
using face_test::IsBlack;
using face_test::IsNear;

namespace {

using KeypadTest = FaceWindowTest;

// Positions are compared in the parent's client coordinates, and size is checked as width and
// height rather than as far edges, so a window that has merely moved fails on its position and not
// on its size as well.
void ExpectPlace(HWND hwnd, int x, int y, int width, int height, const char* what) {
  RECT r = FaceWindowTest::PlaceOf(hwnd);
  EXPECT_EQ(r.left, x) << what;
  EXPECT_EQ(r.top, y) << what;
  EXPECT_EQ(r.right - r.left, width) << what;
  EXPECT_EQ(r.bottom - r.top, height) << what;
}

// Counts the handles set in the face's own tables, not the children of the parent window, so a
// window that was created but stored in no table would not be counted.
int CountWindows() {
  int count = face.displayWindow ? 1 : 0;
  for (HWND h : face.groupLabels)
    count += h ? 1 : 0;
  for (auto& row : face.fLabels)
    for (HWND h : row)
      count += h ? 1 : 0;
  for (auto& row : face.gLabels)
    for (HWND h : row)
      count += h ? 1 : 0;
  for (auto& row : face.keyButtons)
    for (HWND h : row)
      count += h ? 1 : 0;
  return count;
}

std::string TextOf(HWND hwnd) {
  char text[128] = "";
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

TEST_F(KeypadTest, CreatesTheEightyEightWindowsWithTheirIdsAndTexts) {
  MakeFace(400, 300);
  // With the display, three group captions and 39 key buttons, 88 leaves 45 f and g labels.
  EXPECT_EQ(CountWindows(), 88);
  EXPECT_EQ(GetDlgCtrlID(face.displayWindow), kDisplayId);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(GetDlgCtrlID(face.groupLabels[i]), 5000 + i);
    EXPECT_EQ(TextOf(face.groupLabels[i]), StringText(5000 + i));
  }
  // Every key of the key table has its button, its f label and its g label where it has them.
  for (const KeyInfo& key : kKeyTable) {
    HWND button = KeyButtonFor(key.code);
    ASSERT_TRUE(button) << key.code;
    EXPECT_EQ(GetDlgCtrlID(button), key.code);
    // This key's caption is left out of the comparison with the string table; its button, id and
    // labels are still checked.
    if (key.code != kKeySigma) {
      EXPECT_EQ(TextOf(button), StringText(key.code)) << key.code;
    }
    // A code is ten times the row plus the column, with a last digit of 0 standing for column 10:
    // 36 is row 3, column 6, and 20 is row 2, column 10.
    int r = key.code / 10, c = key.code % 10 == 0 ? 10 : key.code % 10;
    // Outside rows 1 to 3 and columns 1 to 6 for f, and column 10 for g, the handle stays null.
    // The checks below then demand that the key table names no label for such a key.
    HWND f = (r <= 3 && c <= 6) ? face.fLabels[r - 1][c - 1] : HWND();
    HWND g = c <= 9 ? face.gLabels[r - 1][c - 1] : HWND();
    EXPECT_EQ(static_cast<bool>(f), key.fLabel != 0) << key.code;
    EXPECT_EQ(static_cast<bool>(g), key.gLabel != 0) << key.code;
    if (f) {
      EXPECT_EQ(GetDlgCtrlID(f), key.fLabel);
    }
    if (g) {
      EXPECT_EQ(GetDlgCtrlID(g), key.gLabel);
    }
  }
  // The loop compares these captions with the string table; the literals here also pin what the
  // table says on a colour screen.
  EXPECT_EQ(TextOf(KeyButtonFor(kKeyF)), "f");
  EXPECT_EQ(TextOf(KeyButtonFor(kKeyG)), "g");
}

// The face as the calculator's keyboard shows it, row by row from the left: 0 where no key is
// (under the tall ENTER key).
constexpr int kFaceRows[4][10] = {
    {11, 12, 13, 14, 15, 16, 17, 18, 19, 10},
    {21, 22, 23, 24, 25, 26, 27, 28, 29, 20},
    {31, 32, 33, 34, 35, 36, 37, 38, 39, 30},
    {41, 42, 43, 44, 45, 0, 47, 48, 49, 40},
};

// Accelerator table 12 written out keystroke by keystroke: typed characters, then virtual keys
// with the modifiers that must be held.
constexpr BYTE V = FVIRTKEY, VS = FVIRTKEY | FSHIFT, VC = FVIRTKEY | FCONTROL;
// With FVIRTKEY the key field is a virtual key and the modifiers must match, which is why a letter
// such as N has one entry without Shift and one with it. With CH it is a character code, so '%'
// matches however the keyboard produces it.
constexpr BYTE VCS = FVIRTKEY | FCONTROL | FSHIFT, CH = 0;
// Each entry is flags, key, command, and a command from 10 to 49 is a key code. The flags decide
// how the number is read: 97 under V is the 1 of the numeric pad and gives key 37 like the typed
// '1', while as a character it would be 'a'. Entry order is free because the test sorts both
// tables.
constexpr ACCEL kWrittenAccelerators[] = {
    {CH, '1', 37},
    {CH, '2', 38},
    {CH, '3', 39},
    {CH, '4', 27},
    {CH, '5', 28},
    {CH, '6', 29},
    {CH, '7', 17},
    {CH, '8', 18},
    {CH, '9', 19},
    {CH, '0', 47},
    {V, 97, 37},
    {V, 98, 38},
    {V, 99, 39},
    {V, 100, 27},
    {V, 101, 28},
    {V, 102, 29},
    {V, 103, 17},
    {V, 104, 18},
    {V, 105, 19},
    {V, 96, 47},
    {V, 'N', 11},
    {VS, 'N', 11},
    {V, 'I', 12},
    {VS, 'I', 12},
    {V, 'P', 13},
    {VS, 'P', 13},
    {V, 'M', 14},
    {VS, 'M', 14},
    {V, 'V', 15},
    {VS, 'V', 15},
    {V, 'H', 16},
    {VS, 'H', 16},
    {V, 'Y', 21},
    {VS, 'Y', 21},
    {V, 'X', 22},
    {VS, 'X', 22},
    {V, 'T', 23},
    {VS, 'T', 23},
    {V, 'D', 24},
    {VS, 'D', 24},
    {V, 'E', 26},
    {VS, 'E', 26},
    {V, 0x28, 33},
    {VS, 'W', 33},
    {CH, '<', 34},
    {V, 'C', 35},
    {VS, 'C', 35},
    {V, 0x2E, 35},
    {V, 0x0D, 36},
    {V, 'F', 42},
    {VS, 'F', 42},
    {V, 'G', 43},
    {VS, 'G', 43},
    {V, 'S', 44},
    {VS, 'S', 44},
    {V, 'R', 45},
    {VS, 'R', 45},
    {VC, 'S', 32},
    {VC, 'R', 31},
    {VCS, 'R', 31},
    {V, 'U', 49},
    {VS, 'U', 49},
    {VC, 107, 49},
    {CH, '.', 48},
    {V, 110, 48},
    {CH, '%', 25},
    {CH, '/', 10},
    {V, 111, 10},
    {CH, '*', 20},
    {V, 106, 20},
    {CH, '-', 30},
    {V, 109, 30},
    {CH, '+', 40},
    {V, 107, 40},
    // Commands: erase, copy, paste, quit, minimise, undo and redo.
    {V, 0x08, 4035},
    {V, 0x25, 4035},
    {VC, 0x2D, 2001},
    {CH, 3, 2001},
    {VS, 0x2D, 2002},
    {CH, 22, 2002},
    {VC, 'Q', 1003},
    {CH, 13, 4099},
    {CH, 9, 4099},
    {VC, 'Z', 2005},
    {VC, 'Y', 2006},
    {VCS, 'Z', 2006},
};

// ACCEL is turned into a tuple to get equality and an ordering for the sort: by flags, then key,
// then command. The tuple holds copies, so it does not depend on the entry it came from.
auto Tied(const ACCEL& a) {
  return std::tuple(a.fVirt, a.key, a.cmd);
}

// Walks the keyboard as drawn in kFaceRows and checks each key's id, its place and whether a
// keystroke reaches it. The keystrokes are looked up in the written table, so the comparison of
// that table with the program's at the end is what ties the result to the real accelerators.
TEST_F(KeypadTest, EveryKeyHasItsPlaceAndItsKeystrokes) {
  MakeFace(400, 300);
  // Columns are sp + kw = 38 apart and rows a + kh = 62 apart, so key 36 starts at x = 12 + 5 * 38
  // = 202 and y = 69 + 2 * 62 = 193. Its height of 2 * 24 + 38 = 86 takes it down to 279, the
  // lower edge of row 4.
  const int a = 38, t0 = 69, kh = 24, sp = 4, kw = 34, x0 = 12;  // the worked example
  int keys = 0;
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 10; ++c) {
      const int code = kFaceRows[r - 1][c - 1];
      // The slot under ENTER has no button to look up and is not counted, which makes 39 keys of
      // the 40 slots.
      if (code == 0) continue;
      ++keys;
      SCOPED_TRACE(testing::Message() << "key " << code);
      HWND button = KeyButtonFor(code);
      ASSERT_TRUE(button);
      EXPECT_EQ(GetDlgCtrlID(button), code);
      ExpectPlace(button, x0 + (c - 1) * (sp + kw), t0 + (r - 1) * (a + kh), kw,
                  code == 36 ? 2 * kh + a : kh, "key");
      const bool pressedByKeyboard =
          std::any_of(std::begin(kWrittenAccelerators), std::end(kWrittenAccelerators),
                      [&](const ACCEL& e) { return e.cmd == code; });
      EXPECT_EQ(pressedByKeyboard, code != 41);  // nothing on the keyboard switches it off
    }
  EXPECT_EQ(keys, 39);

  const AcceleratorTemplate& table = AcceleratorTable();
  std::vector<std::tuple<BYTE, WORD, WORD>> made, written;
  for (int k = 0; k < table.count; ++k)
    made.push_back(Tied(table.entries[k]));
  for (const ACCEL& e : kWrittenAccelerators)
    written.push_back(Tied(e));
  // Sorting removes the order of the entries but keeps duplicates, so a missing, extra or doubled
  // entry in either table still makes the vectors differ.
  std::sort(made.begin(), made.end());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(made, written);
}

TEST_F(KeypadTest, TwoColourScreenSpellsOutThePrefixKeys) {
  // SetUp has put the colour count at 32767, so it is changed here, before MakeFace creates the
  // buttons. The expected texts keep the '&' that marks the mnemonic, since GetWindowText returns
  // the caption as stored.
  startup.ScreenColors = 2;
  MakeFace(400, 300);
  EXPECT_EQ(TextOf(KeyButtonFor(kKeyF)), "UP &f");
  EXPECT_EQ(TextOf(KeyButtonFor(kKeyG)), "DN &g");
}

TEST_F(KeypadTest, LaysOutTheWorkedExampleAt400By300) {
  MakeFace(400, 300);
  // Across, ten keys of 34 and nine gaps of 4 take 376 of the 400 pixels, and the remaining 24 are
  // split into margins of 12.
  EXPECT_EQ(FrameWidth(400, 300), 4);  // so the frame allowance is 8
  ExpectPlace(face.displayWindow, 32, 15, 208, 36, "display");

  const int a = 38, t0 = 69, kh = 24, sp = 4, kw = 34, x0 = 12;
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 10; ++c) {
      HWND key = face.keyButtons[r - 1][c - 1];
      // Row 4, column 6 lies under ENTER, so its table slot must stay null.
      if (r == 4 && c == 6) {
        EXPECT_FALSE(key);
        continue;
      }
      int height = (r == 3 && c == 6) ? 2 * kh + a : kh;
      ExpectPlace(key, x0 + (c - 1) * (sp + kw), t0 + (r - 1) * (a + kh), kw, height, "key");
    }
  EXPECT_EQ(PlaceOf(face.keyButtons[0][0]).left, 12);
  EXPECT_EQ(PlaceOf(face.keyButtons[0][9]).right, 388);

  // An f label ends where its key begins (69 - 12 = 57) and a g label begins where its key ends
  // (69 + 24 = 93). The gap of 38 between rows thus holds a g label, a group caption and the next
  // row's f label, 12 each, with 2 pixels to spare.
  ExpectPlace(face.fLabels[0][0], 12, 69 - 12, 34, 12, "AMORT");
  ExpectPlace(face.fLabels[2][5], 12 + 5 * 38, 69 + 2 * 62 - 12, 34, 12, "PREFIX");
  ExpectPlace(face.gLabels[0][0], 12, 93, 34, 12, "12 x");
  ExpectPlace(face.gLabels[3][8], 12 + 8 * 38, 69 + 3 * 62 + 24, 34, 12, "S-");
  // ENTER's g label goes below the tall key, at 193 + 86 = 279, in line with the g labels of row
  // 4.
  ExpectPlace(face.gLabels[2][5], 12 + 5 * 38, 69 + 2 * 62 + 24 + 38 + 24, 34, 12, "LST x");
  // A caption over n keys is n * 34 + (n - 1) * 4 wide: 72 for two keys, 110 for three, 186 for
  // five. The index does not follow the position: caption 1 belongs to row 2, caption 2 to row 1.
  ExpectPlace(face.groupLabels[0], 12, 93 + 12, 2 * 34 + 4, 12, "BOND");
  ExpectPlace(face.groupLabels[2], 12 + 2 * 38, 93 + 12, 3 * 34 + 8, 12, "DEPRECIATION");
  ExpectPlace(face.groupLabels[1], 12 + 38, 69 + 62 + 24 + 12, 5 * 34 + 16, 12, "CLEAR");
}

TEST_F(KeypadTest, SmallClientAreaKeepsPositiveKeysBetweenEqualMargins) {
  MakeFace(100, 60);
  EXPECT_EQ(FrameWidth(100, 60), 1);
  RECT first = PlaceOf(face.keyButtons[0][0]);
  RECT second = PlaceOf(face.keyButtons[0][1]);
  RECT last = PlaceOf(face.keyButtons[0][9]);
  EXPECT_EQ(first.left, 5);                 // X0
  EXPECT_EQ(first.right - first.left, 9);   // KW
  EXPECT_EQ(second.left - first.right, 0);  // Sp
  // The ten keys of 9 pixels with no gaps run from 5 to 95, which leaves 5 on the right as well.
  EXPECT_EQ(100 - last.right, first.left);
  for (auto& row : face.keyButtons)
    for (HWND key : row)
      if (key) {
        RECT r = PlaceOf(key);
        EXPECT_GT(r.right - r.left, 0);
        EXPECT_GT(r.bottom - r.top, 0);
      }
}

TEST_F(KeypadTest, KeyButtonForReadsRowAndColumnFromTheCode) {
  MakeFace(400, 300);
  // By row and column, 46 is the empty slot under ENTER, 9 and 0 fall in row 0, and 50 and 100 lie
  // below row 4; -1 covers a negative code.
  for (int code : {46, 9, 50, -1, 0, 100})
    EXPECT_FALSE(KeyButtonFor(code)) << code;
  EXPECT_EQ(KeyButtonFor(10), face.keyButtons[0][9]);  // divide: row 1, column 10
  EXPECT_EQ(KeyButtonFor(40), face.keyButtons[3][9]);  // add
  EXPECT_EQ(KeyButtonFor(36), face.keyButtons[2][5]);
  EXPECT_EQ(KeyButtonFor(11), face.keyButtons[0][0]);
  // A button that is no longer a window is none.
  DestroyWindow(face.keyButtons[1][2]);
  // Code 23 is the destroyed button, row 2, column 3. The test does not clear its table slot, so a
  // lookup that trusted the stored handle could still return it.
  EXPECT_FALSE(KeyButtonFor(23));
}

TEST_F(KeypadTest, OrinButtonLeavesItsBackgroundToTheOwner) {
  MakeFace(400, 300);
  // A result of 1 tells the system that the background is dealt with, so it is not erased before
  // the owner draws the key.
  EXPECT_EQ(SendMessage(KeyButtonFor(28), WM_ERASEBKGND, 0, 0), 1);
}

// A point on the face of a key, just inside its upper-left bevel and clear of its centred label.
POINT FacePoint(HWND key) {
  // Both coordinates come from the height: a key 24 high gives 24 / 7 + 1 = 4, the point (4, 4).
  RECT r;
  GetClientRect(key, &r);
  int16_t inside = static_cast<int16_t>(r.bottom / 7 + 1);
  return POINT{inside, inside};
}

// The colours expected of a raised key: light on the left and top bands, dark on the right and
// bottom ones.
struct KeyColours {
  int code;
  COLORREF face, light, dark;
};

TEST_F(KeypadTest, KeysAreDrawnRaisedInTheirColours) {
  MakeFace(400, 300);
  const KeyColours cases[] = {
      {kKeyF, RGB(128, 128, 0), RGB(255, 255, 0), RGB(64, 64, 0)},
      {kKeyG, RGB(0, 0, 128), RGB(0, 0, 255), RGB(0, 0, 64)},
      {kKeyN, RGB(192, 192, 192), RGB(255, 255, 255), RGB(64, 64, 64)},
  };
  for (const KeyColours& k : cases) {
    HWND key = KeyButtonFor(k.code);
    RECT r;
    GetClientRect(key, &r);
    POINT p = FacePoint(key);
    EXPECT_EQ(Pixel(key, p.x, p.y), k.face) << k.code;
    // The bands are sampled one pixel in from the edge and halfway along it, away from the corners
    // where light and dark meet.
    EXPECT_EQ(Pixel(key, 1, r.bottom / 2), k.light) << k.code;           // left band
    EXPECT_EQ(Pixel(key, r.right / 2, 1), k.light) << k.code;            // top band
    EXPECT_EQ(Pixel(key, r.right - 2, r.bottom / 2), k.dark) << k.code;  // right band
    EXPECT_EQ(Pixel(key, r.right / 2, r.bottom - 2), k.dark) << k.code;  // bottom band
  }
  // The prefix keys carry white text on a colour screen.
  RECT text =
      BoxOf(KeyButtonFor(kKeyG), [](COLORREF c) { return IsNear(c, RGB(255, 255, 255), 60); });
  // The g key's face and bands are shades of blue, so a pixel near white can come from its text
  // alone.
  EXPECT_FALSE(IsEmpty(text));
}

TEST_F(KeypadTest, APressedKeyIsSunkAndItsDotMoves) {
  MakeFace(400, 300);
  HWND point = KeyButtonFor(kKeyPoint);
  RECT r;
  GetClientRect(point, &r);
  auto black = [](COLORREF c) { return IsBlack(c); };
  // The dark bands are grey 64 on this screen, so a box of exactly black pixels encloses the dot
  // and not the bevel.
  RECT raisedDot = BoxOf(point, black);
  ASSERT_FALSE(IsEmpty(raisedDot));

  SetFocus(point);
  // BM_SETSTATE shows the button as pressed without a click. The pixels are read without pumping
  // messages, so the key has to be redrawn before SendMessage returns.
  SendMessage(point, BM_SETSTATE, 1, 0);
  // Sunk: the light and dark bands change places, the bevel is KH / 10 wide.
  EXPECT_EQ(Pixel(point, 1, r.bottom / 2), RGB(64, 64, 64));
  EXPECT_EQ(Pixel(point, r.right - 2, r.bottom / 2), RGB(255, 255, 255));
  // For a height of 24 the sunk bevel is 24 / 10 = 2 wide, so x = 2 is the first pixel of the
  // face.
  EXPECT_EQ(Pixel(point, r.bottom / 10, r.bottom / 2), RGB(192, 192, 192));
  RECT sunkDot = BoxOf(point, black);
  // The shift is 24 / 7 = 3 pixels right and down. Checking four edges against the same shift also
  // proves that the dot keeps its size.
  const int shift = r.bottom / 7;
  EXPECT_EQ(sunkDot.left, raisedDot.left + shift);
  EXPECT_EQ(sunkDot.top, raisedDot.top + shift);
  EXPECT_EQ(sunkDot.right, raisedDot.right + shift);
  EXPECT_EQ(sunkDot.bottom, raisedDot.bottom + shift);

  SendMessage(point, BM_SETSTATE, 0, 0);
  EXPECT_EQ(Pixel(point, 1, r.bottom / 2), RGB(255, 255, 255));
  RECT releasedDot = BoxOf(point, black);
  EXPECT_EQ(releasedDot.left, raisedDot.left);
  EXPECT_EQ(releasedDot.top, raisedDot.top);
}

// Pixels go in row by row, so two results are equal when size and content agree; a key that
// changed its size normally differs by the length of the vector alone.
std::vector<COLORREF> PixelsOf(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  std::vector<COLORREF> pixels;
  HDC hdc = GetDC(hwnd);
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x)
      pixels.push_back(GetPixel(hdc, x, y));
  ReleaseDC(hwnd, hdc);
  return pixels;
}

// The key drawn straight on its window, nothing kept: a whole repaint while it is up or held.
std::vector<COLORREF> DrawnAfresh(HWND key, bool held) {
  SetFocus(key);
  SendMessage(key, BM_SETSTATE, held ? 1 : 0, 0);
  // The looks are forgotten after the state change, because that change already draws the key and
  // may keep the result. The forced repaint that follows then has nothing to copy from.
  ForgetKeyLooks();
  InvalidateRect(key, nullptr, TRUE);
  UpdateWindow(key);
  std::vector<COLORREF> pixels = PixelsOf(key);
  SendMessage(key, BM_SETSTATE, 0, 0);
  return pixels;
}

// The key as a press and a release show it: each look drawn for the first of them and kept, then
// copied for the second.
std::pair<std::vector<COLORREF>, std::vector<COLORREF>> PressedAndReleased(HWND key) {
  // Kept looks are deliberately not forgotten first. After a change of the face, a stale look
  // would therefore show up in the pixels returned here, held first and released second.
  SetFocus(key);
  SendMessage(key, BM_SETSTATE, 1, 0);
  std::vector<COLORREF> held = PixelsOf(key);
  SendMessage(key, BM_SETSTATE, 0, 0);
  std::vector<COLORREF> up = PixelsOf(key);
  SendMessage(key, BM_SETSTATE, 1, 0);
  EXPECT_EQ(PixelsOf(key), held);
  SendMessage(key, BM_SETSTATE, 0, 0);
  EXPECT_EQ(PixelsOf(key), up);
  return {held, up};
}

TEST_F(KeypadTest, KeptLooksHaveThePixelsOfAFreshDraw) {
  MakeFace(400, 300);
  // Every kind of label: a digit, texts, the two-part ones, the dot, ENTER, a prefix key.
  for (int code : std::initializer_list<int>{kKeyN, 27, kKeyPower, kKeyPercentDiff, kKeyRollDown,
                                             kKeyPoint, kKeyEnter, kKeyF, kKeySigma}) {
    HWND key = KeyButtonFor(code);
    ASSERT_TRUE(key) << code;
    // This has to run before DrawnAfresh, which throws the kept looks away.
    const auto [held, up] = PressedAndReleased(key);
    // Without a visible difference between the two states, the comparisons below could pass even
    // if a press drew nothing.
    EXPECT_NE(held, up) << code;
    EXPECT_EQ(held, DrawnAfresh(key, true)) << code;
    EXPECT_EQ(up, DrawnAfresh(key, false)) << code;
  }
}

TEST_F(KeypadTest, KeptLooksAreRedrawnWhenTheFaceChanges) {
  MakeFace(400, 300);
  HWND key = KeyButtonFor(kKeyPower);
  // Fills the kept looks at the first size, font and palette, so that the first change has
  // something outdated to get rid of.
  const auto before = PressedAndReleased(key);
  // Each change in turn, the looks kept from before it in place.
  const std::pair<const char*, void (*)()> changes[] = {
      {"size", [] { LayoutFace(360, 270); }},
      {"font",
       [] {
         std::strcpy(face.requestedFaceName, "DejaVu Serif");
         CreateFaceFonts(HDC());
       }},
      {"colours",
       [] {
         // The option is followed by a rebuild of the palette, which takes its colours from it.
         // SetUp restores the option and the font name for the next test.
         options.HighContrast = true;
         HDC hdc = GetDC(startup.MainWindow);
         CreateFacePalette(hdc);
         ReleaseDC(startup.MainWindow, hdc);
       }},
  };
  auto last = before;
  // The changes add up: the new font is tried at the smaller size, and the new colours with both.
  for (const auto& [what, change] : changes) {
    change();
    Pump();
    const auto after = PressedAndReleased(key);
    EXPECT_NE(after.first, last.first) << what;
    EXPECT_EQ(after.first, DrawnAfresh(key, true)) << what;
    EXPECT_EQ(after.second, DrawnAfresh(key, false)) << what;
    // DrawnAfresh has just forgotten the looks, so the key is pressed once more to keep them
    // again; otherwise the next change would start with none and prove nothing.
    last = PressedAndReleased(key);
  }
}

// Black dark bands take both 640 by 480 and 16 colours: a larger screen with 16 colours, or the
// same size with 256, keeps the darker shade of each key's own colour.
TEST_F(KeypadTest, ScreensOfFewColoursGetBlackDarkBands) {
  struct Screen {
    int width, height, colours;
    COLORREF keyDark, fDark, gDark;
  };
  const Screen screens[] = {
      {640, 480, 16, RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)},
      {800, 600, 16, RGB(64, 64, 64), RGB(64, 64, 0), RGB(0, 0, 64)},
      {640, 480, 256, RGB(64, 64, 64), RGB(64, 64, 0), RGB(0, 0, 64)},
  };
  for (const Screen& s : screens) {
    // Set anew in each pass and before MakeFace, since TearDown at the end of the pass resets the
    // screen.
    platform_test::SetScreenCaps(s.width, s.height, s.colours);
    MakeFace(400, 300);
    const std::pair<int, COLORREF> darks[] = {
        {kKeyN, s.keyDark}, {kKeyF, s.fDark}, {kKeyG, s.gDark}};
    for (auto [code, dark] : darks) {
      HWND key = KeyButtonFor(code);
      RECT r;
      GetClientRect(key, &r);
      EXPECT_EQ(Pixel(key, r.right - 2, r.bottom / 2), dark) << s.width << " " << s.colours;
    }
    // Frees this face before the next one is made. The fixture calls TearDown again after the
    // test, which is harmless to the window because the parent handle is null by then.
    TearDown();
  }
}

TEST_F(KeypadTest, TwoColourScreenDrawsWhiteKeysWithGreyAndBlackBands) {
  platform_test::SetScreenCaps(640, 480, 2);
  // The reported screen and the program's own colour count are separate settings, so both are put
  // at two colours.
  startup.ScreenColors = 2;
  MakeFace(400, 300);
  for (int code : {kKeyF, kKeyG, kKeyN}) {
    HWND key = KeyButtonFor(code);
    RECT r;
    GetClientRect(key, &r);
    POINT p = FacePoint(key);
    EXPECT_EQ(Pixel(key, p.x, p.y), RGB(255, 255, 255)) << code;
    EXPECT_EQ(Pixel(key, 1, r.bottom / 2), RGB(128, 128, 128)) << code;
    EXPECT_EQ(Pixel(key, r.right - 2, r.bottom / 2), RGB(0, 0, 0)) << code;
  }
  // "UP f" in black on the white face, inside the bevels.
  RECT text = BoxOf(
      KeyButtonFor(kKeyF), [](COLORREF c) { return IsNear(c, RGB(0, 0, 0), 60); }, 4);
  // The search began 4 pixels inside the edges because the dark bands are black on this screen;
  // counting them would make the box non-empty even without a label.
  EXPECT_FALSE(IsEmpty(text));
}

TEST_F(KeypadTest, EnterIsSpelledDownATallKeyAndAcrossAShortOne) {
  // A tolerance of 40 takes in smoothed text but leaves out the bands of grey 64.
  auto blackText = [](COLORREF c) { return IsNear(c, RGB(0, 0, 0), 40); };
  MakeFace(400, 300);
  RECT down = BoxOf(KeyButtonFor(kKeyEnter), blackText);
  // The dark bands are not black on this screen, so the box is the label's.
  EXPECT_GT(down.bottom - down.top, 3 * (down.right - down.left));
  // The first face is released by hand because MakeFace creates a new parent and new windows.
  TearDown();

  MakeFace(800, 150);
  RECT across = BoxOf(KeyButtonFor(kKeyEnter), blackText);
  EXPECT_GT(across.right - across.left, 2 * (across.bottom - across.top));
}

// Compares what the display shows while SST is held with texts recorded beforehand from ShowStep
// and ShowX, so the test does not depend on how a program line is formatted. Releasing the key
// must bring X back each time.
TEST_F(KeypadTest, HoldingSingleStepShowsTheLineItWillReach) {
  MakeFace(400, 300);
  // SetUp cleared the machine, so these three steps make 3 the last used one, which a back step
  // from the top is expected to reach.
  machine.program[1] = 28;
  machine.program[2] = 40;
  machine.program[3] = 20;
  machine.x = 7;
  auto stepText = [](int16_t k) {
    ShowStep(k);
    // Returns a copy of the text, which the next ShowStep would otherwise overwrite.
    return Recording().shownText;
  };
  ShowX();
  const std::string x = Recording().shownText;
  const std::string step1 = stepText(1), step2 = stepText(2), step3 = stepText(3);
  // Puts X back on the display, so the first press starts from there and not from step 3.
  ShowX();

  HWND sst = KeyButtonFor(kKeySST);
  SetFocus(sst);
  struct Case {
    int16_t pc, prefix;
    std::string shown;
  };
  const Case cases[] = {
      {0, 0, step1},      // from the top: step 1
      {2, 0, step2},      // the step at pc
      {2, kKeyG, step1},  // back step: pc - 1
      {0, kKeyG, step3},  // back step from the top: the last used step
      {2, kKeyF, x},      // f SST clears statistics: nothing to preview
  };
  for (const Case& c : cases) {
    // Position and prefix are set directly in each case, so no case depends on what the previous
    // press left behind.
    machine.pc = c.pc;
    machine.prefix = c.prefix;
    SendMessage(sst, BM_SETSTATE, 1, 0);
    EXPECT_EQ(Recording().shownText, c.shown) << c.pc << " " << c.prefix;
    SendMessage(sst, BM_SETSTATE, 0, 0);
    EXPECT_EQ(Recording().shownText, x);
  }

  // A repaint of the key leaves the display alone.
  machine.pc = 0;
  machine.prefix = 0;
  // With pc 0 and no prefix a press would show step 1. A text that neither ShowX nor ShowStep
  // produced here reveals a repaint that wrote to the display.
  SetDisplayText("PROGRAM LINE");
  InvalidateRect(sst, nullptr, TRUE);
  UpdateWindow(sst);
  EXPECT_EQ(Recording().shownText, "PROGRAM LINE");
}

}  // namespace
