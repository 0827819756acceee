// Accelerator table 12: every keystroke that stands for a key of the face, and the keystrokes of
// erase, copy, paste and minimise. Entries with FVIRTKEY match a virtual key with exactly the
// modifiers given; the others match a typed character.
#include <iterator>

#include "app/context.h"
#include "resources/app/app_resources.h"

namespace {

constexpr BYTE V = FVIRTKEY;
constexpr BYTE VS = FVIRTKEY | FSHIFT;
constexpr BYTE VC = FVIRTKEY | FCONTROL;
constexpr BYTE VCS = FVIRTKEY | FCONTROL | FSHIFT;
constexpr BYTE CH = 0;  // a character

constexpr ACCEL kEntries[] = {
    // Digits, typed and on the numeric keypad.
    {CH, '1', 37},
    {CH, '2', 38},
    {CH, '3', 39},
    {CH, '4', 27},
    {CH, '5', 28},
    {CH, '6', 29},
    {CH, '7', 17},
    {CH, '8', 18},
    {CH, '9', 19},
    {CH, '0', 47},
    {V, VK_NUMPAD0 + 1, 37},
    {V, VK_NUMPAD0 + 2, 38},
    {V, VK_NUMPAD0 + 3, 39},
    {V, VK_NUMPAD0 + 4, 27},
    {V, VK_NUMPAD0 + 5, 28},
    {V, VK_NUMPAD0 + 6, 29},
    {V, VK_NUMPAD0 + 7, 17},
    {V, VK_NUMPAD0 + 8, 18},
    {V, VK_NUMPAD0 + 9, 19},
    {V, VK_NUMPAD0, 47},
    // Letters, with or without Shift.
    {V, 'N', 11},
    {VS, 'N', 11},
    {V, 'I', 12},
    {VS, 'I', 12},
    {V, 'P', 13},
    {VS, 'P', 13},
    {V, 'M', 14},
    {VS, 'M', 14},
    {V, 'V', 15},
    {VS, 'V', 15},
    {V, 'H', 16},
    {VS, 'H', 16},
    {V, 'Y', 21},
    {VS, 'Y', 21},
    {V, 'X', 22},
    {VS, 'X', 22},
    {V, 'T', 23},
    {VS, 'T', 23},
    {V, 'D', 24},
    {VS, 'D', 24},
    {V, 'E', 26},
    {VS, 'E', 26},
    {V, VK_DOWN, 33},
    {VS, 'W', 33},
    {CH, '<', 34},
    {V, 'C', 35},
    {VS, 'C', 35},
    {V, VK_DELETE, 35},
    {V, VK_RETURN, 36},
    {V, 'F', 42},
    {VS, 'F', 42},
    {V, 'G', 43},
    {VS, 'G', 43},
    {V, 'S', 44},
    {VS, 'S', 44},
    {V, 'R', 45},
    {VS, 'R', 45},
    {VC, 'S', 32},
    {VC, 'R', 31},
    {VCS, 'R', 31},
    {V, 'U', 49},
    {VS, 'U', 49},
    {VC, VK_ADD, 49},
    {CH, '.', 48},
    {CH, '%', 25},
    {CH, '/', 10},
    {V, VK_DIVIDE, 10},
    {CH, '*', 20},
    {V, VK_MULTIPLY, 20},
    {CH, '-', 30},
    {V, VK_SUBTRACT, 30},
    {CH, '+', 40},
    {V, VK_ADD, 40},
    // Commands.
    {V, VK_BACK, kCmdErase},
    {V, VK_LEFT, kCmdErase},
    {VC, VK_INSERT, kCmdCopy},
    {CH, 3, kCmdCopy},
    {VS, VK_INSERT, kCmdPaste},
    {CH, 22, kCmdPaste},
    {CH, 13, kCmdMinimize},
    {CH, 9, kCmdMinimize},
};

}  // namespace

const AcceleratorTemplate kAcceleratorTable = {MAKEINTRESOURCE(kAcceleratorTableId), kEntries,
                                               static_cast<int>(std::size(kEntries))};

void RegisterAppResources() {
  AddMenuTemplate(&kMainMenu);
  AddAcceleratorTemplate(&kAcceleratorTable);
}
