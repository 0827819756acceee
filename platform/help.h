// The help engine: WinHelp opens the program's help file (numira.hlp, see core/help_file.h)
// in the one help window of the program and shows a topic in it, the index or the topic on using
// help, or closes it. Plain declarations; no Qt.
//
// The window shows the topic rendered from its Markdown, with links between topics, Back and
// Forward, an Index button and a search field over all topics. Its title is "Numira Help - "
// and the topic's title. Its size and place are kept in NUMIRA.INI, section "Help" (X, Y, Width,
// Height), whenever it is closed.
//
//   [x] WinHelp: HELP_CONTEXT, HELP_QUIT, HELP_INDEX, HELP_HELPONHELP; an engine of the tests'
//       own through SetHelpEngine
//   [ ] HELP_KEY, HELP_PARTIALKEY, HELP_SETINDEX, HELP_CONTEXTPOPUP, HELP_MULTIKEY, secondary
//       windows and help macros
#pragma once

#include "platform/types.h"

constexpr UINT HELP_CONTEXT = 0x0001;     // data: the context number of the topic to show
constexpr UINT HELP_QUIT = 0x0002;        // close the help window; file and data unused
constexpr UINT HELP_INDEX = 0x0003;       // show the index (the list of all topics by group)
constexpr UINT HELP_HELPONHELP = 0x0004;  // show the topic on using help

// Carries out `command` on the help file at `helpFile`. The file is read again when its path
// differs from the one shown. A file that cannot be opened or read is reported in a message box
// (owned by `owner`) naming the path, and the answer is FALSE; so is an unknown command. A context
// number without a topic shows the index with a line saying so. HELP_QUIT answers TRUE also when
// no help window is open.
BOOL WinHelp(HWND owner, const char* helpFile, UINT command, DWORD data);

// What WinHelp hands its requests to: the help window above unless another engine is installed
// (the window tests install a recorder, so that no window opens). Null restores the help window.
using HelpEngine = BOOL (*)(HWND owner, const char* helpFile, UINT command, DWORD data);
void SetHelpEngine(HelpEngine engine);
