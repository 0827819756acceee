// Private side of the end of the program from outside: the termination signals and the session
// manager's end of the session, turned into the messages the windows know.
#pragma once

namespace platform_internal {

// Catches SIGTERM, SIGHUP and SIGINT (through a pipe that wakes the message loop) and the
// session manager's request to save before the session ends. Once per process; needs the
// application object.
void InstallSessionEnd();

// A termination signal arrived: WM_CLOSE is posted to every top-level window without an owner,
// which ends the program by its normal shut-down. The signal's default action comes back, so a
// second one ends the program at once; with no such window yet, this one does.
void CloseForSignal(int signal);

// The session is ending: every top-level window without an owner is sent WM_QUERYENDSESSION and
// then WM_ENDSESSION with the answer of them all (true when none refused). Answers that.
bool EndSession();

}  // namespace platform_internal
