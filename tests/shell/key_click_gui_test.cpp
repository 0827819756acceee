// The key click without a sound server (the fixture names one that does not exist): the option
// is taken out of the menu once the Options menu opens, a click that cannot be played turns the
// option off, and the copy of the sound is loaded again after the system discarded it.
#include <cstring>
#include <fstream>
#include <sstream>

#include "shell_gui_fixture.h"

namespace shell_test {
namespace {

// Whether the process has mapped a library whose name holds `name`.
bool Mapped(const char* name) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find(name) != std::string::npos;
}

TEST_F(ShellTest, WithoutASoundServerTheKeyClicksItemIsRemoved) {
  // Not looked for while the window is made: the item waits for the menu to open, and the
  // sound server's client is not loaded before.
  EXPECT_FALSE(Mapped("libpulse"));
  EXPECT_NE(GetMenuState(GetMenu(startup.MainWindow), kCmdKeyClicks, MF_BYCOMMAND),
            static_cast<UINT>(-1));
  HMENU bar = GetMenu(startup.MainWindow);
  SendMessage(startup.MainWindow, WM_INITMENUPOPUP, static_cast<WPARAM>(GetSubMenu(bar, 3)),
              MAKELPARAM(3, 0));
  EXPECT_FALSE(options.KeyClicks);
  EXPECT_TRUE(Mapped("libpulse"));
  EXPECT_FALSE(SoundAvailable());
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
