// A PulseAudio server of a test's own, for the tests that hear the click: a null sink in the
// click's format (so samples arrive unchanged), its socket in a scratch directory, PULSE_SERVER
// pointing at it, and parec recording the sink's monitor; and the helpers that make waves and
// find one in the recording.
#pragma once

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

#include "platform/sound.h"

extern char** environ;

namespace sound_test {

using Bytes = std::vector<uint8_t>;

inline bool InPath(const std::string& program) {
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

inline pid_t Spawn(const std::vector<std::string>& argv, const std::string& out,
                   const std::string& err) {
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

inline void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = 0;
}

// Polls `done` every 20 ms for at most `seconds`.
inline bool WaitFor(const std::function<bool()>& done, int seconds = 10) {
  for (int i = 0; i < seconds * 50; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

inline Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A RIFF WAVE file in memory: 8-bit mono at 11025 Hz.
inline Bytes Wave(const Bytes& samples) {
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

inline Bytes Click() {
  return ReadFile(std::string(NUMIRA_SOURCE_DIR) + "/resources/sounds/button.wav");
}
inline Bytes ClickSamples() {
  Bytes click = Click();
  return click.size() >= 44 + 253 ? Bytes(click.begin() + 44, click.begin() + 44 + 253) : Bytes();
}

// A square wave of `count` samples, 0x80 ± 50, about 460 Hz.
inline Bytes Tone(size_t count) {
  Bytes t(count);
  for (size_t i = 0; i < count; ++i)
    t[i] = (i / 12) % 2 ? 0x80 + 50 : 0x80 - 50;
  return t;
}

// Where `part` lies in `recording`, each sample within 2 of its value; -1 when nowhere.
inline long Find(const Bytes& recording, const Bytes& part) {
  if (part.empty() || recording.size() < part.size()) return -1;
  for (size_t at = 0; at + part.size() <= recording.size(); ++at) {
    bool same = true;
    for (size_t i = 0; i < part.size() && same; ++i)
      same = std::abs(recording[at + i] - part[i]) <= 2;
    if (same) return static_cast<long>(at);
  }
  return -1;
}

inline size_t Loud(const Bytes& samples, size_t from = 0) {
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

}  // namespace sound_test
