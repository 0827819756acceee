// The program's resources as the layer finds them: dialog templates, menus and accelerator tables
// are C++ data that the program hands over at start-up; the string table is the core's; bitmaps,
// icons and cursors are the images of resources/images/ built into the program; resources of
// other types (the click sound) are files built in beside them, read as bytes.
//
//   [x] dialog templates, menus and accelerator tables handed over as data; LoadString from
//       the core's string table; bitmaps, icons and cursors built in; FindResource,
//       SizeofResource, LoadResource, LockResource, UnlockResource, FreeResource for built-in
//       files by type and name
//   [ ] resources read from a file (.RES or an executable's resource section), RT_RCDATA,
//       version resources, fonts as resources, LoadModule
#pragma once

#include "platform/dialogs.h"
#include "platform/menus.h"
#include "platform/types.h"

// Makes a template findable by its name (a later one of the same name replaces it).
void AddDialogTemplate(const DialogTemplate* tmpl);
void AddMenuTemplate(const MenuTemplate* menu);
void AddAcceleratorTemplate(const AcceleratorTemplate* table);
const DialogTemplate* FindDialogTemplate(const char* name);
const MenuTemplate* FindMenuTemplate(const char* name);
const AcceleratorTemplate* FindAcceleratorTemplate(const char* name);

// The string-table text `id` copied into `out` (cut to size - 1); answers its length, 0 when the
// table has no such text.
int LoadString(HINSTANCE instance, UINT id, char* out, int size);

// A built-in resource of a named type: "SOUND" is a file of resources/sounds/ named `name` with
// the extension ".wav" (without regard to case). Null when there is none.
HRSRC FindResource(HINSTANCE instance, const char* name, const char* type);
// Its size in bytes, 0 for a bad handle.
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
// Its bytes in a global block of their own (null when memory is short); LockResource locks it,
// UnlockResource unlocks it and FreeResource lets it go.
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
const void* LockResource(HGLOBAL loaded);
BOOL UnlockResource(HGLOBAL loaded);
BOOL FreeResource(HGLOBAL loaded);
