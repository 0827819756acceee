// The dialog template of the Tape window "TAPE": a captioned, resizable window in the system
// font holding the tape's list (control 101, several lines selectable) above a row of buttons.
// Like the viewers it is not visible on creation: the shell shows it without activation. It is
// low enough to open below the main window as that first starts on a 1024 x 768 desktop, with
// the title bar of a real window manager.
#include <iterator>

#include "app/context.h"
#include "resources/app_resources.h"

namespace {

constexpr DWORD kTapeStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;

constexpr DialogItemTemplate kTapeItems[] = {
    {"LISTBOX", "", 101,
     WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT, 4, 4, 178, 92},
    {"BUTTON", "&Copy", kCmdTapeCopy, kButton, 4, 100, 34, 14},
    {"BUTTON", "&Save As...", kCmdTapeSaveAs, kButton, 40, 100, 34, 14},
    {"BUTTON", "&Print...", kCmdTapePrint, kButton, 76, 100, 34, 14},
    {"BUTTON", "C&lear", kCmdTapeClear, kButton, 112, 100, 34, 14},
    {"BUTTON", "Close", IDOK, kButton, 148, 100, 34, 14},
};

}  // namespace

const DialogTemplate kTapeTemplate = {"TAPE",
                                      kTapeStyle,
                                      0,
                                      0,
                                      186,
                                      118,
                                      "Tape",
                                      10,
                                      "System",
                                      kTapeItems,
                                      static_cast<int>(std::size(kTapeItems))};
