// The tape: the exact lines of worked calculations (a mortgage, a cash-flow IRR, statistics, an
// error, a program run), the rules of what makes a line, the limit, the text and "Csv" forms,
// and the tape's file (round trip, damaged and oversized files).
#include "history/tape.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "file_fixtures.h"
#include "history/history.h"
#include "history/tape_file.h"

// Feeds key sequences to the calculator engine and compares the tape lines they leave, then tests
// the tape, its text forms and its file without the engine. For the engine tests the fixture
// resets and starts the history before each test, and Lines() copies the tape, oldest line first,
// into a vector that one comparison can check against the expected list. When such a comparison
// fails, googletest prints each line through PrintTo, which it finds by argument-dependent lookup;
// this is why the function stands outside the unnamed namespace. The file tests write into a
// scratch directory and read into tapes that often hold lines already, so they also show what a
// read does to old contents.
void PrintTo(const TapeLine& line, std::ostream* out) {
  *out << "{\"" << line.value << "\", \"" << line.key << "\"}";
}

namespace {

class TapeTest : public EngineTest {
 protected:
  // The engine is prepared by the base fixture first. The history is reset before it is started,
  // so what an earlier test recorded can't appear in this test's lines.
  void SetUp() override {
    EngineTest::SetUp();
    ResetHistory();
    StartHistory();
  }
  void TearDown() override { StopHistory(); }

  static std::vector<TapeLine> Lines() {
    std::vector<TapeLine> lines;
    const Tape& tape = History().tape;
    for (std::size_t k = 0; k < tape.size(); ++k)
      lines.push_back(tape[k]);
    return lines;
  }
};

using TapeLines = std::vector<TapeLine>;

// Digits being typed get no line; the key that uses them does, so 6 followed by 12/ shows as 0.50.
// The last line closes the sum: 200,000.00 - 2,456.02 = 197,543.98, the balance that AMORT left in
// PV.
TEST_F(TapeTest, AWorkedMortgage) {
  Keys("360 n 6 12/ 200000 PV PMT 12 AMORT x<>y RCL PV");
  // The payment is 1,199.1010503 (200000 * 0.005 / (1 - 1.005^-360)); a year of it pays
  // 11,933.19 interest (period by period, each interest rounded to cents) and so
  // 12 * 1,199.1010503 - 11,933.19 = 2,456.0226 principal.
  EXPECT_EQ(Lines(), (TapeLines{{"360.00", "n"},
                                {"0.50", "g 12/"},
                                {"200,000.00", "PV"},
                                {"-1,199.10", "PMT"},
                                {"-11,933.19", "f AMORT"},
                                {"-2,456.02", "x<>y"},
                                {"197,543.98", "RCL PV"}}));
}

// CHS during the entry of a number leaves no line either; its sign appears in the value of the CF0
// line. The rate is shown to two places, so 8.8963 becomes 8.90.
TEST_F(TapeTest, ACashFlowIrr) {
  Keys("1000 CHS CF0 300 CFj 400 CFj 500 CFj IRR");
  // -1000, 300, 400, 500 discount to zero at 8.8963 % (bisection of the net present value).
  EXPECT_EQ(Lines(), (TapeLines{{"-1,000.00", "g CF0"},
                                {"300.00", "g CFj"},
                                {"400.00", "g CFj"},
                                {"500.00", "g CFj"},
                                {"8.90", "f IRR"}}));
}

// After S+ the value is the number of points so far, not the x just typed: the second S+ follows a
// 3 but shows 2.00. The mean of x is (1 + 3) / 2 = 2, and x<>y brings up the mean of y, (2 + 4) /
// 2 = 3.
TEST_F(TapeTest, AStatisticsRun) {
  Keys("2 ENTER 1 S+ 4 ENTER 3 S+ mean x<>y CLEAR-S");
  EXPECT_EQ(Lines(), (TapeLines{{"2.00", "ENTER"},
                                {"1.00", "S+"},
                                {"4.00", "ENTER"},
                                {"2.00", "S+"},
                                {"2.00", "g mean"},
                                {"3.00", "x<>y"},
                                {"0.00", "f CLEAR-S"}}));
}

TEST_F(TapeTest, AnErrorShowsItsTextAndTheKeyThatClearsItNothing) {
  Keys("1 ENTER 0 / CLx 5 ENTER");
  EXPECT_EQ(Lines(),
            (TapeLines{{"1.00", "ENTER"}, {"ERROR: Division by Zero", "/"}, {"5.00", "ENTER"}}));
}

TEST_F(TapeTest, AProgramRunIsOneLineAndProgramModeNone) {
  // The keys stored in program mode leave no lines, and each run leaves one, with the value it
  // stopped at. Keys() only starts a run, so the loops carry it to its end before the next key.
  // The first run gives 3 * 2 + 1 = 7.
  Keys("P/R CLEAR-PRGM 2 * 1 + P/R 3 R/S");
  while (machine.runState == kRunning)
    RunProgramSlice();
  // The second run starts from the 7 still in X and gives 7 * 2 + 1 = 15.
  Keys("R/S");
  while (machine.runState == kRunning)
    RunProgramSlice();
  EXPECT_EQ(Lines(), (TapeLines{{"7.00", "R/S"}, {"15.00", "R/S"}}));
}

// A line keeps the format that was in force when it was made, so the lines before FIX4 stay at two
// places. Prefix keys alone leave nothing, while a register or step number is joined to its key,
// as in GTO 05. BKSP is recorded under the name CLx.
TEST_F(TapeTest, RegistersPrefixesAndTheFormatOfTheMoment) {
  machine.decimalChar = ',';
  machine.thousandsSeparator = '.';
  Keys("1234567 STO 1 STO + .2 BEG f f END GTO 0 5 FIX4 RCL 1 SCI BKSP");
  EXPECT_EQ(Lines(), (TapeLines{{"1.234.567,00", "STO 1"},
                                {"1.234.567,00", "STO + .2"},
                                {"1.234.567,00", "g BEG"},
                                {"1.234.567,00", "g END"},
                                {"1.234.567,00", "g GTO 05"},
                                {"1.234.567,0000", "f FIX4"},
                                {"1.234.567,0000", "RCL 1"},
                                {"1,2346 006", "f SCI"},
                                {"0,0000 000", "CLx"}}));
}

TEST_F(TapeTest, CommandsUndoAndRedoHaveLinesOfTheirOwn) {
  Keys("7 ENTER");
  // X changes here without a key. The pair of calls makes the change one operation, named by the
  // argument of EndCommand. Undo and Redo then add lines of their own and don't remove the Paste
  // line.
  BeginCommand();
  LiftStack();
  machine.x = 42;
  ShowX();
  EndCommand("Paste");
  ASSERT_TRUE(UndoOperation());
  ASSERT_TRUE(RedoOperation());
  EXPECT_EQ(
      Lines(),
      (TapeLines{{"7.00", "ENTER"}, {"42.00", "Paste"}, {"7.00", "Undo"}, {"42.00", "Redo"}}));
}

TEST(TapeLimit, TenThousandLinesAreKeptTheOldestDropped) {
  Tape tape;
  for (std::size_t k = 1; k <= kTapeLineLimit + 1; ++k)
    tape.Add({std::to_string(k), "ENTER"});
  ASSERT_EQ(tape.size(), kTapeLineLimit);
  EXPECT_EQ(tape[0].value, "2");
  EXPECT_EQ(tape[kTapeLineLimit - 1].value, std::to_string(kTapeLineLimit + 1));
  EXPECT_EQ(tape.added(), kTapeLineLimit + 1);
  // Round the ring once more: the lines stay in order of their adding.
  for (std::size_t k = kTapeLineLimit + 2; k <= 2 * kTapeLineLimit + 3; ++k)
    tape.Add({std::to_string(k), "ENTER"});
  ASSERT_EQ(tape.size(), kTapeLineLimit);
  // 2 * limit + 3 lines have been added by now, and the last `limit` of them remain, so the oldest
  // is number limit + 4.
  for (std::size_t k = 0; k < kTapeLineLimit; ++k)
    ASSERT_EQ(tape[k].value, std::to_string(kTapeLineLimit + 4 + k)) << k;
  // Clearing must change the generation, and the next line must land at index 0 although the ring
  // had wrapped.
  const uint64_t generation = tape.generation();
  tape.Clear();
  EXPECT_TRUE(tape.empty());
  EXPECT_NE(tape.generation(), generation);
  tape.Add({"1", "ENTER"});
  ASSERT_EQ(tape.size(), 1u);
  EXPECT_EQ(tape[0], (TapeLine{"1", "ENTER"}));
}

TEST(TapeForms, TextRightAlignsValuesAndCsvQuotesBothFields) {
  Tape tape;
  tape.Add({"1,234.50", "ENTER"});
  tape.Add({"-2.00", "STO + 1"});
  tape.Add({"say \"hi\"", "x"});
  EXPECT_EQ(TapeText(tape, 0, 2),
            "              1,234.50  ENTER\r\n"
            "                 -2.00  STO + 1\r\n");
  // The range runs past the three lines and is cut at the end of the tape.
  EXPECT_EQ(TapeText(tape, 2, 5, "\n"), "              say \"hi\"  x\n");
  EXPECT_EQ(TapeCsv(tape, 0, 3),
            "\"1,234.50\",\"ENTER\"\r\n\"-2.00\",\"STO + 1\"\r\n\"say \"\"hi\"\"\",\"x\"\r\n");
  // A value wider than its column is kept whole and pushes the key to the right.
  const std::string longValue(kTapeValueWidth + 3, '9');
  EXPECT_EQ(TapeLineText({longValue, "+"}), longValue + "  +");
}

// --- The tape's file ---------------------------------------------------------------------------

Tape SampleTape() {
  // The third line has an empty value; in the file it starts with the tab, and it must survive the
  // round trip.
  Tape tape;
  tape.Add({"200,000.00", "PV"});
  tape.Add({"ERROR: Singularity", "/"});
  tape.Add({"", "Clear"});
  return tape;
}

TEST(TapeFile, WrittenAndReadBackWhole) {
  ScratchDirectory dir;
  const std::string path = dir.File("NUMIRA.TAP");
  ASSERT_EQ(WriteTapeFile(path, SampleTape()), 0);
  EXPECT_EQ(ReadWholeFile(path), "NUMIRA TAPE 1\n200,000.00\tPV\nERROR: Singularity\t/\n\tClear\n");
  Tape read;
  // The read must replace this line, not append to it: the size afterwards is 3, not 4.
  read.Add({"old", "line"});
  ASSERT_TRUE(ReadTapeFile(path, read));
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[1], (TapeLine{"ERROR: Singularity", "/"}));
}

TEST(TapeFile, DamagedOrOversizedFilesGiveAnEmptyTape) {
  ScratchDirectory dir;
  const std::string path = dir.File("NUMIRA.TAP");
  // A file exactly at the line limit. It is accepted below, so the two cases built on it fail only
  // for what they add.
  std::string full = std::string(kTapeFileHeading) + "\n";
  for (std::size_t k = 0; k < kTapeLineLimit; ++k)
    full += "1.00\tENTER\n";
  const std::string cases[] = {
      "",
      "NUMIRA TAPE 2\n1.00\tENTER\n",
      "NUMIRA TAPE 1\n1.00 ENTER\n",       // no tab
      "NUMIRA TAPE 1\n1.00\tENTER",        // the last line cut short
      "NUMIRA TAPE 1\n1.00\tEN\x01TER\n",  // a control character
      "NUMIRA TAPE 1\n" + std::string(kTapeFieldLongest + 1, '9') + "\tENTER\n",
      full + "2.00\tENTER\n",                     // one line more than a tape holds
      full + std::string(kTapeFileLongest, 'x'),  // longer than any tape file
  };
  for (const std::string& text : cases) {
    WriteWholeFile(path, text);
    // The tape starts with lines in it, so an empty one afterwards shows that a refused file
    // clears it.
    Tape tape = SampleTape();
    EXPECT_FALSE(ReadTapeFile(path, tape)) << text.substr(0, 40);
    EXPECT_TRUE(tape.empty());
  }
  WriteWholeFile(path, full);
  Tape tape;
  EXPECT_TRUE(ReadTapeFile(path, tape));
  EXPECT_EQ(tape.size(), kTapeLineLimit);
  // A missing file and a directory are no tape either.
  EXPECT_FALSE(ReadTapeFile(dir.File("missing"), tape));
  EXPECT_TRUE(tape.empty());
  EXPECT_FALSE(ReadTapeFile(dir.Path(), tape));
}

// A field keeps 127 characters, what the display holds; the file of a full tape with every field
// at its longest is read back whole, and a line one character longer is refused.
TEST(TapeFile, AFullTapeAtItsLongestReadsBackWhole) {
  Tape cut;
  cut.Add({std::string(128, '1'), std::string(128, 'K')});
  EXPECT_EQ(cut[0], (TapeLine{std::string(127, '1'), std::string(127, 'K')}));

  ScratchDirectory dir;
  const std::string path = dir.File("NUMIRA.TAP");
  Tape longest;
  // Each line takes 127 + 1 + 127 + 1 = 256 bytes, so the file holds 2,560,000 bytes after its
  // heading, and the reader's size limit must leave room for that. The changing last digit tells
  // neighbouring lines apart.
  for (std::size_t k = 0; k < 10000; ++k)
    longest.Add({std::string(126, '1') + static_cast<char>('0' + k % 10), std::string(127, 'K')});
  ASSERT_EQ(WriteTapeFile(path, longest), 0);
  Tape read;
  ASSERT_TRUE(ReadTapeFile(path, read));
  ASSERT_EQ(read.size(), 10000u);
  EXPECT_EQ(read[9999], longest[9999]);

  const std::string heading = std::string(kTapeFileHeading) + "\n";
  WriteWholeFile(path, heading + std::string(127, '9') + "\t" + std::string(127, 'K') + "\n");
  EXPECT_TRUE(ReadTapeFile(path, read));
  EXPECT_EQ(read.size(), 1u);
  // Add cuts a long field, but the reader refuses the file. Each field is tried alone at 128
  // characters.
  for (const std::string& line :
       {std::string(128, '9') + "\tK\n", "9\t" + std::string(128, 'K') + "\n"}) {
    WriteWholeFile(path, heading + line);
    EXPECT_FALSE(ReadTapeFile(path, read)) << line.size();
  }
}

// The extension is replaced if the file name has one and appended if not. The dot in the directory
// name "a.b" must not be taken for the start of an extension.
TEST(TapeFile, ItsNameFollowsTheStateFile) {
  EXPECT_EQ(TapeFilePathFor("/home/u/.config/numira/NUMIRA.FIN"),
            "/home/u/.config/numira/NUMIRA.TAP");
  EXPECT_EQ(TapeFilePathFor("/a.b/state"), "/a.b/state.TAP");
}

}  // namespace
