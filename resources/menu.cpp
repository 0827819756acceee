// The main window's menu, resource "NUMIRA". The main window enables the help items when the
// help file exists and the conversion calculator's when its program exists.
#include <iterator>

#include "app/context.h"
#include "resources/app_resources.h"

namespace {

// Describes the whole menu tree as one flat list in which flags give the structure. MF_POPUP opens
// a submenu whose items follow it, and MF_END marks the last entry of a level, so the entry after
// "E&xit" is back on the menu bar. "&Help" carries both flags: it is the last popup of the bar,
// yet its own items still follow. An item appended to a submenu must take over MF_END from the one
// before it. Text after \t is only displayed and binds no key.
constexpr MenuEntry kEntries[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, kCmdOpen, "&Open"},
    {MF_STRING, kCmdSaveAs, "Save &As..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_END, kCmdExit, "E&xit \tAlt+F4"},

    {MF_POPUP, 0, "&Edit"},
    {MF_STRING, kCmdCopy, "&Copy\tCtrl+C"},
    {MF_STRING, kCmdPaste, "&Paste\tCtrl+V"},
    {MF_STRING, kCmdUndo, "&Undo\tCtrl+Z"},
    {MF_STRING, kCmdRedo, "&Redo\tCtrl+Y"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, kCmdEditRegisters, "&Storage Registers..."},
    {MF_STRING | MF_END, kCmdEditCashFlows, "Cash &Flows..."},

    {MF_POPUP, 0, "&Show"},
    {MF_STRING, kCmdStackViewer, "&Stack..."},
    {MF_STRING, kCmdFinRegViewer, "&Financial Registers..."},
    {MF_STRING, kCmdStatViewer, "S&tatistics..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, kCmdSchedule, "&Amortization Schedule..."},
    {MF_STRING | MF_END, kCmdTape, "Ta&pe..."},

    {MF_POPUP, 0, "&Options"},
    {MF_STRING, kCmdAlwaysOnTop, "&Always on Top"},
    {MF_STRING, kCmdKeyClicks, "&Key Clicks"},
    {MF_STRING, kCmdConversion, "&Use Conversion Calculator..."},
    {MF_STRING, kCmdKeepTape, "Keep &Tape Between Runs"},
    {MF_STRING | MF_END, kCmdHighContrast, "High &Contrast Face"},

    {MF_POPUP | MF_END, 0, "&Help"},
    {MF_STRING, kCmdHelpIndex, "&Index\tF1"},
    {MF_STRING, kCmdHelpWhat, "&What is that...\tShift+F1"},
    {MF_STRING, kCmdHelpOnHelp, "&Help on Help"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_END, kCmdAbout, "&About Numira Calculator..."},
};

}  // namespace

// The count covers all 32 entries, popups and separators included, and follows the array when
// entries are added.
const MenuTemplate kMainMenu = {"NUMIRA", kEntries, static_cast<int>(std::size(kEntries))};
