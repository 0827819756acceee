// The dialog templates of the three register viewers, "STACK", "FINREG" and "STAT": captioned
// windows with a system menu in the 10-point system font, whose value fields are right-aligned
// static texts (controls 101..) beside their labels (controls 201.. where the viewer sets their
// font). They are not visible on creation: the shell shows a viewer without activating it, so
// that the keyboard never leaves the main window (an activation here arrives only once the
// window is mapped, after any refocus the viewer could ask for).
#include <iterator>

#include "resources/app_resources.h"

namespace {

constexpr DWORD kViewerStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kValue = SS_RIGHT | SS_NOPREFIX;
constexpr DWORD kLabel = SS_LEFT | SS_NOPREFIX;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kDefaultButton = BS_DEFPUSHBUTTON | WS_TABSTOP;

// Last X on top, X at the bottom, as the stack reads on paper; the button below them.
constexpr DialogItemTemplate kStackItems[] = {
    {"STATIC", "Last X ", 201, kLabel, 3, 3, 30, 9},    {"STATIC", "", 105, kValue, 33, 3, 76, 9},
    {"STATIC", "T = ", 202, kLabel, 3, 13, 30, 9},      {"STATIC", "", 104, kValue, 33, 13, 76, 9},
    {"STATIC", "Z = ", 203, kLabel, 3, 23, 30, 9},      {"STATIC", "", 103, kValue, 33, 23, 76, 9},
    {"STATIC", "Y = ", 204, kLabel, 3, 33, 30, 9},      {"STATIC", "", 102, kValue, 33, 33, 76, 9},
    {"STATIC", "X = ", 205, kLabel, 3, 43, 30, 9},      {"STATIC", "", 101, kValue, 33, 43, 76, 9},
    {"BUTTON", "Close", IDOK, kButton, 36, 54, 40, 12},
};

constexpr DialogItemTemplate kFinRegItems[] = {
    {"STATIC", "n", 201, kLabel, 4, 3, 22, 9},
    {"STATIC", "", 101, kValue, 26, 3, 72, 9},
    {"STATIC", "i", 202, kLabel, 4, 13, 22, 9},
    {"STATIC", "", 102, kValue, 26, 13, 72, 9},
    {"STATIC", "PV", 203, kLabel, 4, 23, 22, 9},
    {"STATIC", "", 103, kValue, 26, 23, 72, 9},
    {"STATIC", "PMT", 204, kLabel, 4, 33, 22, 9},
    {"STATIC", "", 104, kValue, 26, 33, 72, 9},
    {"STATIC", "FV", 205, kLabel, 4, 43, 22, 9},
    {"STATIC", "", 105, kValue, 26, 43, 72, 9},
    {"STATIC", "Mode", 206, kLabel, 4, 53, 22, 9},
    {"STATIC", "", 106, kValue, 26, 53, 72, 9},
    {"BUTTON", "Close", IDOK, kDefaultButton, 104, 4, 34, 13},
};

// The labels are in the OEM character set: 0xE4 is a capital sigma, 0xFD a raised 2.
constexpr DialogItemTemplate kStatItems[] = {
    {"STATIC", " n", 201, kLabel, 4, 3, 26, 9},          {"STATIC", "", 101, kValue, 30, 3, 68, 9},
    {"STATIC", " \xE4x", 202, kLabel, 4, 13, 26, 9},     {"STATIC", "", 102, kValue, 30, 13, 68, 9},
    {"STATIC", " \xE4x\xFD", 203, kLabel, 4, 23, 26, 9}, {"STATIC", "", 103, kValue, 30, 23, 68, 9},
    {"STATIC", " \xE4y", 204, kLabel, 4, 33, 26, 9},     {"STATIC", "", 104, kValue, 30, 33, 68, 9},
    {"STATIC", " \xE4y\xFD", 205, kLabel, 4, 43, 26, 9}, {"STATIC", "", 105, kValue, 30, 43, 68, 9},
    {"STATIC", " \xE4xy", 206, kLabel, 4, 53, 26, 9},    {"STATIC", "", 106, kValue, 30, 53, 68, 9},
    {"BUTTON", "Close", IDOK, kButton, 102, 4, 30, 13},
};

}  // namespace

const DialogTemplate kStackTemplate = {"STACK",
                                       kViewerStyle,
                                       0,
                                       0,
                                       112,
                                       68,
                                       "Stack",
                                       10,
                                       "System",
                                       kStackItems,
                                       static_cast<int>(std::size(kStackItems))};
const DialogTemplate kFinRegTemplate = {"FINREG",
                                        kViewerStyle,
                                        0,
                                        0,
                                        142,
                                        68,
                                        "Financial Registers",
                                        10,
                                        "System",
                                        kFinRegItems,
                                        static_cast<int>(std::size(kFinRegItems))};
const DialogTemplate kStatTemplate = {"STAT",
                                      kViewerStyle,
                                      0,
                                      0,
                                      135,
                                      68,
                                      "Statistics Registers",
                                      10,
                                      "System",
                                      kStatItems,
                                      static_cast<int>(std::size(kStatItems))};
