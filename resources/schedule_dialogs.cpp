// The dialog templates of the amortization schedule: the schedule window "ANNSCHEDULE", its
// "Printing..." window "ABORTBOX" and its graph "GRAPH", in dialog units.
#include <iterator>

#include "resources/app_resources.h"

namespace {

// Lays out three dialogs as constant control arrays, wraps each in a template with its name, size
// and caption, and registers the templates so that they can be found by name. Most texts start
// empty and have an id through which they can be filled at run time; fixed captions and frames
// mostly use -1. Ids need to be unique only within one dialog: 101 and 102 occur in all three with
// different roles.
constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
// SS_NOPREFIX makes an ampersand in a text appear as itself instead of underlining the next
// character.
constexpr DWORD kRight = SS_RIGHT | SS_NOPREFIX;
// Left-aligned, and used for the row captions 5001 to 5004, 601 and 602; the figures beside them
// use kRight.
constexpr DWORD kValue = SS_LEFT | SS_NOPREFIX;

// The summary sits in two framed value columns beside the row captions, the totals below it, then
// the list with its two heading lines, then the buttons.
constexpr DialogItemTemplate kScheduleItems[] = {
    {"STATIC", "", 50, SS_CENTER, 150, 4, 72, 9},
    {"STATIC", "", 51, SS_CENTER, 227, 4, 72, 9},
    {"STATIC", "", -1, SS_BLACKFRAME, 150, 14, 72, 44},
    {"STATIC", "", -1, SS_BLACKFRAME, 227, 14, 72, 44},
    {"STATIC", "", 5001, kValue, 6, 16, 140, 9},
    {"STATIC", "", 5002, kValue, 6, 26, 140, 9},
    {"STATIC", "", 5003, kValue, 6, 36, 140, 9},
    {"STATIC", "", 5004, kValue, 6, 46, 140, 9},
    {"STATIC", "", 101, kRight, 152, 16, 68, 9},
    {"STATIC", "", 102, kRight, 152, 26, 68, 9},
    {"STATIC", "", 103, kRight, 152, 36, 68, 9},
    {"STATIC", "", 104, kRight, 152, 46, 68, 9},
    {"STATIC", "", 201, kRight, 229, 16, 68, 9},
    {"STATIC", "", 202, kRight, 229, 26, 68, 9},
    {"STATIC", "", 203, kRight, 229, 36, 68, 9},
    {"STATIC", "", 204, kRight, 229, 46, 68, 9},
    {"STATIC", "", 601, kValue, 6, 63, 140, 9},
    {"STATIC", "", 602, kValue, 6, 73, 140, 9},
    {"STATIC", "", 301, kRight, 152, 63, 68, 9},
    {"STATIC", "", 302, kRight, 152, 73, 68, 9},
    {"STATIC", "", 401, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 6, 86, 293, 17},
    {"LISTBOX", "", 501, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, 6, 104, 293,
     82},
    {"BUTTON", "Close", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 6, 190, 60, 14},
    {"BUTTON", "&Copy to Clipboard", 1001, kButton, 80, 190, 80, 14},
    {"BUTTON", "&Graph...", 1002, kButton, 170, 190, 60, 14},
    {"BUTTON", "&Print...", 1003, kButton, 239, 190, 60, 14},
};

// Cancel is the default button, so Enter as well as Esc sends IDCANCEL. At 55 with a width of 50
// it is centred in the 160 units of the window.
constexpr DialogItemTemplate kAbortItems[] = {
    {"STATIC", "", 101, SS_CENTER | SS_NOPREFIX, 4, 6, 152, 9},
    {"STATIC", "", 102, SS_CENTER | SS_NOPREFIX, 4, 18, 152, 9},
    {"BUTTON", "Cancel", IDCANCEL, BS_DEFPUSHBUTTON | WS_TABSTOP, 55, 32, 50, 14},
};

// The two charts are 122 x 69 with their value labels to the left, the legend to the right.
constexpr DialogItemTemplate kGraphItems[] = {
    {"STATIC", "", 103, kRight, 2, 6, 50, 9},
    {"STATIC", "0.00", -1, kRight, 2, 68, 50, 9},
    {"STATIC", "", 2002, SS_BLACKFRAME, 56, 6, 122, 69},
    {"STATIC", "", 101, kRight, 2, 80, 50, 9},
    {"STATIC", "0.00", 102, kRight, 2, 142, 50, 9},
    {"STATIC", "", 2001, SS_BLACKFRAME, 56, 80, 122, 69},
    {"STATIC", "1", 3001, SS_LEFT, 56, 151, 20, 9},
    {"STATIC", "Period", -1, SS_CENTER, 97, 151, 40, 9},
    {"STATIC", "", 3002, kRight, 148, 151, 30, 9},
    {"STATIC", "", 1003, SS_LEFT, 184, 10, 10, 8},
    {"STATIC", "Mortgage Balance", -1, SS_LEFT, 196, 6, 62, 18},
    {"STATIC", "", 1001, SS_LEFT, 184, 90, 10, 8},
    {"STATIC", "Interest Payment", -1, SS_LEFT, 196, 90, 62, 18},
    {"STATIC", "", 1002, SS_LEFT, 184, 112, 10, 8},
    {"STATIC", "Principle Payment", -1, SS_LEFT, 196, 112, 62, 18},
    {"BUTTON", "&Close", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 200, 154, 54, 14},
};

}  // namespace

// Ids in the summary pair up by row: the third row, at y = 36, has caption 5003 and values 103 and
// 203. The right-hand column, the list and the last button all end at x = 299, leaving a margin of
// 6 in the width of 305. Close has id 1, which is IDOK; no control has IDCANCEL, so Esc reaches
// the dialog procedure without a button of its own.
const DialogTemplate kScheduleDialog = {"ANNSCHEDULE",
                                        kDialogStyle,
                                        10,
                                        10,
                                        305,
                                        209,
                                        "Amortization Schedule",
                                        0,
                                        nullptr,
                                        kScheduleItems,
                                        static_cast<int>(std::size(kScheduleItems))};
// WS_VISIBLE makes this window appear on creation, without a separate call to show it; the other
// two templates leave it out.
const DialogTemplate kAbortBoxDialog = {"ABORTBOX",
                                        kDialogStyle | WS_VISIBLE,
                                        40,
                                        40,
                                        160,
                                        52,
                                        "Printing...",
                                        0,
                                        nullptr,
                                        kAbortItems,
                                        static_cast<int>(std::size(kAbortItems))};
// Chart ids run against the layout: the upper frame, beside "Mortgage Balance", is 2002 and the
// lower one, beside the interest and principal legends, is 2001. Only the lower chart's "0.00"
// label has an id, 102, so it alone of the two can be given another text by id.
const DialogTemplate kGraphDialog = {"GRAPH",
                                     kDialogStyle,
                                     20,
                                     20,
                                     260,
                                     173,
                                     "Amortization Graph",
                                     10,
                                     "System",
                                     kGraphItems,
                                     static_cast<int>(std::size(kGraphItems))};

// Must run before any of the three dialogs is opened by name. It passes addresses, not copies; the
// templates and their item arrays have static storage, so these pointers stay valid for the whole
// run.
void RegisterScheduleDialogs() {
  AddDialogTemplate(&kScheduleDialog);
  AddDialogTemplate(&kAbortBoxDialog);
  AddDialogTemplate(&kGraphDialog);
}
