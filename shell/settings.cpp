// The settings file NUMIRA.INI: the window's placement, the options, the fonts of the face and
// the directory of the last data file opened or saved. Reading it also works out the program's
// directory and loads the state file NUMIRA.FIN; writing it also writes the state file.
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "core/settings_file.h"
#include "face/face.h"
#include "history/history.h"
#include "history/tape_file.h"
#include "shell/app.h"
#include "strings/string_table.h"

// The program-wide record this file owns (app/context.h).
ProgramOptions options;

namespace {

constexpr int kIniSuffix = 10090, kFinSuffix = 10093;
constexpr int kLocation = 6000;  // the section "Location"
// Where the Open and Save As dialogs start: kept apart from the program's directory ("PATH"),
// which for an installed program is a system directory.
constexpr char kDataDirectory[] = "DataDirectory";

struct SettingsName {
  char text[32];
  SettingsName() {
    std::snprintf(text, sizeof text, "%s%s", startup.AppBaseName, StringText(kIniSuffix));
  }
};

// A coordinate of the window's rectangle; one outside 16 bits is written as not saved.
int16_t Coordinate(long value) {
  return value < -32768 || value > 32767 ? kNotSaved : static_cast<int16_t>(value);
}

void CopyName(char (&out)[32], const std::string& name) {
  std::snprintf(out, sizeof out, "%s", name.c_str());
}

}  // namespace

void StateFilePath(char* out, int size) {
  char dir[4096];
  GetWindowsDirectory(dir, sizeof dir);
  size_t len = std::strlen(dir);
  const char* slash = len > 0 && dir[len - 1] == '/' ? "" : "/";
  std::snprintf(out, size, "%s%s%s%s", dir, slash, startup.AppBaseName, StringText(kFinSuffix));
}

void BeginSettingsBatch() {
  SettingsName ini;
  BeginProfileBatch(ini.text);
}

void EndSettingsBatch() {
  EndProfileBatch();
}

void ReadDataFileDirectory(char* out, int size) {
  SettingsName ini;
  GetPrivateProfileString(StringText(kLocation), kDataDirectory, "", out, size, ini.text);
}

void RememberDataFileDirectory(const char* filePath) {
  std::string dir = filePath;
  size_t slash = dir.rfind('/');
  if (slash == std::string::npos) return;
  dir.resize(slash == 0 ? 1 : slash);
  SettingsName ini;
  WritePrivateProfileString(StringText(kLocation), kDataDirectory, dir.c_str(), ini.text);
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
  const SettingsValues values = ReadSettingsFile(ini.text);
  *saved = values.placement;
  options.KeyClicks = values.keyClicks;
  options.UseAsWinCalc = values.useAsWinCalc;
  options.AlwaysOnTop = values.alwaysOnTop;
  options.KeepTape = values.keepTape;
  // Until the user chooses, the face follows the desktop's wish for contrast at each start.
  options.HighContrastChosen = values.highContrastFace.has_value();
  options.HighContrast = values.highContrastFace.value_or(DesktopAsksForContrast());
  CopyName(face.requestedFaceName, values.requestedFaceName);
  CopyName(face.symbolFaceName, values.symbolFaceName);

  char state[4096];
  StateFilePath(state, sizeof state);
  LoadDataFile(state);
  if (options.KeepTape) ReadTapeFile(TapeFilePathFor(state), History().tape);
}

void SaveTapeFile() {
  if (!options.KeepTape) return;
  char state[4096];
  StateFilePath(state, sizeof state);
  WriteTapeFile(TapeFilePathFor(state), History().tape);
}

void DeleteTapeFile() {
  char state[4096];
  StateFilePath(state, sizeof state);
  unlink(TapeFilePathFor(state).c_str());
}

void WriteSettings(HWND mainWindow) {
  SettingsValues values;
  if (IsWindow(mainWindow) && !IsIconic(mainWindow)) {
    RECT r;
    GetWindowRect(mainWindow, &r);
    values.placementKnown = true;
    values.placement = {Coordinate(r.left), Coordinate(r.top), Coordinate(r.right - r.left),
                        Coordinate(r.bottom - r.top)};
  }
  values.programDir = startup.ProgramDir;
  values.alwaysOnTop = options.AlwaysOnTop;
  values.keyClicks = options.KeyClicks;
  values.useAsWinCalc = options.UseAsWinCalc;
  values.keepTape = options.KeepTape;
  if (options.HighContrastChosen) values.highContrastFace = options.HighContrast;
  values.requestedFaceName = face.requestedFaceName;
  values.faceNameInUse = face.faceNameInUse;
  values.symbolFaceName = face.symbolFaceName;
  SettingsName ini;
  // Failures of the settings write are not reported; the state file's are.
  WriteSettingsFile(ini.text, values);

  char state[4096];
  StateFilePath(state, sizeof state);
  WriteDataFileWithRetry(state, state);
  SaveTapeFile();
  mainWindowState.StateDirty = false;
}
