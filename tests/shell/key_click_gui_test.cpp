// The key click without a sound server (the fixture names one that does not exist): the option
// is taken out of the menu, a click that cannot be played turns the option off, and the copy of
// the sound is loaded again after the system discarded it.
#include <cstring>

#include "shell_gui_fixture.h"

namespace shell_test {
namespace {

TEST_F(ShellTest, WithoutASoundServerTheKeyClicksItemIsRemoved) {
  EXPECT_FALSE(SoundAvailable());
  HMENU bar = GetMenu(startup.MainWindow);
  EXPECT_EQ(GetMenuState(bar, kCmdKeyClicks, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_NE(GetMenuState(bar, kCmdAlwaysOnTop, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(ShellTest, AClickThatCannotBePlayedTurnsTheOptionOff) {
  for (WORD command : {WORD(28), kCmdErase}) {  // a key, and Backspace
    options.KeyClicks = true;
    SendMessage(startup.MainWindow, WM_COMMAND, command, 1);
    EXPECT_FALSE(options.KeyClicks) << command;
  }
  EXPECT_EQ(DisplayText(), " 0.00") << "the keys themselves were processed";
}

TEST_F(ShellTest, TheClickIsLoadedAgainAfterItWasDiscarded) {
  auto holdsTheClick = [] {
    const char* bytes = static_cast<const char*>(GlobalLock(keyClick.ClickBlock));
    const bool riff =
        bytes && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
    if (bytes) GlobalUnlock(keyClick.ClickBlock);
    return riff;
  };
  PlayKeyClick();
  ASSERT_TRUE(keyClick.ClickBlock);
  EXPECT_TRUE(holdsTheClick());
  EXPECT_EQ(GlobalSize(keyClick.ClickBlock), 305u) << "the stored 304 bytes and one more";
  EXPECT_TRUE(keyClick.PlaySoundEntry);

  platform_test::DiscardDiscardableMemory();
  ASSERT_TRUE(GlobalFlags(keyClick.ClickBlock) & GMEM_DISCARDED);
  PlayKeyClick();
  EXPECT_TRUE(holdsTheClick());
}

}  // namespace
}  // namespace shell_test
