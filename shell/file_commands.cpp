// The File menu's data-file commands: loading a file with its message boxes, the Open and
// Save As dialogs, and the retry box of a write that failed (also used for the state file).
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/app.h"
#include "shell/data_file.h"

namespace {

// Pairs of description and pattern, ended by an empty text.
constexpr char kFilter[] = "Numira Files(*.FIN)\0*.fin\0All Files (*.*)\0*.*\0";
// Paths may be as long as the platform allows.
constexpr int kPathBuffer = 4096;

// ProgramDir without its trailing "/" (the root stays "/").
void InitialDirectory(char* out, size_t size) {
  std::snprintf(out, size, "%s", startup.ProgramDir);
  size_t len = std::strlen(out);
  if (len > 1 && out[len - 1] == '/') out[len - 1] = 0;
}

void PrepareDialog(OPENFILENAME* ofn, HWND owner, char* file, char* title, char* dir) {
  ofn->hwndOwner = owner;
  ofn->lpstrFilter = kFilter;
  ofn->nFilterIndex = 1;
  ofn->lpstrFile = file;
  ofn->nMaxFile = kPathBuffer;
  ofn->lpstrFileTitle = title;
  ofn->nMaxFileTitle = kPathBuffer;
  InitialDirectory(dir, kPathBuffer);
  ofn->lpstrInitialDir = dir;
}

}  // namespace

bool LoadDataFile(const char* path) {
  int code = 0;
  bool loaded = ReadDataFile(path, &code);
  if (!loaded && code != 0) {
    MessageBeep(MB_ICONHAND);
    std::string text = LoadErrorMessage(code, path, startup.AppBaseName);
    MessageBox(GetFocus(), text.c_str(), startup.AppBaseName, MB_ICONHAND | MB_OK);
  }
  return loaded;
}

bool WriteDataFileWithRetry(const char* path, const char* shownName) {
  int code = 0;
  while (!WriteDataFile(path, &code)) {
    MessageBeep(MB_ICONEXCLAMATION);
    std::string text = WriteErrorMessage(code, shownName);
    if (MessageBox(GetFocus(), text.c_str(), startup.AppBaseName,
                   MB_ICONEXCLAMATION | MB_RETRYCANCEL) != IDRETRY)
      return false;
  }
  return true;
}

void OpenCommand(HWND owner) {
  char file[kPathBuffer] = "", title[kPathBuffer] = "", dir[kPathBuffer];
  OPENFILENAME ofn;
  PrepareDialog(&ofn, owner, file, title, dir);
  ofn.Flags = OFN_HIDEREADONLY;
  if (GetOpenFileName(&ofn)) LoadDataFile(file);
}

void SaveAsCommand(HWND owner) {
  char file[kPathBuffer] = "", title[kPathBuffer] = "", dir[kPathBuffer];
  OPENFILENAME ofn;
  PrepareDialog(&ofn, owner, file, title, dir);
  ofn.lpstrDefExt = "FIN";
  ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  if (GetSaveFileName(&ofn)) WriteDataFileWithRetry(file, title);
}
