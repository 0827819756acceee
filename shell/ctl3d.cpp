// The run-time binding of the three-dimensional control library. Its entry points take handles
// as the plain 16-bit numbers they are, so the pointer types below use WORD where the program
// uses typed handles.
#include "shell/ctl3d.h"

namespace {

using SubclassDlgProc = BOOL (*)(WORD dialog, WORD controlTypes);
using GetVerProc = WORD (*)();
using EnabledProc = BOOL (*)();
using CtlColorExProc = WORD (*)(UINT message, WPARAM wParam, LPARAM lParam);
using ColorChangeProc = BOOL (*)();
using SubclassCtlProc = BOOL (*)(WORD control);
using DlgFramePaintProc = LONG (*)(WORD window, UINT message, WPARAM wParam, LPARAM lParam);
using InstanceProc = BOOL (*)(WORD instance);  // AutoSubclass, Register, Unregister

// A bindCount of 0 marks the record as unbound; above 0, library is loaded and all ten pointers
// are set. A default-constructed record is the unbound state, so assigning one resets everything
// at once.
struct Ctl3dBinding {
  WORD bindCount = 0;
  HINSTANCE library;
  SubclassDlgProc subclassDlg = nullptr;
  GetVerProc getVer = nullptr;
  EnabledProc enabled = nullptr;
  CtlColorExProc ctlColorEx = nullptr;
  ColorChangeProc colorChange = nullptr;
  SubclassCtlProc subclassCtl = nullptr;
  DlgFramePaintProc dlgFramePaint = nullptr;
  InstanceProc autoSubclass = nullptr;
  InstanceProc registerProc = nullptr;
  InstanceProc unregisterProc = nullptr;
};

// The single record is built on the first call and shared by every function here.
Ctl3dBinding& Binding() {
  static Ctl3dBinding binding;
  return binding;
}

// Proc is deduced from the field passed in, so the untyped address is cast to that field's own
// signature. A failed lookup stores null.
template <class Proc>
bool Resolve(HINSTANCE library, const char* name, Proc* proc) {
  *proc = reinterpret_cast<Proc>(GetProcAddress(library, name));
  return *proc != nullptr;
}

// The ten entry points, in the order they are looked up; false when one is missing.
bool ResolveAll(Ctl3dBinding& b) {
  // The chain stops at the first missing name and leaves later fields untouched, so after false
  // the caller must discard the whole record.
  return Resolve(b.library, "Ctl3dSubclassDlg", &b.subclassDlg) &&
         Resolve(b.library, "Ctl3dGetVer", &b.getVer) &&
         Resolve(b.library, "Ctl3dEnabled", &b.enabled) &&
         Resolve(b.library, "Ctl3dCtlColorEx", &b.ctlColorEx) &&
         Resolve(b.library, "Ctl3dColorChange", &b.colorChange) &&
         Resolve(b.library, "Ctl3dSubclassCtl", &b.subclassCtl) &&
         Resolve(b.library, "Ctl3dDlgFramePaint", &b.dlgFramePaint) &&
         Resolve(b.library, "Ctl3dAutoSubclass", &b.autoSubclass) &&
         Resolve(b.library, "Ctl3dRegister", &b.registerProc) &&
         Resolve(b.library, "Ctl3dUnregister", &b.unregisterProc);
}

bool Bound() {
  return Binding().bindCount != 0;
}

}  // namespace

bool BindCtl3d(HINSTANCE instance, const char* library) {
  Ctl3dBinding& b = Binding();
  // Further binds neither load nor register again; each needs its own UnbindCtl3d.
  if (b.bindCount != 0) {
    ++b.bindCount;
    return true;
  }
  // Keeps the system from showing its own box when the file is missing; the old mode returns
  // straight after the load.
  const UINT oldMode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  const HINSTANCE loaded = LoadLibrary(library);
  SetErrorMode(oldMode);
  // An id up to 32 counts as a failed load. Nothing is stored yet, so no reset is needed.
  if (loaded.id <= 32) return false;
  b.library = loaded;
  // A library that cannot serve is not kept loaded.
  if (!ResolveAll(b) || !b.registerProc(instance.id)) {
    // Freed before the reset, which drops the handle.
    FreeLibrary(b.library);
    b = Ctl3dBinding();
    return false;
  }
  // Set only after registering succeeds, because the guarded calls go through as soon as it is
  // nonzero.
  b.bindCount = 1;
  return true;
}

int UnbindCtl3d(HINSTANCE instance) {
  Ctl3dBinding& b = Binding();
  if (b.bindCount == 0) return 0;
  // The post-decrement answers the old count: with 2 binds this returns 2 and leaves 1.
  if (b.bindCount > 1) return b.bindCount--;
  // Must precede FreeLibrary, since the pointer leads into the library's code.
  const BOOL unregistered = b.unregisterProc(instance.id);
  FreeLibrary(b.library);
  b = Ctl3dBinding();
  return unregistered;
}

WORD Ctl3dBindCount() {
  return Binding().bindCount;
}

BOOL Ctl3dSubclassDlg(HWND dialog, WORD controlTypes) {
  return Bound() ? Binding().subclassDlg(dialog.id, controlTypes) : 0;
}

WORD Ctl3dGetVer() {
  return Bound() ? Binding().getVer() : 0;
}

BOOL Ctl3dEnabled() {
  return Bound() ? Binding().enabled() : 0;
}

HBRUSH Ctl3dCtlColorEx(UINT message, WPARAM wParam, LPARAM lParam) {
  // The entry point answers a bare 16-bit number, wrapped here as a brush handle; unbound gives a
  // default HBRUSH.
  return Bound() ? HBRUSH(Binding().ctlColorEx(message, wParam, lParam)) : HBRUSH();
}

BOOL Ctl3dColorChange() {
  return Bound() ? Binding().colorChange() : 0;
}

BOOL Ctl3dSubclassCtl(HWND control) {
  return Bound() ? Binding().subclassCtl(control.id) : 0;
}

LONG Ctl3dDlgFramePaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Bound() ? Binding().dlgFramePaint(window.id, message, wParam, lParam) : 0;
}

BOOL Ctl3dAutoSubclass(HINSTANCE instance) {
  return Bound() ? Binding().autoSubclass(instance.id) : 0;
}

// Leaves bindCount alone: BindCtl3d has already registered its own instance by the time this call
// can pass through.
BOOL Ctl3dRegister(HINSTANCE instance) {
  return Bound() ? Binding().registerProc(instance.id) : 0;
}
