// Which display the toolkit opens, decided before it starts. Windows here are placed by
// coordinates (beside the main window, at a saved place, centred, kept on top), which only an X
// server honours: a Wayland compositor places every top-level window itself. So an X server that
// answers (XWayland on a Wayland desktop included) is taken even where the toolkit would prefer
// Wayland; without one a Wayland compositor is taken; a platform the user named
// (QT_QPA_PLATFORM, or -platform on the command line) is theirs. Plain C++ and xcb, without the
// toolkit, so that the calculator and numira-conv both use it before they make their application.
#pragma once

#include <vector>

namespace display_choice {

// The arguments to make the application with: the program's own, with the toolkit's platform
// option after the program's name when the choice is ours (the toolkit takes its options out
// again, so what the program reads stays as it was). They end in a null pointer, which the count
// excludes. Empty when there is no display to open. Says once on standard error, under
// `program`'s name, when the windows are the compositor's to place.
std::vector<char*> PrepareDisplay(const char* program, int argc, char** argv);

}  // namespace display_choice
