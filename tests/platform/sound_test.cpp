// The sound service for real: each test starts a PulseAudio server of its own
// (support/sound_server.h), plays through sndPlaySound and records the sink's monitor with parec,
// then looks for the samples in the recording.
#include "platform/sound.h"

#include "support/sound_server.h"

namespace {

using namespace sound_test;

TEST_F(SoundServer, TheClickArrivesAtTheSink) {
  StartRecording();
  Bytes click = Click();
  ASSERT_EQ(click.size(), 304u);
  EXPECT_TRUE(sndPlaySound(click.data(), SND_ASYNC | SND_NODEFAULT | SND_MEMORY));
  click.assign(click.size(), 0);  // the sound plays from its own copy
  const Bytes samples = ClickSamples();
  EXPECT_TRUE(WaitFor([&] { return Find(Recording(), samples) >= 0; })) << Log();
}

TEST_F(SoundServer, AClickReplacesASoundStillPlaying) {
  StartRecording();
  const Bytes tone = Wave(Tone(11025 * 4));  // four seconds
  ASSERT_TRUE(sndPlaySound(tone.data(), SND_ASYNC | SND_NODEFAULT | SND_MEMORY));
  ASSERT_TRUE(WaitFor([&] { return Loud(Recording()) > 1000; })) << "the tone never played";
  const Bytes click = Click();
  ASSERT_TRUE(sndPlaySound(click.data(), SND_ASYNC | SND_NODEFAULT | SND_MEMORY));
  const Bytes samples = ClickSamples();
  long at = -1;
  ASSERT_TRUE(WaitFor([&] { return (at = Find(Recording(), samples)) >= 0; })) << Log();
  // Half a second after the click, in which the tone would still have been heard.
  const size_t after = static_cast<size_t>(at) + samples.size();
  ASSERT_TRUE(WaitFor([&] { return Recording().size() > after + 5512; }));
  EXPECT_EQ(Loud(Recording(), after), 0u);
}

TEST_F(SoundServer, WithoutAsyncPlaysToTheEndBeforeAnswering) {
  StartRecording();
  const Bytes tone = Tone(3300);  // 0.3 s
  const Bytes wave = Wave(tone);
  ASSERT_TRUE(sndPlaySound(wave.data(), SND_NODEFAULT | SND_MEMORY));
  EXPECT_TRUE(sndPlaySound(nullptr, 0));  // would cut the tone short had it not ended
  // All of the tone arrives: its loud samples, give or take the edges.
  EXPECT_TRUE(WaitFor([&] { return Loud(Recording()) >= Loud(tone) - 10; }))
      << Loud(Recording()) << " of " << Loud(tone);
}

TEST(Sound, NoServerNoSound) {
  char pattern[] = "/tmp/numira-nosound-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  setenv("HOME", dir.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  unsetenv("PULSE_RUNTIME_PATH");
  unsetenv("DISPLAY");
  setenv("PULSE_SERVER", ("unix:" + dir + "/nobody-listens").c_str(), 1);
  EXPECT_FALSE(SoundServerAnswers());
  const Bytes click = Click();
  EXPECT_FALSE(sndPlaySound(click.data(), SND_ASYNC | SND_NODEFAULT | SND_MEMORY));
  EXPECT_TRUE(sndPlaySound(nullptr, 0));
  // With no server named, the places a server would be are looked at, and none is started
  // there (an autospawned one would make its socket under the runtime directory).
  unsetenv("PULSE_SERVER");
  if (!std::filesystem::exists("/run/pulse/native")) {
    EXPECT_FALSE(SoundServerAnswers());
    EXPECT_FALSE(std::filesystem::exists(dir + "/pulse/native"));
  }
  std::filesystem::remove_all(dir);
}

// With a server that would play them, so that only the reading of the wave can refuse them.
TEST_F(SoundServer, RefusesWhatIsNoPcmWave) {
  ASSERT_TRUE(sndPlaySound(Wave(Tone(100)).data(), SND_ASYNC | SND_MEMORY)) << Log();
  // Each case spoils one field of that wave; none of them reaches the server.
  struct Case {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"magic", 0, {'R', 'I', 'F', 'X'}},
      {"type", 8, {'A', 'V', 'I', ' '}},
      {"RIFF size below the chunks", 4, {20, 0, 0, 0}},
      {"data chunk past the end", 40, {0xFF, 0xFF, 0, 0}},
      {"float format", 20, {3, 0}},
      {"three channels", 22, {3, 0}},
      {"12 bits", 34, {12, 0}},
      {"no data chunk", 36, {'j', 'u', 'n', 'k'}},
  };
  for (const Case& c : cases) {
    Bytes wave = Wave(Tone(100));
    std::copy(c.bytes.begin(), c.bytes.end(), wave.begin() + static_cast<long>(c.at));
    EXPECT_FALSE(sndPlaySound(wave.data(), SND_ASYNC | SND_MEMORY)) << c.what;
  }
  const Bytes click = Click();
  EXPECT_FALSE(sndPlaySound(click.data(), SND_ASYNC)) << "only sounds in memory are played";
}

}  // namespace
