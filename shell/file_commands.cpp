// The File menu's data-file commands: loading a file with its message boxes, the Open and
// Save As dialogs, and the retry box of a write that failed (also used for the state file).
// The dialogs start where the user last opened or saved a data file, else in the documents
// directory, else at home: never in the program's directory, where an installed program's
// user cannot save anything.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/data_file.h"
#include "shell/app.h"

namespace {

// Pairs of description and pattern, ended by an empty text. The dialog matches the patterns
// without regard to case.
constexpr char kFilter[] = "Numira Files (*.FIN)\0*.fin\0All Files (*.*)\0*.*\0";
// Paths may be as long as the platform allows.
constexpr int kPathBuffer = 4096;

bool IsDirectory(const char* path) {
  struct stat info;
  return *path && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

void InitialDirectory(char* out, int size) {
  ReadDataFileDirectory(out, size);
  if (IsDirectory(out)) return;
  if (GetUserFolder(CSIDL_PERSONAL, out, size)) return;
  if (!GetUserFolder(CSIDL_PROFILE, out, size)) out[0] = 0;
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

bool OpenCommand(HWND owner) {
  char file[kPathBuffer] = "", title[kPathBuffer] = "", dir[kPathBuffer];
  OPENFILENAME ofn;
  PrepareDialog(&ofn, owner, file, title, dir);
  ofn.Flags = OFN_HIDEREADONLY;
  if (!GetOpenFileName(&ofn)) return false;
  RememberDataFileDirectory(file);
  return LoadDataFile(file);
}

void SaveAsCommand(HWND owner) {
  char file[kPathBuffer] = "", title[kPathBuffer] = "", dir[kPathBuffer];
  OPENFILENAME ofn;
  PrepareDialog(&ofn, owner, file, title, dir);
  ofn.lpstrDefExt = "FIN";
  ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  if (!GetSaveFileName(&ofn)) return;
  RememberDataFileDirectory(file);
  WriteDataFileWithRetry(file, title);
}
