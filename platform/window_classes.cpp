// Window classes: the class table, the standard classes of the controls and dialogs, registering
// and unregistering the program's classes, and their class words.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/controls_internal.h"
#include "platform/dialogs_internal.h"
#include "platform/window_internal.h"

namespace platform_internal {

// Keeps the list of class records in the window service and finds them by name, whatever the
// letter case. Registering appends a record with its own copies of the class and menu names, and
// querying a class reads it back. Both put the built-in classes in first, so a program's class
// cannot take one of their names. Each window record points to its class record, so a class word
// changed through one window changes for every window of that class.
bool SameName(const std::string& a, const char* b) {
  if (!b) return false;
  return QString::fromLatin1(a.c_str()).compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}

// A resource number passed as a name is turned away before it is read as text. The records are
// owned through pointers, so the result stays valid while the list grows, until the class is
// unregistered.
ClassRecord* FindClass(const char* name) {
  if (!name || IS_INTRESOURCE(name)) return nullptr;
  for (auto& c : Windowing().classes) {
    if (SameName(c->name, name)) return c.get();
  }
  return nullptr;
}

void RegisterBuiltinClasses() {
  if (Windowing().builtinsRegistered) return;
  Windowing().builtinsRegistered = true;
  struct Builtin {
    const char* name;
    WNDPROC proc;
    UINT style;
  };
  static const Builtin kBuiltins[] = {
      {"BUTTON", ButtonProc, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS},
      {"STATIC", StaticProc, CS_HREDRAW | CS_VREDRAW},
      {"EDIT", EditProc, CS_DBLCLKS},
      {"LISTBOX", ListBoxProc, CS_DBLCLKS},
      {"#32770", DialogWindowProc, 0},
  };
  for (const Builtin& b : kBuiltins) {
    auto c = std::make_unique<ClassRecord>();
    c->name = b.name;
    c->builtin = true;
    c->wc.style = b.style;
    c->wc.lpfnWndProc = b.proc;
    c->wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    Windowing().classes.push_back(std::move(c));
  }
}

}  // namespace platform_internal

using namespace platform_internal;

// --- Classes ------------------------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName)) {
    return 0;
  }
  RegisterBuiltinClasses();
  // A second class of the same name is refused, whatever its case: "button" fails against the
  // built-in "BUTTON".
  if (FindClass(wc->lpszClassName)) return 0;
  auto c = std::make_unique<ClassRecord>();
  c->name = wc->lpszClassName;
  c->wc = *wc;
  // The caller's strings may be gone after the call, so the record drops the pointers and relies
  // on its copies. A menu given by number is no text and stays as it is.
  c->wc.lpszClassName = nullptr;
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) {
    c->menuName = wc->lpszMenuName;
    c->wc.lpszMenuName = nullptr;
  }
  Windowing().classes.push_back(std::move(c));
  return static_cast<ATOM>(0xC000 + Windowing().classes.size());
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
  ClassRecord* c = FindClass(className);
  if (!c || c->builtin) return FALSE;
  // Windows hold a plain pointer to their class record, so erasing one still in use would leave
  // them pointing at freed memory.
  for (auto& [id, w] : Windows().All()) {
    if (w->cls == c) return FALSE;
  }
  auto& list = Windowing().classes;
  list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
             list.end());
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* out) {
  RegisterBuiltinClasses();
  ClassRecord* c = FindClass(className);
  if (!c || !out) return FALSE;
  *out = c->wc;
  // The class name handed back is the caller's own pointer, while the menu name points into the
  // record and lasts only as long as the class does.
  out->lpszClassName = className;
  out->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
  return TRUE;
}

WORD GetClassWord(HWND hwnd, int index) {
  WindowRecord* w = Win(hwnd);
  if (!w || !w->cls) return 0;
  switch (index) {
    case GCW_HCURSOR:
      return w->cls->wc.hCursor.id;
    case GCW_HICON:
      return w->cls->wc.hIcon.id;
    case GCW_HBRBACKGROUND:
      return w->cls->wc.hbrBackground.id;
  }
  return 0;
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
  WindowRecord* w = Win(hwnd);
  if (!w || !w->cls) return 0;
  // The old value is read before the switch overwrites it. An index not listed changes nothing and
  // gives 0.
  WORD old = GetClassWord(hwnd, index);
  switch (index) {
    case GCW_HCURSOR:
      w->cls->wc.hCursor = HCURSOR(value);
      break;
    case GCW_HICON:
      w->cls->wc.hIcon = HICON(value);
      break;
    case GCW_HBRBACKGROUND:
      w->cls->wc.hbrBackground = HBRUSH(value);
      break;
  }
  return old;
}

int GetClassName(HWND hwnd, char* out, int size) {
  WindowRecord* w = Win(hwnd);
  if (!w || !w->cls || !out || size <= 0) return 0;
  // One byte is kept for the closing zero, so a longer name is cut: "BUTTON" with size 4 gives
  // "BUT" and returns 3.
  int n = std::min<int>(size - 1, static_cast<int>(w->cls->name.size()));
  memcpy(out, w->cls->name.data(), n);
  out[n] = 0;
  return n;
}
