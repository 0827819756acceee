// A scratch directory of the fuzz run, removed when the run ends, and the file each input is
// written to before the target reads it.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzz_scratch {

inline const std::string& Directory() {
  // Kept alive to the very end: the handler that removes the directory runs after the static
  // objects are destroyed.
  static const std::string* directory = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "numira-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    auto* kept = new std::string(pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*directory, ignored);
    });
    return kept;
  }();
  return *directory;
}

// Writes the input to `path`; false when it cannot be written.
inline bool WriteInput(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

}  // namespace fuzz_scratch
