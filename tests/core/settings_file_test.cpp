// The settings file's values: read back as written, defaults for what is missing, and one
// replacement of the file however the writing program is stopped.
#include "core/settings_file.h"

#include <gtest/gtest.h>

#include "core/profile.h"
#include "file_fixtures.h"

namespace {

SettingsValues Sample(int variant) {
  SettingsValues values;
  values.placementKnown = true;
  values.placement = {static_cast<int16_t>(10 + variant), 20, 400, 300};
  values.programDir = "/opt/calc/";
  values.alwaysOnTop = variant % 2 == 1;
  values.keyClicks = true;
  values.useAsWinCalc = variant;
  values.keepTape = variant % 2 == 0;
  values.requestedFaceName = variant % 2 == 0 ? "Arial" : "DejaVu Sans";
  values.faceNameInUse = "Liberation Sans";
  values.symbolFaceName = variant % 2 == 0 ? "Symbol" : "Standard Symbols PS";
  return values;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  std::string Ini() const { return scratch.File("NUMIRA.INI"); }
  // The text `values` give when written to an empty file.
  std::string TextOf(const SettingsValues& values) {
    const std::string path = scratch.File("text.ini");
    std::remove(path.c_str());
    EXPECT_TRUE(WriteSettingsFile(path.c_str(), values));
    return ReadWholeFile(path);
  }

  ScratchDirectory scratch;
};

TEST_F(SettingsFileTest, ValuesReadBackAsWritten) {
  WriteWholeFile(Ini(), "[Options]\nMine=kept\n[Fonts]\nMine=dropped\n");
  const SettingsValues written = Sample(1);
  ASSERT_TRUE(WriteSettingsFile(Ini().c_str(), written));
  const SettingsValues read = ReadSettingsFile(Ini().c_str());
  EXPECT_EQ(read.placement.x, 11);
  EXPECT_EQ(read.placement.y, 20);
  EXPECT_EQ(read.placement.width, 400);
  EXPECT_EQ(read.placement.height, 300);
  EXPECT_TRUE(read.alwaysOnTop);
  EXPECT_TRUE(read.keyClicks);
  EXPECT_FALSE(read.keepTape);
  EXPECT_EQ(read.useAsWinCalc, 1);
  EXPECT_EQ(read.requestedFaceName, "DejaVu Sans");
  EXPECT_EQ(read.symbolFaceName, "Standard Symbols PS");
  const std::string text = ReadWholeFile(Ini());
  EXPECT_NE(text.find("[Options]\nMine=kept\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("dropped"), std::string::npos) << text;
}

TEST_F(SettingsFileTest, MissingOrOddValuesGiveTheDefaults) {
  WriteWholeFile(Ini(), "[Location]\nX=40000\nY=-32769\nWidth=12\n[Fonts]\nSymbol Font=" +
                            std::string(40, 'S') + "\n");
  const SettingsValues read = ReadSettingsFile(Ini().c_str());
  EXPECT_EQ(read.placement.x, kNotSaved);
  EXPECT_EQ(read.placement.y, kNotSaved);
  EXPECT_EQ(read.placement.width, 12);
  EXPECT_EQ(read.placement.height, kNotSaved);
  EXPECT_FALSE(read.alwaysOnTop);
  EXPECT_TRUE(read.keepTape);  // kept between runs unless turned off
  EXPECT_EQ(read.requestedFaceName, "Arial");
  EXPECT_EQ(read.symbolFaceName, std::string(31, 'S'));
}

// Each option is kept under its own key, so that one never takes another's value: a file written
// by hand is read option by option, and each is written back under its name.
TEST_F(SettingsFileTest, EachOptionHasAKeyOfItsOwn) {
  const struct {
    bool alwaysOnTop, keyClicks;
    int useAsWinCalc;
  } cases[] = {{true, false, 0}, {false, true, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.useAsWinCalc);
    const std::string options = std::string("AlwaysOnTop=") + (c.alwaysOnTop ? "1" : "0") +
                                "\nKeyClicks=" + (c.keyClicks ? "1" : "0") +
                                "\nUseAsWinCalc=" + std::to_string(c.useAsWinCalc) + "\n";
    WriteWholeFile(Ini(), "[Options]\n" + options);
    const SettingsValues read = ReadSettingsFile(Ini().c_str());
    EXPECT_EQ(read.alwaysOnTop, c.alwaysOnTop);
    EXPECT_EQ(read.keyClicks, c.keyClicks);
    EXPECT_EQ(read.useAsWinCalc, c.useAsWinCalc);
    const std::string written = TextOf(read);
    EXPECT_NE(written.find("[Options]\n" + options), std::string::npos) << written;
  }
}

// A write is one replacement of the file: killed at any moment, it leaves the old file or the
// new one, whole, and never a file without its fonts.
TEST_F(SettingsFileTest, AKillAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
  const std::string first = TextOf(Sample(0)), second = TextOf(Sample(1));
  ASSERT_NE(first, second);
  WriteWholeFile(Ini(), first);
  int variant = 0;
  KillWhileWriting(
      150, 3000, [&] { WriteSettingsFile(Ini().c_str(), Sample(++variant % 2)); },
      [&](int round) {
        const std::string text = ReadWholeFile(Ini());
        EXPECT_TRUE(text == first || text == second) << "after kill " << round << ":\n" << text;
      });
}

}  // namespace
