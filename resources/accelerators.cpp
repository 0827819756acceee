// Accelerator table 12: every keystroke that stands for a key of the face, and the keystrokes of
// erase, copy, paste, quit and minimise. Entries with FVIRTKEY match a virtual key with exactly the
// modifiers given; the others match a typed character.
#include <initializer_list>
#include <iterator>

#include "app/context.h"
#include "engine/key_table.h"
#include "resources/app_resources.h"

namespace {

constexpr BYTE V = FVIRTKEY;
constexpr BYTE VS = FVIRTKEY | FSHIFT;
constexpr BYTE VC = FVIRTKEY | FCONTROL;
constexpr BYTE VCS = FVIRTKEY | FCONTROL | FSHIFT;
constexpr BYTE CH = 0;  // a character

constexpr ACCEL kEntries[] = {
    // Digits, typed and on the numeric keypad.
    {CH, '1', kKey1},
    {CH, '2', kKey2},
    {CH, '3', kKey3},
    {CH, '4', kKey4},
    {CH, '5', kKey5},
    {CH, '6', kKey6},
    {CH, '7', kKey7},
    {CH, '8', kKey8},
    {CH, '9', kKey9},
    {CH, '0', kKey0},
    {V, VK_NUMPAD0 + 1, kKey1},
    {V, VK_NUMPAD0 + 2, kKey2},
    {V, VK_NUMPAD0 + 3, kKey3},
    {V, VK_NUMPAD0 + 4, kKey4},
    {V, VK_NUMPAD0 + 5, kKey5},
    {V, VK_NUMPAD0 + 6, kKey6},
    {V, VK_NUMPAD0 + 7, kKey7},
    {V, VK_NUMPAD0 + 8, kKey8},
    {V, VK_NUMPAD0 + 9, kKey9},
    {V, VK_NUMPAD0, kKey0},
    // Letters, with or without Shift.
    {V, 'N', kKeyN},
    {VS, 'N', kKeyN},
    {V, 'I', kKeyI},
    {VS, 'I', kKeyI},
    {V, 'P', kKeyPV},
    {VS, 'P', kKeyPV},
    {V, 'M', kKeyPMT},
    {VS, 'M', kKeyPMT},
    {V, 'V', kKeyFV},
    {VS, 'V', kKeyFV},
    {V, 'H', kKeyCHS},
    {VS, 'H', kKeyCHS},
    {V, 'Y', kKeyPower},
    {VS, 'Y', kKeyPower},
    {V, 'X', kKeyReciprocal},
    {VS, 'X', kKeyReciprocal},
    {V, 'T', kKeyPercentTotal},
    {VS, 'T', kKeyPercentTotal},
    {V, 'D', kKeyPercentDiff},
    {VS, 'D', kKeyPercentDiff},
    {V, 'E', kKeyEEX},
    {VS, 'E', kKeyEEX},
    {V, VK_DOWN, kKeyRollDown},
    {VS, 'W', kKeyRollDown},
    {CH, '<', kKeyExchange},
    {V, 'C', kKeyCLx},
    {VS, 'C', kKeyCLx},
    {V, VK_DELETE, kKeyCLx},
    {V, VK_RETURN, kKeyEnter},
    {V, 'F', kKeyF},
    {VS, 'F', kKeyF},
    {V, 'G', kKeyG},
    {VS, 'G', kKeyG},
    {V, 'S', kKeySto},
    {VS, 'S', kKeySto},
    {V, 'R', kKeyRcl},
    {VS, 'R', kKeyRcl},
    {VC, 'S', kKeySST},
    {VC, 'R', kKeyRunStop},
    {VCS, 'R', kKeyRunStop},
    {V, 'U', kKeySigma},
    {VS, 'U', kKeySigma},
    {VC, VK_ADD, kKeySigma},
    {CH, '.', kKeyPoint},
    {V, VK_DECIMAL, kKeyPoint},  // whatever character the keypad's layout gives it
    {CH, '%', kKeyPercent},
    {CH, '/', kKeyDivide},
    {V, VK_DIVIDE, kKeyDivide},
    {CH, '*', kKeyMultiply},
    {V, VK_MULTIPLY, kKeyMultiply},
    {CH, '-', kKeySubtract},
    {V, VK_SUBTRACT, kKeySubtract},
    {CH, '+', kKeyAdd},
    {V, VK_ADD, kKeyAdd},
    // Commands.
    {V, VK_BACK, kCmdErase},
    {V, VK_LEFT, kCmdErase},
    {VC, VK_INSERT, kCmdCopy},
    {CH, 3, kCmdCopy},
    {VS, VK_INSERT, kCmdPaste},
    {CH, 22, kCmdPaste},
    {VC, 'Q', kCmdExit},  // the desktop's Quit, beside Alt+F4
    {VC, 'Z', kCmdUndo},
    {VC, 'Y', kCmdRedo},
    {VCS, 'Z', kCmdRedo},
    {CH, 13, kCmdMinimize},
    {CH, 9, kCmdMinimize},
};

// The Tape window's own keys, applied while it has the keyboard.
constexpr ACCEL kTapeEntries[] = {
    {VC, 'C', kCmdTapeCopy},
    {VC, VK_INSERT, kCmdTapeCopy},
    {VC, 'A', kCmdTapeSelectAll},
    {V, VK_DELETE, kCmdTapeClear},
};

}  // namespace

const AcceleratorTemplate kAcceleratorTable = {MAKEINTRESOURCE(kAcceleratorTableId), kEntries,
                                               static_cast<int>(std::size(kEntries))};
const AcceleratorTemplate kTapeAccelerators = {"TAPE", kTapeEntries,
                                               static_cast<int>(std::size(kTapeEntries))};

void RegisterAppResources() {
  AddMenuTemplate(&kMainMenu);
  AddAcceleratorTemplate(&kAcceleratorTable);
  AddAcceleratorTemplate(&kTapeAccelerators);
  for (const DialogTemplate* t : {&kStackTemplate, &kFinRegTemplate, &kStatTemplate,
                                  &kEditRegTemplate, &kEditCfTemplate, &kTapeTemplate})
    AddDialogTemplate(t);
  AddDialogTemplate(&kSplashTemplate);
  AddDialogTemplate(&kAboutTemplate);
  RegisterScheduleDialogs();
}
