/* Waits until a window of a given name is shown (viewable) on the X server, and prints its id.
 * bench/measure_window.py times a program's start with it.
 *
 *   window_shown NAME TIMEOUT_MS
 *
 * It looks every millisecond, with all of a look's requests sent before their
 * answers are read: the windows the window manager manages (its _NET_CLIENT_LIST), or the root
 * window's children without one. A search with xdotool, which asks about every window of the
 * server one after the other, takes tens of milliseconds while a splash screen and its frame are
 * up, and a window shown during one search is found only by the next. Exits 1 at the timeout. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>

static xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, (uint16_t)strlen(name), name), NULL);
  xcb_atom_t atom = r ? r->atom : XCB_ATOM_NONE;
  free(r);
  return atom;
}

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* The windows to look at: the managed clients, or the root's children. Answers their count. */
static int Candidates(xcb_connection_t* x, xcb_window_t root, xcb_atom_t clients,
                      xcb_window_t** out) {
  xcb_get_property_reply_t* list = xcb_get_property_reply(
      x, xcb_get_property(x, 0, root, clients, XCB_ATOM_WINDOW, 0, 4096), NULL);
  if (list && xcb_get_property_value_length(list) > 0) {
    int n = xcb_get_property_value_length(list) / 4;
    *out = malloc(n * sizeof(xcb_window_t));
    memcpy(*out, xcb_get_property_value(list), n * sizeof(xcb_window_t));
    free(list);
    return n;
  }
  free(list);
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, root), NULL);
  int n = tree ? xcb_query_tree_children_length(tree) : 0;
  *out = malloc((n + 1) * sizeof(xcb_window_t));
  if (n) memcpy(*out, xcb_query_tree_children(tree), n * sizeof(xcb_window_t));
  free(tree);
  return n;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s NAME TIMEOUT_MS\n", argv[0]);
    return 2;
  }
  const char* name = argv[1];
  const size_t length = strlen(name);
  const double deadline = Now() + atof(argv[2]);
  xcb_connection_t* x = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(x)) {
    fprintf(stderr, "window_shown: no display\n");
    return 1;
  }
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  xcb_atom_t clients = Atom(x, "_NET_CLIENT_LIST");
  xcb_atom_t netName = Atom(x, "_NET_WM_NAME");
  xcb_atom_t utf8 = Atom(x, "UTF8_STRING");
  while (Now() < deadline) {
    xcb_window_t* windows = NULL;
    int n = Candidates(x, root, clients, &windows);
    xcb_get_property_cookie_t* names = malloc((n + 1) * 2 * sizeof *names);
    xcb_get_window_attributes_cookie_t* states = malloc((n + 1) * sizeof *states);
    for (int k = 0; k < n; ++k) {
      names[2 * k] = xcb_get_property(x, 0, windows[k], netName, utf8, 0, 256);
      names[2 * k + 1] = xcb_get_property(x, 0, windows[k], XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256);
      states[k] = xcb_get_window_attributes(x, windows[k]);
    }
    xcb_window_t found = XCB_WINDOW_NONE;
    for (int k = 0; k < n; ++k) {
      int named = 0;
      for (int which = 0; which < 2; ++which) {
        xcb_get_property_reply_t* p = xcb_get_property_reply(x, names[2 * k + which], NULL);
        if (p && !named && (size_t)xcb_get_property_value_length(p) == length &&
            !memcmp(xcb_get_property_value(p), name, length))
          named = 1;
        free(p);
      }
      xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(x, states[k], NULL);
      if (named && a && a->map_state == XCB_MAP_STATE_VIEWABLE && !found) found = windows[k];
      free(a);
    }
    free(names);
    free(states);
    free(windows);
    if (found) {
      printf("%u\n", found);
      return 0;
    }
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, NULL);
  }
  return 1;
}
