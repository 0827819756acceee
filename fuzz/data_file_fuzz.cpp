// libFuzzer target: the data file reader on arbitrary bytes. A file the reader accepts must
// survive being written back and read again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/recording_host.h"
#include "shell/data_file.h"

namespace {

std::string scratchDirectory;

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratchDirectory, ignored);
}

const std::string& InputPath() {
  static const std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "numira-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    scratchDirectory = pattern;
    std::atexit(RemoveScratch);
    InstallRecordingHost();
    return pattern + "/in.fin";
  }();
  return path;
}

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = InputPath();
  if (!WriteBytes(path, data, size)) std::abort();
  machine = MachineState{};
  int code = -1;
  if (!ReadDataFile(path.c_str(), &code)) {
    if (code != kDataFileDamaged && code != kDataFileForeign) std::abort();
    return 0;
  }
  std::string again = path + ".again";
  if (!WriteDataFile(again.c_str(), &code) || code != 0) std::abort();
  machine = MachineState{};
  if (!ReadDataFile(again.c_str(), &code)) std::abort();
  return 0;
}
