// libFuzzer target: the data file reader on arbitrary bytes. A file the reader accepts must
// survive being written back and read again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/data_file.h"
#include "engine/engine.h"
#include "engine/recording_host.h"
#include "scratch_file.h"

namespace {

const std::string& InputPath() {
  static const std::string path = [] {
    InstallRecordingHost();
    return fuzz_scratch::Directory() + "/in.fin";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = InputPath();
  if (!fuzz_scratch::WriteInput(path, data, size)) std::abort();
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
