// Accelerator table 12: every keystroke the key table names for a key of the face, then the
// keystrokes of erase, copy, paste, quit, minimise, undo and redo. Entries with FVIRTKEY match a
// virtual key with exactly the modifiers given; the others match a typed character.
#include <iterator>
#include <string_view>
#include <vector>

#include "app/context.h"
#include "engine/key_table.h"
#include "resources/app_resources.h"

namespace {

constexpr BYTE V = FVIRTKEY;
constexpr BYTE VS = FVIRTKEY | FSHIFT;
constexpr BYTE VC = FVIRTKEY | FCONTROL;
constexpr BYTE VCS = FVIRTKEY | FCONTROL | FSHIFT;
constexpr BYTE CH = 0;  // a character

// Backspace and Left erase, Ctrl+Insert and Ctrl+C copy, Shift+Insert and Ctrl+V paste, Ctrl+Q
// quits (the desktop's Quit, beside Alt+F4), Return typed and Tab minimise, Ctrl+Z undoes and
// Ctrl+Y or Ctrl+Shift+Z redoes.
constexpr ACCEL kCommands[] = {
    {V, VK_BACK, kCmdErase}, {V, VK_LEFT, kCmdErase},    {VC, VK_INSERT, kCmdCopy},
    {CH, 3, kCmdCopy},       {VS, VK_INSERT, kCmdPaste}, {CH, 22, kCmdPaste},
    {VC, 'Q', kCmdExit},     {CH, 13, kCmdMinimize},     {CH, 9, kCmdMinimize},
    {VC, 'Z', kCmdUndo},     {VC, 'Y', kCmdRedo},        {VCS, 'Z', kCmdRedo},
};

// The Tape window's own keys, applied while it has the keyboard; Undo and Redo keep their keys
// there, as one reads the tape to see what to take back.
constexpr ACCEL kTapeEntries[] = {
    {VC, 'C', kCmdTapeCopy},       {VC, VK_INSERT, kCmdTapeCopy}, {VC, 'A', kCmdTapeSelectAll},
    {V, VK_DELETE, kCmdTapeClear}, {VC, 'Z', kCmdUndo},           {VC, 'Y', kCmdRedo},
    {VCS, 'Z', kCmdRedo},
};

// The virtual keys the key table names by a word.
struct NamedKey {
  std::string_view name;
  WORD key;
};
constexpr NamedKey kNamedKeys[] = {
    {"Enter", VK_RETURN},    {"Delete", VK_DELETE},     {"Down", VK_DOWN},
    {"keypad +", VK_ADD},    {"keypad -", VK_SUBTRACT}, {"keypad *", VK_MULTIPLY},
    {"keypad /", VK_DIVIDE}, {"keypad .", VK_DECIMAL},  // whatever character its layout gives
};

// The entry of one keystroke as the key table names it; false for a name it does not know.
bool EntryOf(std::string_view name, KeyCode code, ACCEL* out) {
  BYTE flags = 0;
  for (const auto& [prefix, flag] : {std::pair{std::string_view("Ctrl+"), BYTE(FCONTROL)},
                                     std::pair{std::string_view("Shift+"), BYTE(FSHIFT)}})
    if (name.starts_with(prefix)) {
      flags |= FVIRTKEY | flag;
      name.remove_prefix(prefix.size());
    }
  WORD key = 0;
  for (const NamedKey& n : kNamedKeys)
    if (n.name == name) key = n.key;
  if (name.size() == 8 && name.starts_with("keypad ") && name[7] >= '0' && name[7] <= '9')
    key = static_cast<WORD>(VK_NUMPAD0 + (name[7] - '0'));
  if (key != 0 || (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')) {
    *out = {static_cast<BYTE>(flags | FVIRTKEY), key != 0 ? key : WORD(name[0]),
            static_cast<WORD>(code)};
    return true;
  }
  if (name.size() != 1 || flags != 0) return false;  // a character is typed without modifiers
  *out = {CH, static_cast<WORD>(static_cast<unsigned char>(name[0])), static_cast<WORD>(code)};
  return true;
}

// The keys' entries in the key table's order, each key's in the order it names them, then the
// commands'.
std::vector<ACCEL> BuildEntries() {
  std::vector<ACCEL> entries;
  for (const KeyInfo& key : kKeyTable)
    for (std::string_view names = key.keystrokes; !names.empty();) {
      const size_t comma = names.find(", ");
      ACCEL entry{};
      if (EntryOf(names.substr(0, comma), key.code, &entry)) entries.push_back(entry);
      names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 2);
    }
  entries.insert(entries.end(), std::begin(kCommands), std::end(kCommands));
  return entries;
}

}  // namespace

const AcceleratorTemplate& AcceleratorTable() {
  static const std::vector<ACCEL> entries = BuildEntries();
  static const AcceleratorTemplate table = {MAKEINTRESOURCE(kAcceleratorTableId), entries.data(),
                                            static_cast<int>(entries.size())};
  return table;
}

const AcceleratorTemplate kTapeAccelerators = {"TAPE", kTapeEntries,
                                               static_cast<int>(std::size(kTapeEntries))};

void RegisterAppResources() {
  AddMenuTemplate(&kMainMenu);
  AddAcceleratorTemplate(&AcceleratorTable());
  AddAcceleratorTemplate(&kTapeAccelerators);
  for (const DialogTemplate* t : {&kStackTemplate, &kFinRegTemplate, &kStatTemplate,
                                  &kEditRegTemplate, &kEditCfTemplate, &kTapeTemplate})
    AddDialogTemplate(t);
  AddDialogTemplate(&kSplashTemplate);
  AddDialogTemplate(&kAboutTemplate);
  RegisterScheduleDialogs();
}
