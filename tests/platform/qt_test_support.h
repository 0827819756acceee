// Shared helpers of the platform's Qt tests: a window class that records the messages it gets.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/windows.h"

// The helper processes that tests start (a second copy of a program, another user's server) are
// not tests: a test program started with "--helper=NAME" runs the helper registered under NAME
// and exits with its status (1 as well when a check in it failed), never listing or running a
// test (qt_test_main.cpp).
using TestHelper = int (*)();
inline std::map<std::string, TestHelper>& TestHelpers() {
  static std::map<std::string, TestHelper> helpers;
  return helpers;
}
struct RegisterTestHelper {
  RegisterTestHelper(const char* name, TestHelper helper) { TestHelpers()[name] = helper; }
};

struct RecordedMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Messages that every test of ordering cares about (the rest of the traffic is left out).
inline std::vector<RecordedMessage>& Recorded() {
  static std::vector<RecordedMessage> log;
  return log;
}

// Extra behaviour for the recording class: return true to answer `result` instead of the default.
inline std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>& RecordingHook() {
  static std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> hook;
  return hook;
}

inline LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_SETCURSOR && message != WM_MOUSEMOVE && message != WM_GETMINMAXINFO &&
      message != WM_NCCREATE) {
    Recorded().push_back({hwnd, message, wParam, lParam});
  }
  LRESULT result = 0;
  if (RecordingHook() && RecordingHook()(hwnd, message, wParam, lParam, &result)) return result;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

inline const char* RecordingClass() {
  static bool registered = [] {
    WNDCLASS wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = RecordingProc;
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = "Recording";
    return RegisterClass(&wc) != 0;
  }();
  (void)registered;
  return "Recording";
}

inline std::vector<UINT> MessagesOf(HWND hwnd, std::initializer_list<UINT> wanted) {
  std::vector<UINT> out;
  for (const RecordedMessage& m : Recorded()) {
    if (m.hwnd != hwnd) continue;
    for (UINT w : wanted) {
      if (m.message == w) out.push_back(m.message);
    }
  }
  return out;
}
