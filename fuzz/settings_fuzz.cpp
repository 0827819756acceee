// libFuzzer target: the settings file's reader and the placement rule on arbitrary bytes. The
// first four bytes give a screen size; the whole input is the file. The values read survive being
// written back and read again, and the placement chosen is the saved one or the default one and
// always leaves the window on the screen.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/settings_file.h"
#include "scratch_file.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

bool Same(const Placement& a, const Placement& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool Writable(const std::string& name) {
  return name.find_first_of("\r\n") == std::string::npos;
}

// A name cut to its 31 characters may end in a blank, which a read of the written file trims.
std::string Trimmed(std::string name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
    name.pop_back();
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz_scratch::Directory() + "/NUMIRA.INI";
  static const std::string again = fuzz_scratch::Directory() + "/AGAIN.INI";
  if (!fuzz_scratch::WriteInput(path, data, size)) std::abort();
  const SettingsValues read = ReadSettingsFile(path.c_str());
  Check(read.requestedFaceName.size() <= 31 && read.symbolFaceName.size() <= 31, "face names");

  // Screens from 1 x 1 to 4096 x 4096.
  const int16_t screenWidth =
      size > 1 ? static_cast<int16_t>(1 + (data[0] << 4 | data[1] >> 4)) : 640;
  const int16_t screenHeight =
      size > 3 ? static_cast<int16_t>(1 + (data[2] << 4 | data[3] >> 4)) : 480;
  const Placement chosen = ChoosePlacement(read.placement, screenWidth, screenHeight);
  const Placement fallback = ChoosePlacement(Placement{}, screenWidth, screenHeight);
  Check(Same(chosen, read.placement) || Same(chosen, fallback), "saved or default");
  if (!Same(chosen, fallback)) {
    Check(chosen.width > 0 && chosen.height > 0, "sizes positive");
    Check(chosen.x + chosen.width <= screenWidth && chosen.y + chosen.height <= screenHeight,
          "inside the screen");
    Check(chosen.y >= 0 && chosen.x + chosen.width / 2 >= 0, "title bar on the screen");
  }

  SettingsValues written = read;
  written.placementKnown = true;
  std::remove(again.c_str());
  Check(WriteSettingsFile(again.c_str(), written), "written");
  const SettingsValues back = ReadSettingsFile(again.c_str());
  Check(Same(back.placement, read.placement), "placement read back");
  Check(back.alwaysOnTop == read.alwaysOnTop && back.keyClicks == read.keyClicks &&
            back.useAsWinCalc == read.useAsWinCalc,
        "options read back");
  if (Writable(read.requestedFaceName))
    Check(back.requestedFaceName == Trimmed(read.requestedFaceName), "face read back");
  if (Writable(read.symbolFaceName))
    Check(back.symbolFaceName == Trimmed(read.symbolFaceName), "symbol face read back");
  return 0;
}
