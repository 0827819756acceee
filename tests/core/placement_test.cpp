// The placement rule of the main window at start-up.
#include "core/placement.h"

#include <gtest/gtest.h>

namespace {

// `saved` and the screen size go in, `chosen` is the expected result, and `what` names the case in
// a failure message.
struct PlacementCase {
  const char* what;
  Placement saved;
  int16_t screenWidth, screenHeight;
  Placement chosen;
};

void ExpectChosen(const PlacementCase& c) {
  SCOPED_TRACE(c.what);
  Placement p = ChoosePlacement(c.saved, c.screenWidth, c.screenHeight);
  EXPECT_EQ(p.x, c.chosen.x);
  EXPECT_EQ(p.y, c.chosen.y);
  EXPECT_EQ(p.width, c.chosen.width);
  EXPECT_EQ(p.height, c.chosen.height);
}

TEST(Placement, TheSavedPlacementIsUsedOnlyWhenItFitsTheScreen) {
  const Placement none;
  const Placement fallback = {16, 16, 640, 480};
  const PlacementCase cases[] = {
      {"nothing saved", none, 1024, 768, fallback},
      {"nothing saved, small screen", none, 640, 480, {16, 16, 400, 300}},
      {"fits", {100, 50, 400, 300}, 1024, 768, {100, 50, 400, 300}},
      {"negative x", {-5, 10, 400, 300}, 1024, 768, {-5, 10, 400, 300}},
      {"half the title bar off the left edge",
       {-200, 10, 400, 300},
       1024,
       768,
       {-200, 10, 400, 300}},
      {"more than half off the left edge", {-201, 10, 400, 300}, 1024, 768, fallback},
      {"title bar above the screen", {100, -5, 400, 300}, 1024, 768, fallback},
      {"off the screen with negative sizes", {-32767, -32767, -20, -10}, 1024, 768, fallback},
      {"zero width", {100, 100, 0, 300}, 1024, 768, fallback},
      {"negative height", {100, 100, 400, -1}, 1024, 768, fallback},
      {"as wide as the screen", {0, 0, 1024, 300}, 1024, 768, fallback},
      {"beyond the right edge", {700, 0, 400, 300}, 1024, 768, fallback},
      {"beyond the bottom edge", {0, 500, 400, 300}, 1024, 768, fallback},
      {"one value not saved", {16, 16, 400, kNotSaved}, 1024, 768, fallback},
      {"a screen wider than 16-bit arithmetic allows", none, 3840, 2160, {16, 16, 2400, 1350}},
  };
  for (const PlacementCase& c : cases)
    ExpectChosen(c);
}

// Each edge of the rule, one pixel inside and one pixel beyond, on a 1024 x 768 screen: a window
// touching an edge is kept, one a pixel past it gets the default.
TEST(Placement, EveryEdgeIsKeptOnItsOwnSideOnly) {
  const Placement fallback = {16, 16, 640, 480};
  struct Edge {
    const char* what;
    Placement inside, beyond;
  } edges[] = {
      {"top edge", {100, 0, 400, 300}, {100, -1, 400, 300}},
      {"bottom edge", {100, 468, 400, 300}, {100, 469, 400, 300}},
      {"right edge", {624, 100, 400, 300}, {625, 100, 400, 300}},
      // Half of the width on the screen: 200 of 400, and of an odd 401 (half is 200).
      {"left edge, even width", {-200, 100, 400, 300}, {-201, 100, 400, 300}},
      {"left edge, odd width", {-200, 100, 401, 300}, {-201, 100, 401, 300}},
      {"widest", {0, 0, 1023, 300}, {0, 0, 1024, 300}},
      {"tallest", {0, 0, 400, 767}, {0, 0, 400, 768}},
      {"narrowest", {100, 100, 1, 300}, {100, 100, 0, 300}},
      {"lowest", {100, 100, 400, 1}, {100, 100, 400, 0}},
  };
  for (const Edge& e : edges) {
    SCOPED_TRACE(e.what);
    ExpectChosen({"inside", e.inside, 1024, 768, e.inside});
    ExpectChosen({"beyond", e.beyond, 1024, 768, fallback});
  }
  // Any one value not saved is enough for the default.
  const Placement fits = {100, 50, 400, 300};
  for (int16_t Placement::*value :
       {&Placement::x, &Placement::y, &Placement::width, &Placement::height}) {
    Placement saved = fits;
    saved.*value = kNotSaved;
    ExpectChosen({"one value not saved", saved, 1024, 768, fallback});
  }
}

// The default size is ten sixteenths of the screen, the fraction dropped: 1023 x 767 gives
// 639.375 x 479.375.
TEST(Placement, TheDefaultSizeDropsTheFraction) {
  ExpectChosen({"odd screen", Placement{}, 1023, 767, {16, 16, 639, 479}});
  ExpectChosen({"tiny screen", Placement{}, 15, 1, {16, 16, 9, 0}});
}

}  // namespace
