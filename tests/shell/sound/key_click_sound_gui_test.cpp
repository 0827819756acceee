// The key click for real: a sound server of the test's own answers before the main window is
// made, so Key Clicks stays in the menu; a key pressed with the option on sends the click's
// samples to the server, replacing a sound still playing, also after the system discarded the
// copy of the click; and closing the window stops a sound still playing.
#include "shell_gui_fixture.h"
#include "support/sound_server.h"

namespace {

using namespace sound_test;

class KeyClickSound : public SoundServer {
 protected:
  void SetUp() override {
    SoundServer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    shell_test::StartProgramOnce(/*keepSoundServer=*/true);
    machine = MachineState{};
    ShowX();
    options.KeyClicks = true;
    shell_test::Pump();
    StartRecording();
  }
  void TearDown() override {
    options.KeyClicks = false;
    SoundServer::TearDown();
  }
  // The 5 key, typed on the keyboard.
  void TypeFive() {
    platform_test::PressKey(startup.MainWindow, '5', false, false, false, "5");
    shell_test::Pump();
  }
  const Bytes samples_ = ClickSamples();
};

TEST_F(KeyClickSound, AKeyPressedWithKeyClicksOnIsHeard) {
  EXPECT_NE(GetMenuState(GetMenu(startup.MainWindow), kCmdKeyClicks, MF_BYCOMMAND),
            static_cast<UINT>(-1));
  TypeFive();
  EXPECT_EQ(displayState.shownText, std::string(" 5."));
  EXPECT_TRUE(options.KeyClicks);
  EXPECT_TRUE(WaitFor([&] { return Find(Recording(), samples_) >= 0; })) << Log();
}

TEST_F(KeyClickSound, AClickReplacesASoundStillPlaying) {
  const Bytes tone = Wave(Tone(11025 * 4));  // four seconds
  ASSERT_TRUE(sndPlaySound(tone.data(), SND_ASYNC | SND_NODEFAULT | SND_MEMORY));
  ASSERT_TRUE(WaitFor([&] { return Loud(Recording()) > 1000; })) << "the tone never played";
  TypeFive();
  long at = -1;
  ASSERT_TRUE(WaitFor([&] { return (at = Find(Recording(), samples_)) >= 0; })) << Log();
  // Half a second after the click, in which the tone would still have been heard.
  const size_t after = static_cast<size_t>(at) + samples_.size();
  ASSERT_TRUE(WaitFor([&] { return Recording().size() > after + 5512; }));
  EXPECT_EQ(Loud(Recording(), after), 0u);
}

TEST_F(KeyClickSound, ADiscardedClickIsLoadedAgainAndHeard) {
  TypeFive();
  long first = -1;
  ASSERT_TRUE(WaitFor([&] { return (first = Find(Recording(), samples_)) >= 0; })) << Log();
  platform_test::DiscardDiscardableMemory();
  ASSERT_TRUE(GlobalFlags(keyClick.ClickBlock) & GMEM_DISCARDED);
  TypeFive();
  const size_t after = static_cast<size_t>(first) + samples_.size();
  EXPECT_TRUE(WaitFor([&] {
    const Bytes r = Recording();
    return r.size() > after &&
           Find(Bytes(r.begin() + static_cast<long>(after), r.end()), samples_) >= 0;
  })) << Log();
  EXPECT_TRUE(options.KeyClicks);
}

TEST_F(KeyClickSound, TheWindowsLastMessageStopsASoundStillPlaying) {
  TypeFive();  // finds sndPlaySound
  const Bytes tone = Wave(Tone(11025 * 4));
  ASSERT_TRUE(sndPlaySound(tone.data(), SND_ASYNC | SND_NODEFAULT | SND_MEMORY));
  ASSERT_TRUE(WaitFor([&] { return Loud(Recording()) > 1000; })) << "the tone never played";
  // What WM_NCDESTROY does for the main window, without destroying the one window of the tests.
  MAINWNDPROC(startup.MainWindow, WM_NCDESTROY, 0, 0);
  const size_t stopped = Recording().size() + 1103;  // give the server 100 ms
  ASSERT_TRUE(WaitFor([&] { return Recording().size() > stopped + 5512; }));
  EXPECT_EQ(Loud(Recording(), stopped), 0u);
}

}  // namespace
