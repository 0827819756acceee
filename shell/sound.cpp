// The key click: the sound "BUTTON" of type "SOUND" copied into a discardable block and played
// through the multimedia system's sndPlaySound, which here is the layer's sound service on the
// desktop's sound server. Clicks are offered only when a server answers; it is looked for when
// the answer is first wanted, not while the program starts.
#include <cstring>

#include "platform/sound.h"
#include "shell/app.h"
#include "strings/string_table.h"

// The record this file owns (shell/app.h).
KeyClickState keyClick;

namespace {

constexpr int kTextMultimedia = 6001;  // "mmsystem.dll"
constexpr int kTextPlaySound = 6002;   // "sndPlaySound"

// Copies the click into a fresh ClickBlock and finds PlaySoundEntry. Answers the block locked,
// or null (nothing left locked or loaded).
void* LoadClick() {
  HRSRC found = FindResource(startup.AppInstance, "BUTTON", "SOUND");
  if (!found) return nullptr;
  const DWORD size = SizeofResource(startup.AppInstance, found);
  HGLOBAL resource = LoadResource(startup.AppInstance, found);
  const void* bytes = resource ? LockResource(resource) : nullptr;
  if (!bytes) {
    if (resource) FreeResource(resource);
    return nullptr;
  }
  // A block the system discarded keeps its handle; the new copy takes its place.
  if (keyClick.ClickBlock) GlobalFree(keyClick.ClickBlock);
  keyClick.ClickBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE | GMEM_SHARE, size + 1);
  void* copy = GlobalLock(keyClick.ClickBlock);
  HMODULE multimedia = GetModuleHandle(StringText(kTextMultimedia));
  keyClick.PlaySoundEntry =
      multimedia
          ? reinterpret_cast<PlaySoundProc>(GetProcAddress(multimedia, StringText(kTextPlaySound)))
          : nullptr;
  if (copy && keyClick.PlaySoundEntry) std::memcpy(copy, bytes, size);
  UnlockResource(resource);
  FreeResource(resource);
  if (copy && !keyClick.PlaySoundEntry) {
    GlobalUnlock(keyClick.ClickBlock);
    copy = nullptr;
  }
  return copy;
}

}  // namespace

// The multimedia system is always part of the layer; the sound driver's place is taken by the
// server, which must already run: none is started for a click.
bool SoundAvailable() {
  return GetModuleHandle(StringText(kTextMultimedia)) && SoundServerAnswers();
}

void SettleKeyClicks() {
  if (keyClick.Settled) return;
  keyClick.Settled = true;
  if (SoundAvailable()) return;
  options.KeyClicks = false;
  // The popup is about to open: it drops the item itself, the bar stays as it is.
  if (IsWindow(startup.MainWindow))
    DeleteMenu(GetMenu(startup.MainWindow), kCmdKeyClicks, MF_BYCOMMAND);
}

bool PlayKeyClick() {
  void* copy = keyClick.ClickBlock ? GlobalLock(keyClick.ClickBlock) : nullptr;
  if (!copy) copy = LoadClick();
  if (!copy) return false;
  const BOOL played = keyClick.PlaySoundEntry(copy, SND_ASYNC | SND_NODEFAULT | SND_MEMORY);
  GlobalUnlock(keyClick.ClickBlock);
  return played != FALSE;
}

void StopSound() {
  if (keyClick.PlaySoundEntry) keyClick.PlaySoundEntry(nullptr, 0);
}
