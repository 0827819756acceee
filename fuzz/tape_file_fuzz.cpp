// libFuzzer target: the tape file reader on arbitrary bytes. A file the reader refuses leaves an
// empty tape; one it accepts is exactly what the writer makes of the tape it gave.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "history/tape_file.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz_scratch::Directory() + "/in.tap";
  if (!fuzz_scratch::WriteInput(path, data, size)) std::abort();
  Tape tape;
  tape.Add({"old", "line"});
  if (!ReadTapeFile(path, tape)) {
    if (!tape.empty()) std::abort();
    return 0;
  }
  if (tape.size() > kTapeLineLimit) std::abort();
  if (TapeFileText(tape) != std::string(reinterpret_cast<const char*>(data), size)) std::abort();
  return 0;
}
