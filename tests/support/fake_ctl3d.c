/* A stand-in for the three-dimensional control library, for the tests of its binding: the ten
 * entry points with the binding's signatures, each counting its calls and keeping its arguments.
 * Built three times: complete; FAKE_CTL3D_INCOMPLETE leaves out Ctl3dDlgFramePaint (a library
 * too old); FAKE_CTL3D_REFUSE makes Ctl3dRegister answer 0. */
#include <stdint.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

enum { kEntries = 10 };
static const char* const kNames[kEntries] = {
    "Ctl3dSubclassDlg", "Ctl3dGetVer",      "Ctl3dEnabled",       "Ctl3dCtlColorEx",
    "Ctl3dColorChange", "Ctl3dSubclassCtl", "Ctl3dDlgFramePaint", "Ctl3dAutoSubclass",
    "Ctl3dRegister",    "Ctl3dUnregister"};
static int calls[kEntries];
static intptr_t lastArgs[4];

static void Record(int entry, intptr_t a, intptr_t b, intptr_t c, intptr_t d) {
  ++calls[entry];
  lastArgs[0] = a;
  lastArgs[1] = b;
  lastArgs[2] = c;
  lastArgs[3] = d;
}

/* For the tests: the calls of an entry point so far, and the arguments of the last call. */
EXPORT int FakeCtl3dCalls(const char* name) {
  for (int i = 0; i < kEntries; ++i) {
    if (strcmp(kNames[i], name) == 0) return calls[i];
  }
  return -1;
}
EXPORT intptr_t FakeCtl3dLastArg(int index) {
  return index >= 0 && index < 4 ? lastArgs[index] : 0;
}

EXPORT int Ctl3dSubclassDlg(uint16_t dialog, uint16_t types) {
  Record(0, dialog, types, 0, 0);
  return 1;
}
EXPORT uint16_t Ctl3dGetVer(void) {
  Record(1, 0, 0, 0, 0);
  return 0x0231;
}
EXPORT int Ctl3dEnabled(void) {
  Record(2, 0, 0, 0, 0);
  return 1;
}
EXPORT uint16_t Ctl3dCtlColorEx(unsigned message, uint16_t wParam, intptr_t lParam) {
  Record(3, message, wParam, lParam, 0);
  return 0x0777; /* a brush */
}
EXPORT int Ctl3dColorChange(void) {
  Record(4, 0, 0, 0, 0);
  return 1;
}
EXPORT int Ctl3dSubclassCtl(uint16_t control) {
  Record(5, control, 0, 0, 0);
  return 1;
}
#ifndef FAKE_CTL3D_INCOMPLETE
EXPORT int32_t Ctl3dDlgFramePaint(uint16_t window, unsigned message, uint16_t wParam,
                                  intptr_t lParam) {
  Record(6, window, message, wParam, lParam);
  return 0x12345678;
}
#endif
EXPORT int Ctl3dAutoSubclass(uint16_t instance) {
  Record(7, instance, 0, 0, 0);
  return 1;
}
EXPORT int Ctl3dRegister(uint16_t instance) {
  Record(8, instance, 0, 0, 0);
#ifdef FAKE_CTL3D_REFUSE
  return 0;
#else
  return 1;
#endif
}
EXPORT int Ctl3dUnregister(uint16_t instance) {
  Record(9, instance, 0, 0, 0);
  return 1;
}
