/* Measures a window from outside, through the X server: input is sent with XTest, repaints are
 * seen as XDamage rectangles on the window. bench/measure_window.py runs it under Xvfb.
 *
 *   xdamage_probe WINDOW keys QUIET_MS COUNT KEYSYM...   types the keys in turn, COUNT in all
 *   xdamage_probe WINDOW click QUIET_MS COUNT X Y        clicks at (X, Y) of the window
 *   xdamage_probe WINDOW watch SECONDS                   only counts the damage
 *
 * For every key or click the repaint is the burst of damage that follows it; the burst ends when
 * no damage came for QUIET_MS. Prints one line of `name value` pairs: the medians of the time to
 * the first and to the last damage of a burst (ms), the rectangles per burst, and the damaged
 * area per burst (the union of its rectangles, in pixels). */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>

static Display* display;
static Window window;
static int damageEvent;
static XserverRegion burstRegion;

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Waits up to `ms` for an event; answers 1 when one is there. */
static int WaitEvent(double ms) {
  if (XPending(display)) return 1;
  if (ms <= 0) return 0;
  int fd = ConnectionNumber(display);
  fd_set set;
  FD_ZERO(&set);
  FD_SET(fd, &set);
  struct timeval tv = {(time_t)(ms / 1e3), (suseconds_t)((ms - (long)(ms / 1e3) * 1e3) * 1e3)};
  return select(fd + 1, &set, NULL, NULL, &tv) > 0 && XPending(display);
}

struct Burst {
  double first, last; /* ms after the input, -1 when nothing came */
  long rects;
  long rawArea;
};

/* Takes every damage event that comes until `quiet` ms pass without one (or `limit` ms in all). */
static struct Burst Collect(double start, double quiet, double limit) {
  struct Burst b = {-1, -1, 0, 0};
  XFixesSetRegion(display, burstRegion, NULL, 0);
  double lastSeen = start;
  for (;;) {
    double now = Now();
    double wait = lastSeen + quiet - now;
    if (start + limit - now < wait) wait = start + limit - now;
    if (!WaitEvent(wait)) break;
    XEvent e;
    XNextEvent(display, &e);
    if (e.type != damageEvent + XDamageNotify) continue;
    XDamageNotifyEvent* d = (XDamageNotifyEvent*)&e;
    double t = Now() - start;
    if (b.first < 0) b.first = t;
    b.last = t;
    lastSeen = Now();
    b.rects++;
    b.rawArea += (long)d->area.width * d->area.height;
    XRectangle r = {d->area.x, d->area.y, d->area.width, d->area.height};
    XserverRegion one = XFixesCreateRegion(display, &r, 1);
    XFixesUnionRegion(display, burstRegion, burstRegion, one);
    XFixesDestroyRegion(display, one);
  }
  return b;
}

static long RegionArea(XserverRegion region) {
  int count = 0;
  XRectangle* rects = XFixesFetchRegion(display, region, &count);
  long area = 0;
  for (int k = 0; k < count; ++k)
    area += (long)rects[k].width * rects[k].height;
  if (rects) XFree(rects);
  return area;
}

static int CompareDouble(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

static double Median(double* v, int n) {
  if (n == 0) return -1;
  qsort(v, n, sizeof *v, CompareDouble);
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/* A key name as xdotool writes it: "ctrl+r", "5", "Return". */
static void SendKey(const char* name, int press) {
  char copy[64];
  snprintf(copy, sizeof copy, "%s", name);
  KeyCode mods[4];
  int modCount = 0;
  char* key = copy;
  for (char* plus; (plus = strchr(key, '+')) && plus[1];) {
    *plus = 0;
    KeySym m = !strcmp(key, "ctrl") ? XK_Control_L : !strcmp(key, "shift") ? XK_Shift_L : XK_Alt_L;
    if (modCount < 4) mods[modCount++] = XKeysymToKeycode(display, m);
    key = plus + 1;
  }
  KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key));
  if (press) {
    for (int k = 0; k < modCount; ++k)
      XTestFakeKeyEvent(display, mods[k], True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
  } else {
    XTestFakeKeyEvent(display, code, False, 0);
    for (int k = modCount - 1; k >= 0; --k)
      XTestFakeKeyEvent(display, mods[k], False, 0);
  }
}

static void Drain(void) {
  XSync(display, False);
  Collect(Now(), 200, 2000);
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s WINDOW keys|click|watch ...\n", argv[0]);
    return 2;
  }
  display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "xdamage_probe: no display\n");
    return 1;
  }
  int error, major = 1, minor = 1;
  if (!XDamageQueryExtension(display, &damageEvent, &error) ||
      !XFixesQueryVersion(display, &major, &minor)) {
    fprintf(stderr, "xdamage_probe: the server lacks DAMAGE or XFIXES\n");
    return 1;
  }
  window = (Window)strtoul(argv[1], NULL, 0);
  XDamageCreate(display, window, XDamageReportRawRectangles);
  burstRegion = XFixesCreateRegion(display, NULL, 0);
  const char* mode = argv[2];

  if (!strcmp(mode, "watch")) {
    double seconds = atof(argv[3]);
    struct Burst b = Collect(Now(), seconds * 1e3, seconds * 1e3);
    printf("rects %ld raw_area %ld union_area %ld\n", b.rects, b.rawArea, RegionArea(burstRegion));
    return 0;
  }
  if (argc < 6) return 2;
  double quiet = atof(argv[3]);
  int count = atoi(argv[4]);
  double* first = calloc(count, sizeof *first);
  double* last = calloc(count, sizeof *last);
  double* rects = calloc(count, sizeof *rects);
  double* area = calloc(count, sizeof *area);
  int clicks = !strcmp(mode, "click");
  int x = 0, y = 0;
  if (clicks) {
    x = atoi(argv[5]);
    y = atoi(argv[6]);
    Window child;
    int rootX, rootY;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
  }
  Drain();
  int seen = 0;
  for (int k = 0; k < count; ++k) {
    const char* key = clicks ? NULL : argv[5 + k % (argc - 5)];
    double start = Now();
    if (clicks) {
      XTestFakeButtonEvent(display, 1, True, 0);
      XTestFakeButtonEvent(display, 1, False, 0);
    } else {
      SendKey(key, 1);
      SendKey(key, 0);
    }
    XFlush(display);
    struct Burst b = Collect(start, quiet, 5000);
    if (b.first < 0) continue;
    first[seen] = b.first;
    last[seen] = b.last;
    rects[seen] = b.rects;
    area[seen] = RegionArea(burstRegion);
    ++seen;
  }
  printf("inputs %d repainted %d first_ms %.3f last_ms %.3f rects %.1f area %.0f\n", count, seen,
         Median(first, seen), Median(last, seen), Median(rects, seen), Median(area, seen));
  return 0;
}
