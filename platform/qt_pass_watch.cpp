// Watching Qt's event loop: the descriptors it polled at its last pass. Everything that brings
// Qt work without a timer makes one of them readable: the X connection's reader thread and every
// event posted, from any thread, wake the loop through its wake-up descriptor, and sockets are
// polled as they are. Timers are not seen this way, so a pass is made at least every interval;
// while something waits to be painted or shown, such a pass for timers alone waits for it, for
// as long as the patience at most: Qt's timers come after painting, as timer messages do. So the
// drawing after a wait that took no events (a key's flash) is not held up by Qt's timers.
// The descriptors themselves are polled at most every spacing: between two slices of a running
// program the poll would be a good part of the look, and input seen a few tens of microseconds
// later is not seen late. Messages posted by the program never wait for it: they are in the
// queue itself.
// Qt's loop on the main thread runs on glib's default context; when it does not run on glib, the
// poll below is never called and every look makes a pass.
#include <glib.h>
#include <poll.h>

#include <chrono>
#include <vector>

#include "platform/qt_pass_watch_internal.h"

namespace platform_internal {
namespace {

struct QtPassWatch {
  bool installed = false;
  bool known = false;  // `fds` are those of the last settled pass
  GPollFunc poll = nullptr;
  std::vector<pollfd> fds;
  std::chrono::steady_clock::time_point lastPass;
  std::chrono::steady_clock::time_point lastPoll;  // a pass counts as a poll
  std::chrono::microseconds interval{1000};
  std::chrono::microseconds spacing{50};
  std::chrono::microseconds patience{100000};
  int passes = 0;
};

QtPassWatch& Watch() {
  static QtPassWatch watch;
  return watch;
}

gint RecordingPoll(GPollFD* fds, guint count, gint timeout) {
  QtPassWatch& w = Watch();
  w.fds.resize(count);
  for (guint k = 0; k < count; ++k)
    w.fds[k] = pollfd{fds[k].fd, static_cast<short>(fds[k].events), 0};
  w.known = true;
  return w.poll(fds, count, timeout);
}

}  // namespace

void BeginQtPass() {
  QtPassWatch& w = Watch();
  if (!w.installed) {
    w.installed = true;
    GMainContext* context = g_main_context_default();
    w.poll = g_main_context_get_poll_func(context);
    g_main_context_set_poll_func(context, RecordingPoll);
  }
  w.known = false;
  ++w.passes;
}

void EndQtPass(bool settled) {
  QtPassWatch& w = Watch();
  if (!settled) w.known = false;
  w.lastPass = w.lastPoll = std::chrono::steady_clock::now();
}

bool QtHasNothingNew(bool paintWaits) {
  QtPassWatch& w = Watch();
  if (!w.known) return false;
  const auto now = std::chrono::steady_clock::now();
  const auto since = now - w.lastPass;
  if (since >= w.interval && !(paintWaits && since < w.patience)) return false;
  if (now - w.lastPoll < w.spacing) return true;
  w.lastPoll = now;
  for (pollfd& f : w.fds)
    f.revents = 0;
  return poll(w.fds.data(), w.fds.size(), 0) == 0;
}

int QtPasses() {
  return Watch().passes;
}

void SetQtPassInterval(int microseconds) {
  Watch().interval = std::chrono::microseconds(microseconds);
}

void SetQtPollSpacing(int microseconds) {
  Watch().spacing = std::chrono::microseconds(microseconds);
}

void SetQtTimerPatience(int microseconds) {
  Watch().patience = std::chrono::microseconds(microseconds);
}

}  // namespace platform_internal
