// libFuzzer target: the profile reader and writer on arbitrary bytes. The first bytes name a
// section and a key; the whole input is the file. Whatever the file holds, a value written must
// read back and a deleted section must be gone.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/profile.h"
#include "scratch_file.h"

namespace {

const std::string& InputPath() {
  static const std::string path = [] {
    setenv("XDG_CONFIG_HOME", fuzz_scratch::Directory().c_str(), 1);
    return fuzz_scratch::Directory() + "/fuzz.ini";
  }();
  return path;
}

std::string Read(const std::string& section, const std::string& key, const char* path) {
  char buffer[256];
  GetPrivateProfileString(section.c_str(), key.c_str(), "\x01missing", buffer, sizeof buffer, path);
  return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = InputPath();
  if (!fuzz_scratch::WriteInput(path, data, size)) return 0;

  std::string text(reinterpret_cast<const char*>(data), size);
  size_t sectionLength = size > 0 ? data[0] % 8 : 0;
  size_t keyLength = size > 1 ? data[1] % 8 : 0;
  std::string section = text.substr(std::min<size_t>(2, size), sectionLength);
  std::string key = text.substr(std::min(size, 2 + section.size()), keyLength);
  section = section.c_str();  // names end at an embedded NUL, as C strings do
  key = key.c_str();

  Read(section, key, path.c_str());
  GetPrivateProfileInt(section.c_str(), key.c_str(), 0, path.c_str());
  char buffer[8];
  GetProfileString("intl", "sDecimal", ".", buffer, sizeof buffer);

  if (WritePrivateProfileString(section.c_str(), key.c_str(), "value", path.c_str())) {
    if (Read(section, key, path.c_str()) != "value") std::abort();
    if (!WritePrivateProfileString(section.c_str(), nullptr, nullptr, path.c_str())) std::abort();
    if (Read(section, key, path.c_str()) != "\x01missing") std::abort();
  }
  return 0;
}
