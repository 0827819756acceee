// The clipboard in process: delayed rendering answered by WM_RENDERFORMAT (for our own paste and
// for Qt's consumers), WM_RENDERALLFORMATS before the owner goes, registered formats, text of
// other programs as blocks of length plus one; and the global memory blocks it travels in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <cstring>

#include "platform/test_hooks.h"
#include "platform/windows.h"
#include "qt_test_support.h"

namespace {

// Allocates one byte more than the text and copies just the characters, so the terminating zero
// comes from GMEM_ZEROINIT. The Csv text is 8 characters and makes a block of 9 bytes. The caller
// receives an unlocked handle.
HGLOBAL Block(const char* text) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(strlen(text) + 1));
  char* p = static_cast<char*>(GlobalLock(h));
  memcpy(p, text, strlen(text));
  GlobalUnlock(h);
  return h;
}

// Copies up to the first zero byte while the block is locked, so the string outlives the lock. A
// handle that cannot be locked reads as the empty string.
std::string TextOf(HGLOBAL h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  std::string s = p ? p : "";
  GlobalUnlock(h);
  return s;
}

class Clipboard : public testing::Test {
 protected:
  void SetUp() override {
    Recorded().clear();
    csv = RegisterClipboardFormat("Csv");
    // Both windows are of the recording class, so the hook sees which window was asked in h.
    // During WM_RENDERFORMAT whoever wants the data already has the clipboard in hand, so this
    // branch just supplies the block.
    RecordingHook() = [this](HWND h, UINT m, WPARAM w, LPARAM, LRESULT*) {
      if (m == WM_RENDERFORMAT) {
        ++renders;
        SetClipboardData(w, Block(w == csv ? "\"1\",\"2\"\n" : "Period\tBalance\r\n1\t100\r\n"));
      }
      // Here the owner opens the clipboard itself, and without EmptyClipboard, which would drop
      // the formats it announced. Sending itself WM_RENDERFORMAT reuses the branch above, so one
      // such message raises renders by two.
      if (m == WM_RENDERALLFORMATS) {
        OpenClipboard(h);
        SendMessage(h, WM_RENDERFORMAT, csv, 0);
        SendMessage(h, WM_RENDERFORMAT, CF_TEXT, 0);
        CloseClipboard();
      }
      return false;
    };
    owner = CreateWindow(RecordingClass(), "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, HWND(),
                         HMENU(), HINSTANCE());
    other = CreateWindow(RecordingClass(), "Other", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, HWND(),
                         HMENU(), HINSTANCE());
  }
  // The hook captures the fixture and goes first, so destroying the windows afterwards cannot call
  // into it.
  void TearDown() override {
    RecordingHook() = nullptr;
    DestroyWindow(owner);
    DestroyWindow(other);
  }
  // Emptying the clipboard while owner has it open makes owner the window asked later; a null
  // handle promises a format without data. A failed ASSERT leaves just this function, not the
  // calling test.
  void Announce() {
    ASSERT_TRUE(OpenClipboard(owner));
    ASSERT_TRUE(EmptyClipboard());
    SetClipboardData(CF_TEXT, HGLOBAL());
    SetClipboardData(csv, HGLOBAL());
    ASSERT_TRUE(CloseClipboard());
  }
  UINT csv = 0;
  int renders = 0;
  HWND owner, other;
};

TEST_F(Clipboard, RegisteredFormatsAreNumberedFromC000ByName) {
  EXPECT_GE(csv, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("csv"), csv);
  EXPECT_NE(RegisterClipboardFormat("Other"), csv);
  char name[16];
  GetClipboardFormatName(csv, name, sizeof name);
  EXPECT_STREQ(name, "Csv");
}

TEST_F(Clipboard, DelayedFormatIsRenderedWhenOurOwnPasteAsksForIt) {
  Announce();
  EXPECT_EQ(renders, 0) << "announcing renders nothing";
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(other));
  HGLOBAL text = GetClipboardData(CF_TEXT);
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(TextOf(text), "Period\tBalance\r\n1\t100\r\n");
  // The same handle comes back because the first request stored the rendered block.
  EXPECT_EQ(GetClipboardData(CF_TEXT), text) << "rendered once";
  CloseClipboard();
  EXPECT_EQ(renders, 1);
}

TEST_F(Clipboard, QtConsumersGetTextPlainAndTextCsvRenderedOnDemand) {
  Announce();
  const QMimeData* md = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(md);
  EXPECT_TRUE(md->hasFormat("text/csv"));
  EXPECT_EQ(md->text(), "Period\tBalance\n1\t100\n") << "line ends become LF";
  EXPECT_EQ(md->data("text/csv"), QByteArray("\"1\",\"2\"\n"));
  EXPECT_EQ(renders, 2);
}

TEST_F(Clipboard, OwnerRendersAllFormatsBeforeItIsDestroyed) {
  Announce();
  DestroyWindow(owner);
  // Checked before anyone pastes, so both renderings must have happened during the destruction.
  EXPECT_EQ(renders, 2);
  ASSERT_TRUE(OpenClipboard(other));
  EXPECT_EQ(TextOf(GetClipboardData(csv)), "\"1\",\"2\"\n");
  EXPECT_EQ(TextOf(GetClipboardData(CF_TEXT)), "Period\tBalance\r\n1\t100\r\n");
  CloseClipboard();
}

TEST_F(Clipboard, TextOfAnotherProgramArrivesAsLengthPlusOne) {
  QApplication::clipboard()->setText(QString::fromUtf8("$1,234.50 \xc3\xa9"));
  ASSERT_TRUE(OpenClipboard(other));
  HGLOBAL h = GetClipboardData(CF_TEXT);
  ASSERT_TRUE(h);
  // Nine characters of the amount, a space and one byte for the accented letter make 11, and the
  // zero makes 12. In UTF-8 that letter would take two bytes.
  EXPECT_EQ(GlobalSize(h), 12u);
  EXPECT_EQ(TextOf(h), "$1,234.50 \xe9") << "converted to Windows-1252";
  EXPECT_FALSE(GetClipboardData(csv));
  CloseClipboard();
  EXPECT_FALSE(GetClipboardData(CF_TEXT)) << "the clipboard must be open";
}

TEST_F(Clipboard, OpeningIsRefusedWhileAnotherWindowHasItOpen) {
  ASSERT_TRUE(OpenClipboard(owner));
  EXPECT_FALSE(OpenClipboard(other));
  CloseClipboard();
  EXPECT_TRUE(OpenClipboard(other));
  CloseClipboard();
}

TEST(GlobalMemory, BlocksAreZeroFilledLockedAndDiscardable) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DISCARDABLE, 300);
  ASSERT_TRUE(h);
  EXPECT_EQ(GlobalSize(h), 300u);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0] + p[150] + p[299], 0);
  p[0] = 7;
  platform_test::DiscardDiscardableMemory();
  EXPECT_EQ(GlobalSize(h), 300u) << "a locked block is never discarded";
  // GlobalUnlock answers FALSE once the lock count reaches zero, so this is success, and the block
  // may now be discarded.
  EXPECT_FALSE(GlobalUnlock(h));
  platform_test::DiscardDiscardableMemory();
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
  // Discarding took the contents but not the handle: reallocating gives the same handle a new
  // block.
  ASSERT_EQ(GlobalReAlloc(h, 301, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
  EXPECT_EQ(GlobalSize(h), 301u);
  EXPECT_FALSE(GlobalFree(h));
  EXPECT_FALSE(GlobalAlloc(GMEM_MOVEABLE, 0));
}

}  // namespace
