// Helpers of the file tests (data file and profiles): a scratch directory, whole-file reads and
// writes, and a German locale compiled on demand for the tests that need a decimal comma.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define NUMIRA_TEST_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NUMIRA_TEST_LSAN 1
#endif
#endif
#ifdef NUMIRA_TEST_LSAN
#include <sanitizer/lsan_interface.h>
#endif

extern char** environ;

// A fresh directory under the system's temporary directory, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "numira-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The names in a directory, sorted.
inline std::vector<std::string> Entries(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The directory of a compiled de_DE.UTF-8 locale (decimal comma, thousands point, euro), built
// once per test program with localedef; "" when the system cannot build it.
inline std::string GermanLocaleDirectory() {
  static ScratchDirectory directory;
  static std::string path = [] {
    std::string target = directory.File("de_DE.UTF-8");
    const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
    pid_t child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int spawned = posix_spawnp(&child, "localedef", &actions, nullptr,
                               const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
      return std::string();
    return directory.Path();
  }();
  return path;
}

// While it lives, the German locale is reachable by its name `Name()` (LOCPATH points at it).
// glibc's newlocale leaks a copy of LOCPATH each time it loads a locale, so the leak checker of
// sanitized builds looks away meanwhile, in this process and in the programs it starts.
class GermanLocaleScope {
 public:
  GermanLocaleScope() : directory_(GermanLocaleDirectory()) {
    if (directory_.empty()) return;
    setenv("LOCPATH", directory_.c_str(), 1);
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
#ifdef NUMIRA_TEST_LSAN
    __lsan_disable();
#endif
  }
  ~GermanLocaleScope() {
    if (directory_.empty()) return;
    unsetenv("LOCPATH");
    unsetenv("ASAN_OPTIONS");
#ifdef NUMIRA_TEST_LSAN
    __lsan_enable();
#endif
  }
  GermanLocaleScope(const GermanLocaleScope&) = delete;
  GermanLocaleScope& operator=(const GermanLocaleScope&) = delete;

  bool Available() const {
    return !directory_.empty();
  }
  static const char* Name() {
    return "de_DE.UTF-8";
  }

 private:
  std::string directory_;
};

// Runs `write` over and over in a child process and kills that child (SIGKILL) at a random moment
// of its first `maxMicroseconds`, `rounds` times; `check(round)` runs after every kill.
template <typename Write, typename Check>
void KillWhileWriting(int rounds, int maxMicroseconds, Write write, Check check) {
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delay(0, maxMicroseconds);
  for (int round = 0; round < rounds; ++round) {
    pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
      for (;;)
        write();
    }
    usleep(static_cast<useconds_t>(delay(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    check(round);
  }
}
