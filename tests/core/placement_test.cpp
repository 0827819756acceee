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

TEST(Placement, TheSavedPlacementIsUsedOnlyWhenItFitsTheScreen) {
  const Placement none;
  // The fallback starts at 16, 16 and takes five eighths of the screen: 1024 * 5 / 8 = 640 and 768
  // * 5 / 8 = 480. The same rule gives 400 by 300 on a 640 by 480 screen.
  const Placement fallback = {16, 16, 640, 480};
  // Neighbouring cases mark the limits. With a width of 400, x = -200 still leaves half the title
  // bar visible and -201 does not. 700 + 400 = 1100 passes the right edge at 1024, and 500 + 300 =
  // 800 the bottom at 768.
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
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.what);
    Placement p = ChoosePlacement(c.saved, c.screenWidth, c.screenHeight);
    EXPECT_EQ(p.x, c.chosen.x);
    EXPECT_EQ(p.y, c.chosen.y);
    EXPECT_EQ(p.width, c.chosen.width);
    EXPECT_EQ(p.height, c.chosen.height);
  }
}

}  // namespace
