// Accessibility and tool tips: what assistive technology (a screen reader) is told of the windows
// of the program's own classes, which are drawn into images and say nothing by themselves, and
// the text shown while the pointer rests on a window.
//
//   [x] a window's role (static text, push button), name, description and value, announced to
//       a screen reader through Qt's accessibility bridge (AT-SPI); a value change is announced
//   [x] tool tips on any window of the program's own classes
//   [ ] roles other than static text and push button; focus and state events of their own
//   [ ] accessibility of the standard controls beyond what Qt's widgets give them
#pragma once

#include "platform/types.h"

// ------------------------------------------------------------------ Roles of windows for assistive
// technology (a screen reader), with the numbers of the platform that made them common.
constexpr int ROLE_SYSTEM_STATICTEXT = 0x29;
constexpr int ROLE_SYSTEM_PUSHBUTTON = 0x2B;
// Describes a window of the program's own classes to assistive technology: its role, its name
// and a description (texts in Windows-1252; a null description is none). A push button can be
// pressed through it as by a click. Set it before the window is first looked at.
BOOL SetWindowAccessibility(HWND hwnd, int role, const char* name, const char* description);
// The window's value as assistive technology reads it (a display's reading): a window with a
// value is named and read (text) by it, its name becoming its description; every call announces
// a change of value, name and text.
BOOL SetWindowAccessibleValue(HWND hwnd, const char* value);
// The text shown while the pointer rests on the window; null or "" for none.
BOOL SetWindowToolTip(HWND hwnd, const char* text);

// Another listener to the value announcements, beside assistive technology (tests: offscreen none
// listens and Qt drops the events); null for none. The value is UTF-8.
using AccessibleValueObserver = void (*)(HWND hwnd, const char* value);
void SetAccessibleValueObserver(AccessibleValueObserver observer);
