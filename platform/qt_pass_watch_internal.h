// What Qt's event loop polled at its last pass, so that a look at the message queue can tell
// that Qt has nothing new without a whole pass through it (a running program looks between every
// two of its slices).
#pragma once

namespace platform_internal {

// Around every pass of the message loop through Qt's event loop. A pass that leaves work for a
// pass further out (one inside a handler of Qt's) is ended with `settled` false.
void BeginQtPass();
void EndQtPass(bool settled);

// True when nothing Qt polls has become ready since the last settled pass and no timer of Qt's
// can be due yet: a pass through Qt would find nothing to do. Within the poll spacing of the
// last pass or poll, what Qt polls is taken to be as it was. While a paint waits (`paintWaits`),
// Qt's timers wait too, for the patience at most.
bool QtHasNothingNew(bool paintWaits);

// How many passes were made; how long a look may go without one, and how long without polling
// what Qt polls (microseconds).
int QtPasses();
void SetQtPassInterval(int microseconds);
void SetQtPollSpacing(int microseconds);
void SetQtTimerPatience(int microseconds);

}  // namespace platform_internal
