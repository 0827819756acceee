// The three-dimensional dialog controls: the library "CTL3d.dll" bound at run time when it is
// installed, and the guarded calls into it, each of which does nothing (and answers 0) while the
// library is not bound. The program works without it: no such library exists on this system,
// so the binding fails and the dialogs paint plainly.
#pragma once

#include "platform/windows.h"

// The library's name, looked up where the system looks for shared libraries.
constexpr char kCtl3dLibrary[] = "CTL3d.dll";

// Binds and registers the library for `instance`; true when the controls are usable. A second
// bind only counts. A library that is missing, lacks one of the ten entry points or refuses to
// register is let go again and answers false. `library` is the file to load (tests name theirs).
bool BindCtl3d(HINSTANCE instance, const char* library = kCtl3dLibrary);
// Undoes one bind: the last one unregisters `instance`, frees the library and answers what
// unregistering answered; an earlier one answers the count before it; 0 when not bound.
int UnbindCtl3d(HINSTANCE instance);
// How many binds are in force; 0: not bound.
WORD Ctl3dBindCount();

// The guarded calls: each passes its arguments on to the entry point of the same name while the
// library is bound, and answers 0 without calling anything otherwise.
BOOL Ctl3dSubclassDlg(HWND dialog, WORD controlTypes);
WORD Ctl3dGetVer();
BOOL Ctl3dEnabled();
HBRUSH Ctl3dCtlColorEx(UINT message, WPARAM wParam, LPARAM lParam);
BOOL Ctl3dColorChange();
BOOL Ctl3dSubclassCtl(HWND control);
LONG Ctl3dDlgFramePaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL Ctl3dAutoSubclass(HINSTANCE instance);
BOOL Ctl3dRegister(HINSTANCE instance);
