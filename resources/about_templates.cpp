// The dialog templates of the splash window "SPLASH" and the About box "About", in dialog units.
// The areas 101 (icon), 104 (title) and 102 (the splash's notice) are empty statics the windows
// draw into themselves. The About box is wider than its 157 units of old: free memory today runs
// to eleven digits.
#include <iterator>

#include "resources/app_resources.h"

#ifndef NUMIRA_VERSION
#error "NUMIRA_VERSION names the program's version"
#endif

namespace {

constexpr DialogItemTemplate kSplashItems[] = {
    {"STATIC", "", 101, SS_LEFT, 9, 6, 30, 30},
    {"STATIC", "", 104, SS_LEFT, 58, 6, 60, 30},
    {"STATIC", "", 102, SS_LEFT, 7, 66, 121, 23},
};

constexpr DialogItemTemplate kAboutItems[] = {
    {"STATIC", "", 101, SS_LEFT, 6, 5, 30, 30},
    {"STATIC", "", 104, SS_LEFT, 50, 5, 60, 30},
    {"STATIC", "Version " NUMIRA_VERSION, 105, SS_CENTER, 4, 40, 172, 10},
    {"STATIC", "Math Coprocessor:", -1, SS_RIGHT, 2, 54, 88, 9},
    {"STATIC", "", 1001, SS_LEFT, 93, 54, 85, 9},
    {"STATIC", "Free Memory:", -1, SS_RIGHT, 2, 64, 88, 9},
    {"STATIC", "", 1003, SS_LEFT, 93, 64, 85, 9},
    {"STATIC", "Disk Space:", -1, SS_RIGHT, 2, 74, 88, 9},
    {"STATIC", "", 1004, SS_LEFT, 93, 74, 85, 9},
    {"STATIC", "Free System Resources:", -1, SS_RIGHT, 2, 84, 88, 9},
    {"STATIC", "", 1006, SS_LEFT, 93, 84, 85, 9},
    {"BUTTON", "OK", 1, BS_DEFPUSHBUTTON | WS_TABSTOP, 71, 95, 37, 12},
};

}  // namespace

const DialogTemplate kSplashTemplate = {"SPLASH",
                                        WS_POPUP | WS_BORDER,
                                        0,
                                        0,
                                        136,
                                        95,
                                        "",
                                        0,
                                        "System",
                                        kSplashItems,
                                        static_cast<int>(std::size(kSplashItems))};

const DialogTemplate kAboutTemplate = {"About",
                                       WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                       20,
                                       20,
                                       180,
                                       110,
                                       "About...",
                                       0,
                                       "System",
                                       kAboutItems,
                                       static_cast<int>(std::size(kAboutItems))};
