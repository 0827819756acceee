// The settings file's values: read from NUMIRA.INI, and written back in one batch of profile
// writes so that the file is replaced once, whole.
#include "core/settings_file.h"

#include <cstdio>

#include "core/profile.h"
#include "strings/string_table.h"

namespace {

// Section and key names.
constexpr int kLocation = 6000, kWidth = 10091, kHeight = 10092;
constexpr int kOptions = 30009, kAlwaysOnTop = 30007, kKeyClicks = 30008, kUseAsWinCalc = 6011;
constexpr int kFonts = 100, kWarning1 = 101, kWarning2 = 102, kWarning3 = 103;
constexpr int kWarningText1 = 104, kWarningText2 = 105, kWarningText3 = 106;
constexpr int kFaceRequested = 107, kFaceUsed = 108, kSymbolFont = 109;
constexpr int kDefaultFace = 110, kDefaultSymbol = 111;
constexpr int kFaceNameSize = 32;
constexpr char kKeepTape[] = "KeepTape";
constexpr char kHighContrastFace[] = "HighContrastFace";

const char* T(int id) {
  return StringText(id);
}

// A saved coordinate; one outside 16 bits counts as not saved.
int16_t ReadCoordinate(const char* key, const char* ini) {
  int value = GetPrivateProfileInt(T(kLocation), key, kNotSaved, ini);
  return value < -32768 || value > 32767 ? kNotSaved : static_cast<int16_t>(value);
}

std::string ReadFaceName(int key, int defaultName, const char* ini) {
  char name[kFaceNameSize];
  GetPrivateProfileString(T(kFonts), T(key), T(defaultName), name, sizeof name, ini);
  return name;
}

void WriteInt(int section, const char* key, int value, const char* ini) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  WritePrivateProfileString(T(section), key, text, ini);
}

}  // namespace

SettingsValues ReadSettingsFile(const char* ini) {
  SettingsValues values;
  values.placement.x = ReadCoordinate("X", ini);
  values.placement.y = ReadCoordinate("Y", ini);
  values.placement.width = ReadCoordinate(T(kWidth), ini);
  values.placement.height = ReadCoordinate(T(kHeight), ini);
  values.keyClicks = GetPrivateProfileInt(T(kOptions), T(kKeyClicks), 0, ini) != 0;
  values.useAsWinCalc = GetPrivateProfileInt(T(kOptions), T(kUseAsWinCalc), 0, ini);
  // Users expect the option to stay as they left it.
  values.alwaysOnTop = GetPrivateProfileInt(T(kOptions), T(kAlwaysOnTop), 0, ini) != 0;
  values.keepTape = GetPrivateProfileInt(T(kOptions), kKeepTape, 1, ini) != 0;
  const int highContrast = GetPrivateProfileInt(T(kOptions), kHighContrastFace, -1, ini);
  if (highContrast >= 0) values.highContrastFace = highContrast != 0;
  values.requestedFaceName = ReadFaceName(kFaceRequested, kDefaultFace, ini);
  values.symbolFaceName = ReadFaceName(kSymbolFont, kDefaultSymbol, ini);
  return values;
}

bool WriteSettingsFile(const char* ini, const SettingsValues& values) {
  // Every write below changes the file in memory; it is replaced once, at the end.
  if (!BeginProfileBatch(ini)) return false;
  if (values.placementKnown) {
    WriteInt(kLocation, "X", values.placement.x, ini);
    WriteInt(kLocation, "Y", values.placement.y, ini);
    WriteInt(kLocation, T(kWidth), values.placement.width, ini);
    WriteInt(kLocation, T(kHeight), values.placement.height, ini);
  }
  WritePrivateProfileString(T(kLocation), "PATH", values.programDir.c_str(), ini);
  WriteInt(kOptions, T(kAlwaysOnTop), values.alwaysOnTop ? 1 : 0, ini);
  WriteInt(kOptions, T(kKeyClicks), values.keyClicks ? 1 : 0, ini);
  WriteInt(kOptions, T(kUseAsWinCalc), values.useAsWinCalc, ini);
  // Written only when turned off, so that the file of a calculator left as it came reads line
  // for line as it always has.
  WritePrivateProfileString(T(kOptions), kKeepTape, values.keepTape ? nullptr : "0", ini);
  if (values.highContrastFace) WriteInt(kOptions, kHighContrastFace, *values.highContrastFace, ini);

  // The section is rewritten whole, so that it always reads in this order.
  WritePrivateProfileString(T(kFonts), nullptr, nullptr, ini);
  WritePrivateProfileString(T(kFonts), T(kWarning1), T(kWarningText1), ini);
  WritePrivateProfileString(T(kFonts), T(kWarning2), T(kWarningText2), ini);
  WritePrivateProfileString(T(kFonts), T(kWarning3), T(kWarningText3), ini);
  WritePrivateProfileString(T(kFonts), T(kFaceRequested), values.requestedFaceName.c_str(), ini);
  WritePrivateProfileString(T(kFonts), T(kFaceUsed), values.faceNameInUse.c_str(), ini);
  WritePrivateProfileString(T(kFonts), T(kSymbolFont), values.symbolFaceName.c_str(), ini);
  return EndProfileBatch();
}
