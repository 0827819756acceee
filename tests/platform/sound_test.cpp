// The sound service for real: each test starts a PulseAudio server of its own (a null sink, its
// socket in a scratch directory, PULSE_SERVER pointing at it), plays through sndPlaySound and
// records the sink's monitor with parec, then looks for the samples in the recording. Sink and
// recording use the click's own format, so the samples arrive unchanged.
#include "platform/sound.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Bytes = std::vector<uint8_t>;

bool InPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::string& out, const std::string& err) {
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = 0;
}

// Polls `done` every 20 ms for at most `seconds`.
bool WaitFor(const std::function<bool()>& done, int seconds = 10) {
  for (int i = 0; i < seconds * 50; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A RIFF WAVE file in memory: 8-bit mono at 11025 Hz.
Bytes Wave(const Bytes& samples) {
  auto le32 = [](Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto le16 = [](Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  const uint32_t data = static_cast<uint32_t>(samples.size());
  Bytes w = {'R', 'I', 'F', 'F'};
  le32(w, 4 + 24 + 8 + data + (data & 1));
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  le32(w, 16);
  le16(w, 1);
  le16(w, 1);
  le32(w, 11025);
  le32(w, 11025);
  le16(w, 1);
  le16(w, 8);
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  le32(w, data);
  w.insert(w.end(), samples.begin(), samples.end());
  if (data & 1) w.push_back(0);
  return w;
}

Bytes Click() {
  return ReadFile(std::string(NUMIRA_SOURCE_DIR) + "/resources/sounds/button.wav");
}
Bytes ClickSamples() {
  Bytes click = Click();
  return click.size() >= 44 + 253 ? Bytes(click.begin() + 44, click.begin() + 44 + 253) : Bytes();
}

// A square wave of `count` samples, 0x80 ± 50, about 460 Hz.
Bytes Tone(size_t count) {
  Bytes t(count);
  for (size_t i = 0; i < count; ++i)
    t[i] = (i / 12) % 2 ? 0x80 + 50 : 0x80 - 50;
  return t;
}

// Where `part` lies in `recording`, each sample within 2 of its value; -1 when nowhere.
long Find(const Bytes& recording, const Bytes& part) {
  if (part.empty() || recording.size() < part.size()) return -1;
  for (size_t at = 0; at + part.size() <= recording.size(); ++at) {
    bool same = true;
    for (size_t i = 0; i < part.size() && same; ++i)
      same = std::abs(recording[at + i] - part[i]) <= 2;
    if (same) return static_cast<long>(at);
  }
  return -1;
}

size_t Loud(const Bytes& samples, size_t from = 0) {
  size_t n = 0;
  for (size_t i = from; i < samples.size(); ++i)
    n += std::abs(samples[i] - 0x80) > 30;
  return n;
}

class SoundServer : public testing::Test {
 protected:
  void SetUp() override {
    if (!InPath("pulseaudio") || !InPath("parec")) GTEST_SKIP() << "pulseaudio is not installed";
    char pattern[] = "/tmp/numira-sound-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The server and the client keep their state, cookie and runtime files in here.
    std::filesystem::create_directory(dir_ + "/run");
    chmod((dir_ + "/run").c_str(), 0700);
    setenv("HOME", dir_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir_ + "/run").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
    unsetenv("DISPLAY");  // no server found through the X root window
    socket_ = dir_ + "/native";
    setenv("PULSE_SERVER", ("unix:" + socket_).c_str(), 1);
    log_ = dir_ + "/server.log";
    server_ =
        Spawn({"pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--system=no",
               "--use-pid-file=no", "--realtime=no", "--high-priority=no", "--log-target=stderr",
               "--load=module-null-sink sink_name=numira_test format=u8 rate=11025 norewinds=1 "
               "channels=1",
               "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_},
              "/dev/null", log_);
    ASSERT_GT(server_, 0);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(socket_); })) << Log();
    ASSERT_TRUE(SoundServerAnswers()) << Log();
  }
  void TearDown() override {
    Stop(recorder_);
    Stop(server_);
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::string Log() {
    const Bytes log = ReadFile(log_);
    return "server log:\n" + std::string(log.begin(), log.end());
  }

  // Records the sink's monitor into a file, once data flows.
  void StartRecording() {
    recording_ = dir_ + "/recording.raw";
    recorder_ = Spawn({"parec", "--server=unix:" + socket_, "--device=numira_test.monitor",
                       "--format=u8", "--rate=11025", "--channels=1", "--latency-msec=20", "--raw"},
                      recording_, log_);
    ASSERT_GT(recorder_, 0);
    ASSERT_TRUE(WaitFor([&] { return ReadFile(recording_).size() > 0; })) << Log();
  }
  Bytes Recording() { return ReadFile(recording_); }

  std::string dir_, socket_, log_, recording_;
  pid_t server_ = 0, recorder_ = 0;
};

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

TEST(Sound, RefusesWhatIsNoPcmWave) {
  // Each case spoils one field of a good wave; none of them reaches the server.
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
