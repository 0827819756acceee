// The face's window tests: a plain parent window of the tests' own class that holds the face and
// forwards WM_DRAWITEM to DrawKeyButton, the face's classes registered as the program registers
// them, and readers of placements and of the pixels of the backing image.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/context.h"
#include "engine/engine.h"
#include "engine/recording_host.h"
#include "face/face.h"
#include "platform/help.h"
#include "platform/test_hooks.h"
#include "platform/windows.h"
#include "support/test_application.h"

namespace face_test {

// The help topics asked for, in order (a recorder in place of the help window).
inline std::vector<DWORD>& HelpTopics() {
  static std::vector<DWORD> topics;
  return topics;
}
inline BOOL RecordHelp(HWND, const char*, UINT command, DWORD data) {
  if (command == HELP_CONTEXT) HelpTopics().push_back(data);
  return TRUE;
}

inline LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM) {
    DrawKeyButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return 1;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// One application and one set of classes for the whole test program.
inline void RegisterClassesOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  test_support::TestApplication("face_gui_tests");

  WNDCLASS parent;
  parent.style = CS_HREDRAW | CS_VREDRAW;
  parent.lpfnWndProc = ParentProc;
  parent.lpszClassName = "FaceTestParent";
  RegisterClass(&parent);

  WNDCLASS display;
  display.style = CS_HREDRAW | CS_VREDRAW;
  display.lpfnWndProc = CALCDISPPROC;
  display.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  display.lpszClassName = "CalcDisp";
  RegisterClass(&display);

  WNDCLASS label = display;
  label.lpfnWndProc = LABEL;
  label.lpszClassName = "Label";
  RegisterClass(&label);

  // OrinButton: the system button with the face's procedure in front of it.
  WNDCLASS button;
  GetClassInfo(HINSTANCE(), "BUTTON", &button);
  face.systemButtonProc = button.lpfnWndProc;
  button.lpfnWndProc = ORINBUTTONPROC;
  button.lpszClassName = "OrinButton";
  RegisterClass(&button);
}

class FaceWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterClassesOnce();
    machine = MachineState{};
    InstallRecordingHost();
    startup.ScreenColors = 32767;
    helpState.HelpMode = false;
    SetHelpEngine(RecordHelp);
    HelpTopics().clear();
    displayState = DisplayState{};
    pendingAnnunciators = 0;
    face.fLabelColor = RGB(255, 255, 0);
    face.gLabelColor = RGB(30, 0, 255);
    options.HighContrast = false;
    std::strcpy(face.requestedFaceName, "Arial");
    std::strcpy(face.symbolFaceName, "Symbol");
  }

  void TearDown() override {
    if (face.resourcesReady) ReleaseFaceResources();
    if (parent) DestroyWindow(parent);
    parent = HWND();
    startup.MainWindow = HWND();
    for (auto& row : face.keyButtons)
      std::fill(std::begin(row), std::end(row), HWND());
    for (auto& row : face.fLabels)
      std::fill(std::begin(row), std::end(row), HWND());
    for (auto& row : face.gLabels)
      std::fill(std::begin(row), std::end(row), HWND());
    std::fill(std::begin(face.groupLabels), std::end(face.groupLabels), HWND());
    face.displayWindow = HWND();
    displayState = DisplayState{};
    platform_test::ResetScreenCaps();
  }

  // Creates the face in a parent window, lays it out for width x height, makes the fonts as the
  // shell does after a resize, and paints everything.
  void MakeFace(int width, int height) {
    parent = CreateWindow("FaceTestParent", "face", WS_POPUP | WS_VISIBLE, 0, 0, width + 40,
                          height + 40, HWND(), HMENU(), HINSTANCE());
    ASSERT_TRUE(parent);
    startup.MainWindow = parent;
    ASSERT_TRUE(CreateFaceWindows(parent));
    LayoutFace(width, height);
    if (face.resourcesReady) CreateFaceFonts(HDC());
    Pump();
  }

  HWND parent;

 public:
  static void Pump() { platform_test::PumpMessages(); }

  // A child's place in its parent's client coordinates.
  static RECT PlaceOf(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    POINT topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
    ScreenToClient(GetParent(child), &topLeft);
    ScreenToClient(GetParent(child), &bottomRight);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  }

  static COLORREF Pixel(HWND hwnd, int x, int y) {
    HDC hdc = GetDC(hwnd);
    COLORREF c = GetPixel(hdc, x, y);
    ReleaseDC(hwnd, hdc);
    return c;
  }

  // The bounding box of the pixels of `hwnd`, `inset` pixels or more inside its edges, for which
  // `match` holds (empty when none).
  template <class Match>
  static RECT BoxOf(HWND hwnd, Match match, int inset = 0) {
    RECT client;
    GetClientRect(hwnd, &client);
    RECT box{client.right, client.bottom, 0, 0};
    HDC hdc = GetDC(hwnd);
    for (int y = inset; y < client.bottom - inset; ++y)
      for (int x = inset; x < client.right - inset; ++x) {
        if (!match(GetPixel(hdc, x, y))) continue;
        box.left = std::min<int16_t>(box.left, x);
        box.top = std::min<int16_t>(box.top, y);
        box.right = std::max<int16_t>(box.right, x + 1);
        box.bottom = std::max<int16_t>(box.bottom, y + 1);
      }
    ReleaseDC(hwnd, hdc);
    return box;
  }
  static bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
};

inline bool IsBlack(COLORREF c) {
  return c == RGB(0, 0, 0);
}
// Text is drawn smoothed: a pixel near the colour counts.
inline bool IsNear(COLORREF c, COLORREF wanted, int tolerance = 40) {
  return std::abs(GetRValue(c) - GetRValue(wanted)) <= tolerance &&
         std::abs(GetGValue(c) - GetGValue(wanted)) <= tolerance &&
         std::abs(GetBValue(c) - GetBValue(wanted)) <= tolerance;
}

}  // namespace face_test
