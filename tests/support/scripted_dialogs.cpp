// The scripted dialog host: queued answers and the records the tests read.
#include "support/scripted_dialogs.h"

#include <cstring>
#include <deque>

#include "platform/dialog_host.h"

namespace platform_test {

namespace {

// Stands in for the dialogs: boxes, beeps and file dialogs are logged, and answers come from one
// queue per dialog kind, oldest first. The Push functions fill the queues and the Log functions
// hand out the live records; all share one state, so leftovers carry over between tests of a
// process.
struct ScriptState {
  std::deque<int> boxAnswers;
  std::deque<std::string> fileAnswers;
  std::deque<std::string> printAnswers;
  std::vector<ShownMessageBox> boxes;
  std::vector<UINT> beeps;
  std::vector<ShownFileDialog> fileDialogs;
};

ScriptState& Script() {
  static ScriptState state;
  return state;
}

template <class T>
bool TakeFront(std::deque<T>& queue, T* answer) {
  // An empty queue leaves *answer untouched, and the caller falls back to its default or to
  // Cancel.
  if (queue.empty()) return false;
  *answer = queue.front();
  queue.pop_front();
  return true;
}

// "Desc\0*.fin\0All\0*.*\0\0" as "Desc|*.fin|All|*.*".
std::string JoinedFilter(const char* filter) {
  std::string joined;
  // Each step jumps past one string and its terminator; the empty string after the last pair ends
  // the walk. From "All" p moves 4 bytes on to "*.*". A null filter gives "".
  for (const char* p = filter; p && *p; p += strlen(p) + 1) {
    if (!joined.empty()) joined += "|";
    joined += p;
  }
  return joined;
}

int ScriptedMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  // Recorded whether or not an answer is queued.
  Script().boxes.push_back({owner, text, caption, type});
  int answer = 0;
  return TakeFront(Script().boxAnswers, &answer) ? answer : MessageBoxDefaultAnswer(type);
}

void ScriptedBeep(UINT type) {
  Script().beeps.push_back(type);
}

bool ScriptedChooseFile(OPENFILENAME* ofn, bool save, std::string* path) {
  Script().fileDialogs.push_back(
      {save, ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "", JoinedFilter(ofn->lpstrFilter),
       static_cast<int>(ofn->nFilterIndex), ofn->lpstrDefExt ? ofn->lpstrDefExt : "", ofn->Flags});
  return TakeFront(Script().fileAnswers, path);
}

bool ScriptedChoosePrinter(PRINTDLG*, PrinterChoice* printer) {
  std::string path;
  // An empty path is consumed too and means Cancel, leaving printer untouched.
  if (!TakeFront(Script().printAnswers, &path) || path.empty()) return false;
  PrintToPdfFile(printer, path.c_str());
  return true;
}

}  // namespace

void EnableScriptedAnswers() {
  SetDialogHost({ScriptedMessageBox, ScriptedBeep, ScriptedChooseFile, ScriptedChoosePrinter});
}
void PushMessageBoxAnswer(int answer) {
  Script().boxAnswers.push_back(answer);
}
std::vector<ShownMessageBox>& MessageBoxLog() {
  return Script().boxes;
}
std::vector<UINT>& BeepLog() {
  return Script().beeps;
}
void PushFileDialogAnswer(const std::string& path) {
  Script().fileAnswers.push_back(path);
}
std::vector<ShownFileDialog>& FileDialogLog() {
  return Script().fileDialogs;
}
void PushPrintDialogAnswer(const std::string& path) {
  Script().printAnswers.push_back(path);
}

}  // namespace platform_test
