// The settings file NUMIRA.INI: the window's placement, the options, the fonts of the face and
// the directory of the last data file opened or saved. Reading it also works out the program's
// directory and loads the state file NUMIRA.FIN; writing it also writes the state file.
#include <cstdio>
#include <cstring>
#include <string>

#include "face/face.h"
#include "resources/string_table.h"
#include "shell/app.h"

// The program-wide record this file owns (app/context.h).
ProgramOptions options;

namespace {

// Section and key names.
constexpr int kLocation = 6000, kWidth = 10091, kHeight = 10092;
constexpr int kOptions = 30009, kAlwaysOnTop = 30007, kKeyClicks = 30008, kUseAsWinCalc = 6011;
constexpr int kFonts = 100, kWarning1 = 101, kWarning2 = 102, kWarning3 = 103;
constexpr int kWarningText1 = 104, kWarningText2 = 105, kWarningText3 = 106;
constexpr int kFaceRequested = 107, kFaceUsed = 108, kSymbolFont = 109;
constexpr int kDefaultFace = 110, kDefaultSymbol = 111;
constexpr int kIniSuffix = 10090, kFinSuffix = 10093;
// Where the Open and Save As dialogs start: kept apart from the program's directory ("PATH"),
// which for an installed program is a system directory.
constexpr char kDataDirectory[] = "DataDirectory";

const char* T(int id) {
  return StringText(id);
}

struct SettingsName {
  char text[32];
  SettingsName() { std::snprintf(text, sizeof text, "%s%s", startup.AppBaseName, T(kIniSuffix)); }
};

// A saved coordinate; one outside 16 bits counts as not saved.
int16_t ReadCoordinate(const char* key, const char* ini) {
  int value = GetPrivateProfileInt(T(kLocation), key, kNotSaved, ini);
  return value < -32768 || value > 32767 ? kNotSaved : static_cast<int16_t>(value);
}

void WriteInt(int section, const char* key, int value, const char* ini) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  WritePrivateProfileString(T(section), key, text, ini);
}

}  // namespace

void StateFilePath(char* out, int size) {
  char dir[4096];
  GetWindowsDirectory(dir, sizeof dir);
  size_t len = std::strlen(dir);
  const char* slash = len > 0 && dir[len - 1] == '/' ? "" : "/";
  std::snprintf(out, size, "%s%s%s%s", dir, slash, startup.AppBaseName, T(kFinSuffix));
}

void ReadDataFileDirectory(char* out, int size) {
  SettingsName ini;
  GetPrivateProfileString(T(kLocation), kDataDirectory, "", out, size, ini.text);
}

void RememberDataFileDirectory(const char* filePath) {
  std::string dir = filePath;
  size_t slash = dir.rfind('/');
  if (slash == std::string::npos) return;
  dir.resize(slash == 0 ? 1 : slash);
  SettingsName ini;
  WritePrivateProfileString(T(kLocation), kDataDirectory, dir.c_str(), ini.text);
}

void ReadSettings(Placement* saved) {
  char path[4096];
  GetModuleFileName(startup.AppInstance, path, sizeof path);
  char* lastSlash = std::strrchr(path, '/');
  if (lastSlash)
    lastSlash[1] = 0;
  else
    path[0] = 0;
  std::snprintf(startup.ProgramDir, sizeof startup.ProgramDir, "%s", path);

  SettingsName ini;
  saved->x = ReadCoordinate("X", ini.text);
  saved->y = ReadCoordinate("Y", ini.text);
  saved->width = ReadCoordinate(T(kWidth), ini.text);
  saved->height = ReadCoordinate(T(kHeight), ini.text);

  options.KeyClicks = GetPrivateProfileInt(T(kOptions), T(kKeyClicks), 0, ini.text) != 0;
  options.UseAsWinCalc = GetPrivateProfileInt(T(kOptions), T(kUseAsWinCalc), 0, ini.text);
  // Users expect the option to stay as they left it.
  options.AlwaysOnTop = GetPrivateProfileInt(T(kOptions), T(kAlwaysOnTop), 0, ini.text) != 0;

  GetPrivateProfileString(T(kFonts), T(kFaceRequested), T(kDefaultFace), requestedFaceName,
                          sizeof requestedFaceName, ini.text);
  GetPrivateProfileString(T(kFonts), T(kSymbolFont), T(kDefaultSymbol), symbolFaceName,
                          sizeof symbolFaceName, ini.text);

  char state[4096];
  StateFilePath(state, sizeof state);
  LoadDataFile(state);
}

void WriteSettings(HWND mainWindow) {
  SettingsName ini;
  if (IsWindow(mainWindow) && !IsIconic(mainWindow)) {
    RECT r;
    GetWindowRect(mainWindow, &r);
    WriteInt(kLocation, "X", r.left, ini.text);
    WriteInt(kLocation, "Y", r.top, ini.text);
    WriteInt(kLocation, T(kWidth), r.right - r.left, ini.text);
    WriteInt(kLocation, T(kHeight), r.bottom - r.top, ini.text);
  }
  WritePrivateProfileString(T(kLocation), "PATH", startup.ProgramDir, ini.text);
  WriteInt(kOptions, T(kAlwaysOnTop), options.AlwaysOnTop ? 1 : 0, ini.text);
  WriteInt(kOptions, T(kKeyClicks), options.KeyClicks ? 1 : 0, ini.text);
  WriteInt(kOptions, T(kUseAsWinCalc), options.UseAsWinCalc, ini.text);

  // The section is rewritten whole, so that it always reads in this order.
  WritePrivateProfileString(T(kFonts), nullptr, nullptr, ini.text);
  WritePrivateProfileString(T(kFonts), T(kWarning1), T(kWarningText1), ini.text);
  WritePrivateProfileString(T(kFonts), T(kWarning2), T(kWarningText2), ini.text);
  WritePrivateProfileString(T(kFonts), T(kWarning3), T(kWarningText3), ini.text);
  WritePrivateProfileString(T(kFonts), T(kFaceRequested), requestedFaceName, ini.text);
  WritePrivateProfileString(T(kFonts), T(kFaceUsed), faceNameInUse, ini.text);
  WritePrivateProfileString(T(kFonts), T(kSymbolFont), symbolFaceName, ini.text);

  char state[4096];
  StateFilePath(state, sizeof state);
  WriteDataFileWithRetry(state, state);
  mainWindowState.StateDirty = false;
}
