// The engine host of the window program: the engine's display operations become the display
// window's messages, beeps go to the system, pauses wait on the tick count (pumping messages
// when asked), the Off key closes the main window and program keys take FeedKey's road.
#include <chrono>
#include <thread>

#include "engine/engine.h"
#include "face/face.h"
#include "shell/app.h"

namespace {

bool DisplayExists() {
  return face.displayWindow && IsWindow(face.displayWindow);
}

void SetText(const char* text) {
  if (DisplayExists())
    SendMessage(face.displayWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// While an exponent is keyed its magnitude comes with the sign flag; a formatted value brings
// its own sign.
void SetExponentField(int16_t value, bool negative) {
  if (DisplayExists())
    SendMessage(face.displayWindow, CDM_SETEXPONENT, static_cast<WPARAM>(value), negative ? 1 : 0);
}

void ClearExponentField() {
  if (DisplayExists()) SendMessage(face.displayWindow, CDM_CLEAREXPONENT, 0, 0);
}

// False until the display exists: the engine then keeps the word for the display's creation.
bool SetWord(uint16_t word) {
  if (!DisplayExists()) return false;
  SendMessage(face.displayWindow, CDM_SETANNUNCIATORS, word, 0);
  return true;
}

uint16_t GetWord() {
  if (!DisplayExists()) return machine.annunciators & 0x3C;
  return static_cast<uint16_t>(SendMessage(face.displayWindow, CDM_GETANNUNCIATORS, 0, 0));
}

void Repaint() {
  if (DisplayExists()) UpdateWindow(face.displayWindow);
}

void Beep(unsigned sound) {
  MessageBeep(sound);
}

// A wait that takes no messages (a key shown pressed for a moment) lasts its time from the moment
// what it shows is on the screen, to the microsecond: counted in whole ticks it would also take
// the fraction of a tick that putting it there and letting the screen read it took.
void WaitWithoutMessages(unsigned ms) {
  // Nothing would reach the screen during the wait: show what is drawn first.
  GdiFlush();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  SettleScreen();  // within the wait: the next drawing need not wait
  std::this_thread::sleep_until(until);
}

// A quit message ends the wait; it is put back so that the main loop still ends the program.
// The wait sleeps until the time is up or, when messages are processed, until the next one.
void WaitMilliseconds(unsigned ms, bool processMessages) {
  if (!processMessages) {
    WaitWithoutMessages(ms);
    return;
  }
  const DWORD start = GetTickCount();
  for (;;) {
    DWORD now = GetTickCount();
    if (now < start || now - start >= ms) return;
    const DWORD left = ms - (now - start);
    MSG msg;
    if (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else {
      WaitMessageFor(left);
    }
  }
}

void RestoreFocus() {
  SetFocus(startup.MainWindow);
}

const EngineHost kWindowHost = {
    SetText, SetExponentField, ClearExponentField, SetWord, GetWord,      Repaint,
    Beep,    WaitMilliseconds, RequestClose,       FeedKey, RestoreFocus,
};

}  // namespace

void InstallWindowHost() {
  InstallEngineHost(&kWindowHost);
}
