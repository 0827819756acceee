// The calculator data file: the written form (golden file), the round trip, the rejections
// (which change nothing), and writes that fail.
#include "core/data_file.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <vector>

#include "engine_fixture.h"
#include "file_fixtures.h"

namespace {

// A state that exercises every line format: the G conversion's fixed and exponent forms,
// negative and large program steps, counts, and a display word with bits the file must drop.
void SetFixedState() {
  // Each group of values pins one choice of %.15LG. 1e-5 has an exponent below -4 and becomes
  // 1E-05, while 0.0001 stays fixed. 1e15 reaches the precision of 15 and becomes 1E+15.
  // 99999.9999999999999 needs more than 15 digits and rounds up to 100000.
  const Real values[kRegisterCount] = {0,
                                       1,
                                       -1,
                                       1000000,
                                       1e20L,
                                       1e-5L,
                                       0.0001L,
                                       1.0L / 3,
                                       -2.5e-300L,
                                       123456789012345678.0L,
                                       12.5L,
                                       -0.005L,
                                       1e15L,
                                       99999.9999999999999L,
                                       std::numbers::pi_v<long double>,
                                       1e4000L,
                                       7,
                                       8,
                                       -9,
                                       0.1L};
  for (int k = 0; k < kRegisterCount; ++k)
    machine.reg[k] = values[k];
  // The counts run 0, 4, 8 and so on up to 80, so two swapped or shifted lines would show up as a
  // wrong value.
  for (int k = 0; k < kCashFlowCount; ++k)
    machine.cashFlowCounts[k] = static_cast<int16_t>(k * 4);
  machine.program[1] = 0x2C1A;    // STO 0: two keys
  machine.program[2] = 0x2B212F;  // three keys
  machine.program[3] = 40;
  machine.program[99] = 0xFFFFFFFFu;
  machine.lastX = 2;
  machine.x = 1234.5L;
  machine.y = -6.25e-7L;
  machine.z = 1e100L;
  machine.t = 42;
  machine.n = 360;
  machine.i = 0.005L;
  machine.pv = 100000;
  machine.pmt = -599.55052515275239L;
  machine.fv = 0;
  machine.displayDigits = 4;
  // The word is f 1 + g 2 + BEGIN 4 + C 16 + PRGM 32 = 55, of which the file keeps 4 + 16 = 20.
  // SetAnnunciators is called instead of assigning the field because it also sets beginMode and
  // the other mode flags and updates the display.
  SetAnnunciators(kAnnF | kAnnG | kAnnBegin | kAnnC | kAnnPrgm);
}

// What a saved Real becomes after a trip through the file.
Real Rounded(Real value) {
  // The longest text is about 23 characters, as in -1.23456789012346E+4932, so 64 leaves ample
  // room.
  char text[64];
  std::snprintf(text, sizeof text, "%.15LG", value);
  return std::strtold(text, nullptr);
}

// NaN compares unequal to itself, so a plain == would report an untouched NaN as a change. Zero
// and negative zero count as the same here.
bool SameReal(Real a, Real b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}

// The saved fields and what the display shows, for "nothing changed" checks.
struct Snapshot {
  // A full copy by value, so later changes to `machine` do not reach it.
  MachineState state;
  uint16_t shownAnnunciators;
  std::string shownText;

  static Snapshot Take() { return {machine, Recording().shownAnnunciators, Recording().shownText}; }
};

// Compares field by field, since a byte comparison would also see the padding inside an 80-bit
// Real, whose contents are unspecified. The last two checks cover the recorded display, which
// catches a reader that leaves the fields alone but redraws.
void ExpectUnchanged(const Snapshot& before) {
  for (int k = 0; k < kRegisterCount; ++k)
    EXPECT_TRUE(SameReal(machine.reg[k], before.state.reg[k])) << k;
  for (int k = 0; k < kCashFlowCount; ++k)
    EXPECT_EQ(machine.cashFlowCounts[k], before.state.cashFlowCounts[k]) << k;
  for (int k = 0; k < kProgramSize; ++k)
    EXPECT_EQ(machine.program[k], before.state.program[k]) << k;
  // Pointers to members let one loop read the same field from both the live state and the
  // snapshot. A new saved Real has to be added here to be covered.
  const Real MachineState::*fields[] = {&MachineState::lastX, &MachineState::x,  &MachineState::y,
                                        &MachineState::z,     &MachineState::t,  &MachineState::n,
                                        &MachineState::i,     &MachineState::pv, &MachineState::pmt,
                                        &MachineState::fv};
  for (auto field : fields)
    EXPECT_TRUE(SameReal(machine.*field, before.state.*field));
  EXPECT_EQ(machine.displayDigits, before.state.displayDigits);
  EXPECT_EQ(machine.annunciators, before.state.annunciators);
  EXPECT_EQ(machine.beginMode, before.state.beginMode);
  EXPECT_EQ(Recording().shownAnnunciators, before.shownAnnunciators);
  EXPECT_EQ(Recording().shownText, before.shownText);
}

// Only text that ends in a line feed becomes a line, so "a\nb" gives just "a", and the size of the
// result equals the number of line feeds. Empty lines are kept, which keeps the indices used by
// the tests aligned with the file.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Undoes SplitLines for text that ends in a line feed. Each line gets one, the last included,
// which the reader insists on.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

class DataFileTest : public EngineTest {
 protected:
  // The lines of the file the fixed state writes.
  std::vector<std::string> FixedLines() {
    SetFixedState();
    std::string path = scratch.File("fixed.fin");
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(WriteDataFile(path.c_str(), nullptr));
    // Clears the fixed values again, so that what a test finds after Read came from the file and
    // was not left over from writing it.
    ResetEngine();
    return SplitLines(ReadWholeFile(path));
  }
  // Reads `text` as a data file; returns the error code (0 also on success).
  int Read(const std::string& text, bool* ok = nullptr) {
    std::string path = scratch.File("in.fin");
    WriteWholeFile(path, text);
    // Starts at -1 so that a 0 proves the reader stored a code. Since 0 also stands for a file
    // that could not be opened, a test that must tell that from success passes `ok`.
    int code = -1;
    bool result = ReadDataFile(path.c_str(), &code);
    if (ok != nullptr) *ok = result;
    return code;
  }

  ScratchDirectory scratch;
};

TEST_F(DataFileTest, FixedStateMatchesTheGoldenFile) {
  SetFixedState();
  std::string path = scratch.File("golden.fin");
  int code = -1;
  ASSERT_TRUE(WriteDataFile(path.c_str(), &code));
  EXPECT_EQ(code, 0);
  std::string golden = ReadWholeFile(NUMIRA_SOURCE_DIR "/tests/core/data/fixed_state.fin");
  // Stops here if the golden file could not be read, before a comparison against empty text gives
  // a confusing failure.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(ReadWholeFile(path), golden);
  // 1 header + 1 + 20 registers + 1 + 21 cash-flow counts + 1 + 100 steps + 10 numbers + decimals
  // + annunciator word = 157 lines.
  EXPECT_EQ(SplitLines(golden).size(), 157u);
}

TEST_F(DataFileTest, RoundTripKeepsEverySavedField) {
  SetFixedState();
  // Copied before ResetEngine wipes `machine`, to have something to compare with after the read.
  const MachineState written = machine;
  std::string path = scratch.File("trip.fin");
  ASSERT_TRUE(WriteDataFile(path.c_str(), nullptr));
  ResetEngine();
  int code = -1;
  ASSERT_TRUE(ReadDataFile(path.c_str(), &code));
  EXPECT_EQ(code, 0);
  // The expected value is the written one cut to 15 digits: 1/3 comes back as 0.333333333333333,
  // which is a different Real from the one stored.
  for (int k = 0; k < kRegisterCount; ++k)
    EXPECT_TRUE(SameReal(machine.reg[k], Rounded(written.reg[k]))) << "R" << k;
  for (int k = 0; k < kCashFlowCount; ++k)
    EXPECT_EQ(machine.cashFlowCounts[k], written.cashFlowCounts[k]);
  for (int k = 0; k < kProgramSize; ++k)
    EXPECT_EQ(machine.program[k], written.program[k]) << k;
  EXPECT_EQ(machine.lastX, Rounded(written.lastX));
  EXPECT_EQ(machine.x, Rounded(written.x));
  EXPECT_EQ(machine.y, Rounded(written.y));
  EXPECT_EQ(machine.z, Rounded(written.z));
  EXPECT_EQ(machine.t, Rounded(written.t));
  EXPECT_EQ(machine.n, Rounded(written.n));
  EXPECT_EQ(machine.i, Rounded(written.i));
  EXPECT_EQ(machine.pv, Rounded(written.pv));
  EXPECT_EQ(machine.pmt, Rounded(written.pmt));
  EXPECT_NE(machine.pmt, written.pmt);  // the 80-bit value really was cut to 15 digits
  EXPECT_EQ(machine.fv, Rounded(written.fv));
  EXPECT_EQ(machine.displayDigits, 4);
  // f, g and PRGM were on the display; only BEGIN and C come back, through SetAnnunciators.
  EXPECT_EQ(machine.annunciators, kAnnBegin | kAnnC);
  EXPECT_EQ(Recording().shownAnnunciators, kAnnBegin | kAnnC);
  EXPECT_TRUE(machine.beginMode);
  EXPECT_TRUE(machine.compoundOddPeriod);
  EXPECT_TRUE(machine.monthDayYear);
  EXPECT_EQ(Display(), " 1,234.5000");  // x is shown again with the loaded decimals
}

// The registers hold numbers beyond the display's range (FV of 1 at 100 % over 10000 periods is
// 2^10000, the sum of squares of 9E999 is 8.1E1999) and as small as the least Real: the state
// file keeps them, so they read back.
TEST_F(DataFileTest, NumbersBeyondTheDisplaysRangeReadBack) {
  // An 80-bit Real reaches about 1.19E4932 upwards and about 3.6E-4951 downwards. 2^10000 is near
  // 2E3010, far beyond what a double can hold, so a step through double anywhere in the writer or
  // reader would turn these into infinity or 0.
  const Real kept[] = {std::ldexp(1.0L, 10000), 8.1e1999L, -1e4000L,
                       std::numeric_limits<Real>::denorm_min(), 1e-4000L};
  machine.fv = kept[0];
  machine.reg[2] = kept[1];
  machine.y = kept[2];
  machine.reg[3] = kept[3];
  machine.lastX = kept[4];
  const std::string path = scratch.File("range.fin");
  ASSERT_TRUE(WriteDataFile(path.c_str(), nullptr));
  ResetEngine();
  ASSERT_TRUE(ReadDataFile(path.c_str(), nullptr));
  EXPECT_EQ(machine.fv, Rounded(kept[0]));
  EXPECT_EQ(machine.reg[2], Rounded(kept[1]));
  EXPECT_EQ(machine.y, Rounded(kept[2]));
  // Compared without Rounded: neighbouring values down here are a whole denorm_min apart, so 15
  // digits are more than enough to find the same one again.
  EXPECT_EQ(machine.reg[3], kept[3]);
  EXPECT_EQ(machine.lastX, Rounded(kept[4]));
}

TEST_F(DataFileTest, NumbersUseThePointInEveryLocale) {
  GermanLocaleScope german;
  // setlocale returns null and leaves the locale as it was if the name is unknown. The test would
  // then run in the C locale and prove nothing, so it is skipped.
  if (!german.Available() || std::setlocale(LC_ALL, german.Name()) == nullptr)
    GTEST_SKIP() << "no German locale could be built (localedef)";
  SetFixedState();
  std::string path = scratch.File("de.fin");
  bool written = WriteDataFile(path.c_str(), nullptr);
  ResetEngine();
  bool read = ReadDataFile(path.c_str(), nullptr);
  // Put back before the first ASSERT, which would leave the function on failure and let later
  // tests in this process run with a decimal comma.
  std::setlocale(LC_ALL, "C");
  ASSERT_TRUE(written);
  ASSERT_TRUE(read);
  EXPECT_EQ(ReadWholeFile(path),
            ReadWholeFile(NUMIRA_SOURCE_DIR "/tests/core/data/fixed_state.fin"));
  // A reader that followed the locale would stop at the point and take 1234 from "1234.5".
  EXPECT_EQ(machine.x, 1234.5L);
  EXPECT_EQ(machine.i, 0.005L);
}

TEST_F(DataFileTest, AcceptsCarriageReturnsTrailingLinesAndZeroCounts) {
  std::vector<std::string> lines = FixedLines();
  // CR LF line ends and lines after the annunciator word.
  std::string crlf;
  for (const std::string& line : lines)
    crlf += line + "\r\n";
  bool ok = false;
  // The last trailing line has no line feed, which is accepted here because reading ends with the
  // annunciator word. The same omission on the word's own line is rejected in
  // RejectedFilesChangeNothing.
  EXPECT_EQ(Read(crlf + "more\r\nlines"), 0);
  EXPECT_EQ(machine.reg[4], 1e20L);
  EXPECT_EQ(machine.program[99], 0xFFFFFFFFu);
  EXPECT_EQ(machine.annunciators, kAnnBegin | kAnnC);

  // Counts of 0: the arrays keep what they held.
  ResetEngine();
  // Values the file does not hold, placed after the reset so that a reader that clears its arrays
  // before filling them would be caught.
  machine.reg[3] = 77;
  machine.cashFlowCounts[2] = 5;
  machine.program[7] = 40;
  // Each count of 0 is followed directly by the next section, so the file shrinks to 4 lines plus
  // the 12 from lastX (index 145) onwards.
  std::vector<std::string> empty = {lines[0], "0", "0", "0"};
  empty.insert(empty.end(), lines.begin() + 145, lines.end());
  EXPECT_EQ(Read(JoinLines(empty), &ok), 0);
  EXPECT_TRUE(ok);
  EXPECT_EQ(machine.reg[3], 77);
  EXPECT_EQ(machine.cashFlowCounts[2], 5);
  EXPECT_EQ(machine.program[7], 40u);
  EXPECT_EQ(machine.x, 1234.5L);

  // A program written by a system with a 32-bit long: the steps come back the same.
  lines[144] = "-1";
  EXPECT_EQ(Read(JoinLines(lines)), 0);
  EXPECT_EQ(machine.program[99], 0xFFFFFFFFu);
}

TEST_F(DataFileTest, AnnunciatorWordSetsTheModes) {
  std::vector<std::string> lines = FixedLines();
  struct Case {
    const char* word;
    // monthDayYear is the inverse of the D.MY bit 8: word 4 leaves it true, word 28 = 4 + 8 + 16
    // makes it false.
    bool begin, monthDayYear, compound;
  } cases[] = {{"4", true, true, false},
               {"0", false, true, false},
               {"8", false, false, false},
               {"28", true, false, true}};
  for (const Case& c : cases) {
    // Turns all three modes on before each read, so the cases also show that a bit absent from the
    // word switches its mode off.
    SetAnnunciators(kAnnBegin | kAnnDMY | kAnnC);
    lines[156] = c.word;
    EXPECT_EQ(Read(JoinLines(lines)), 0) << c.word;
    EXPECT_EQ(machine.annunciators, std::atoi(c.word));
    EXPECT_EQ(Recording().shownAnnunciators, std::atoi(c.word));
    EXPECT_EQ(machine.beginMode, c.begin) << c.word;
    EXPECT_EQ(machine.monthDayYear, c.monthDayYear) << c.word;
    EXPECT_EQ(machine.compoundOddPeriod, c.compound) << c.word;
  }
}

TEST_F(DataFileTest, RejectedFilesChangeNothing) {
  const std::vector<std::string> lines = FixedLines();
  const std::string valid = JoinLines(lines);
  // Works on a copy, so each text differs from the valid file in a single line and the rejection
  // can only come from that line.
  auto with = [&](size_t index, const std::string& text) {
    std::vector<std::string> changed = lines;
    changed[index] = text;
    return JoinLines(changed);
  };
  // `text` is a std::string because some cases contain a NUL. Those are built with an explicit
  // length, as the constructor from a plain literal would stop at the NUL. Their literals are
  // split after \0 because in "2\00" the second 0 would join the octal escape.
  struct Case {
    const char* what;
    std::string text;
    int code;
  } cases[] = {
      {"empty file", "", kDataFileForeign},
      {"another program's file", with(0, "Data file for: otherprog "), kDataFileForeign},
      {"case differs", with(0, "Data file for: NUMIRA "), kDataFileForeign},
      {"25 registers", with(1, "25"), kDataFileDamaged},
      {"negative register count", with(1, "-1"), kDataFileDamaged},
      {"22 cash flows", with(22, "22"), kDataFileDamaged},
      {"101 steps", with(44, "101"), kDataFileDamaged},
      {"count of a huge number", with(1, "99999999999999999999999"), kDataFileDamaged},
      {"stops early", JoinLines({lines.begin(), lines.begin() + 100}), kDataFileDamaged},
      {"only the first line", lines[0] + "\n", kDataFileDamaged},
      {"last line without its line feed", valid.substr(0, valid.size() - 1), kDataFileDamaged},
      {"annunciator word 64", with(156, "64"), kDataFileDamaged},
      // The writer leaves out f, g and PRGM: only BEGIN 4, D.MY 8 and C 16 can be set.
      {"PRGM in the annunciator word", with(156, "32"), kDataFileDamaged},
      {"f in the annunciator word", with(156, "1"), kDataFileDamaged},
      {"g with BEGIN, D.MY and C", with(156, "30"), kDataFileDamaged},
      {"every annunciator", with(156, "63"), kDataFileDamaged},
      {"negative annunciator word", with(156, "-4"), kDataFileDamaged},
      {"10 decimals", with(155, "10"), kDataFileDamaged},
      {"cash-flow count beyond 16 bits", with(30, "40000"), kDataFileDamaged},
      {"step beyond 32 bits", with(50, "4294967296"), kDataFileDamaged},
      // Values no calculator writes.
      {"NaN in a register", with(2, "nan"), kDataFileDamaged},
      {"NaN in x", with(146, "NAN"), kDataFileDamaged},
      {"infinity in PV", with(152, "inf"), kDataFileDamaged},
      {"negative infinity in lastX", with(145, "-INFINITY"), kDataFileDamaged},
      {"beyond the 80-bit range", with(147, "1e5000"), kDataFileDamaged},
      // Too small for the least Real: it would read as 0, which the line does not say.
      {"below the 80-bit range", with(147, "1e-5000"), kDataFileDamaged},
      {"just below the least Real", with(5, "-1.8E-4951"), kDataFileDamaged},
      // The writer never writes a NUL; the number before one is not the line's value.
      {"a NUL inside a value",
       with(146, std::string("12\0"
                             "999",
                             6)),
       kDataFileDamaged},
      {"a NUL after a value", with(5, std::string("12\0", 3)), kDataFileDamaged},
      {"a NUL inside a count",
       with(1, std::string("2\0"
                           "0",
                           3)),
       kDataFileDamaged},
      {"a NUL in a step",
       with(50, std::string("4\0"
                            "0",
                            3)),
       kDataFileDamaged},
      {"a NUL after the program's name", with(0, lines[0] + '\0'), kDataFileDamaged},
      {"a word for a register", with(5, "hello"), kDataFileDamaged},
      {"a number followed by a word", with(5, "12 apples"), kDataFileDamaged},
      {"a hexadecimal number", with(5, "0x1p3"), kDataFileDamaged},
      {"an empty register line", with(5, ""), kDataFileDamaged},
      {"cash-flow count 100", with(30, "100"), kDataFileDamaged},
      {"negative cash-flow count", with(30, "-1"), kDataFileDamaged},
      {"a word for a cash-flow count", with(30, "hello"), kDataFileDamaged},
      {"a word after a step", with(50, "40x"), kDataFileDamaged},
      {"a word for the decimals", with(155, "four"), kDataFileDamaged},
      {"a word after a count", with(1, "20 registers"), kDataFileDamaged},
  };
  // Each value differs from the one in the fixed file (0, 0x2C1A, 4 decimals, BEGIN and C), so a
  // reader that stores fields before it has checked the whole file is caught even when the fault
  // is in the last line.
  machine.reg[0] = 5;
  machine.program[1] = 40;
  machine.displayDigits = 6;
  SetAnnunciators(kAnnDMY);
  // Assigning displayDigits does not redraw, so x is shown once with 6 decimals to bring the
  // recorded text in step before the first snapshot.
  ShowX();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, so that one case that does change something does not make the
    // following ones fail too.
    Snapshot before = Snapshot::Take();
    bool ok = true;
    EXPECT_EQ(Read(c.text, &ok), c.code);
    EXPECT_FALSE(ok);
    ExpectUnchanged(before);
  }
}

// Every range the reader checks, taken at its limit and one past it: the limit reads back as
// the value the line says, the step beyond is refused.
TEST_F(DataFileTest, EveryLimitReadsAndOnePastItIsRefused) {
  const std::vector<std::string> lines = FixedLines();
  // A line of the file: 98 characters and its line feed fill the reader's 99.
  const std::string longest = std::string(97, ' ') + "7";
  struct Case {
    const char* what;
    size_t index;
    std::string text;
    const char* written;  // what the line reads back as; nullptr for a refused file
  } cases[] = {
      {"no decimals", 155, "0", "0"},
      {"nine decimals", 155, "9", "9"},
      {"ten decimals", 155, "10", nullptr},
      {"negative decimals", 155, "-1", nullptr},
      {"no annunciator", 156, "0", "0"},
      {"BEGIN, D.MY and C", 156, "28", "28"},
      {"BEGIN, D.MY, C and f", 156, "29", nullptr},
      {"annunciator word -1", 156, "-1", nullptr},
      {"cash-flow count 0", 23, "0", "0"},
      {"cash-flow count 99", 43, "99", "99"},
      {"cash-flow count 100", 43, "100", nullptr},
      {"the largest step", 60, "4294967295", "4294967295"},
      {"one beyond the largest step", 60, "4294967296", nullptr},
      {"the least signed step", 60, "-2147483648", "2147483648"},
      {"one below the least signed step", 60, "-2147483649", nullptr},
      {"the largest Real", 2, "1.18973149535723E+4932", "1.18973149535723E+4932"},
      {"beyond the largest Real", 2, "1.18973149535724E+4932", nullptr},
      {"the least Real", 2, "3.6E-4951", "3.64519953188247E-4951"},
      {"half the least Real", 2, "1.8E-4951", nullptr},
      {"the longest line", 146, longest, "7"},
      {"a line one character longer", 146, " " + longest, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> changed = lines;
    changed[c.index] = c.text;
    bool ok = false;
    EXPECT_EQ(Read(JoinLines(changed), &ok), c.written ? 0 : kDataFileDamaged);
    EXPECT_EQ(ok, c.written != nullptr);
    if (c.written == nullptr) continue;
    const std::string path = scratch.File("again.fin");
    ASSERT_TRUE(WriteDataFile(path.c_str(), nullptr));
    EXPECT_EQ(SplitLines(ReadWholeFile(path)).at(c.index), c.written);
  }

  // The counts: an array's full length reads (the file as written), one more value than the
  // array holds is refused even with its line there.
  const struct {
    const char* what;
    size_t countLine;
    const char* count;
  } counts[] = {{"21 registers", 1, "21"}, {"22 cash flows", 22, "22"}, {"101 steps", 44, "101"}};
  for (const auto& c : counts) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> longer = lines;
    longer[c.countLine] = c.count;
    longer.insert(longer.begin() + static_cast<long>(c.countLine) + 1, "0");
    EXPECT_EQ(Read(JoinLines(longer)), kDataFileDamaged);
  }
  EXPECT_EQ(Read(JoinLines(lines)), 0);
}

// The display setting comes back at both ends of its range, and x is shown with it.
TEST_F(DataFileTest, FixZeroAndFixNineSurviveTheirOwnFile) {
  const struct {
    int16_t digits;
    const char* shown;
  } cases[] = {{0, " 1,235."}, {9, " 1,234.560000000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    ResetEngine();
    machine.x = 1234.56L;
    machine.displayDigits = c.digits;
    const std::string path = scratch.File("fix.fin");
    ASSERT_TRUE(WriteDataFile(path.c_str(), nullptr));
    ResetEngine();
    int code = -1;
    EXPECT_TRUE(ReadDataFile(path.c_str(), &code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(machine.displayDigits, c.digits);
    EXPECT_EQ(Display(), c.shown);
  }
}

TEST_F(DataFileTest, FileThatCannotBeOpenedIsCodeZero) {
  Snapshot before = Snapshot::Take();
  int code = -1;
  EXPECT_FALSE(ReadDataFile(scratch.File("missing.fin").c_str(), &code));
  EXPECT_EQ(code, 0);
  // With false and code 0 the reason is left in errno, so the reader must not let its own cleanup
  // overwrite it.
  EXPECT_EQ(errno, ENOENT);
  code = -1;
  // On Linux a directory can be opened for reading and fails with EISDIR only when it is read, so
  // this reaches a later step than the missing file does.
  EXPECT_FALSE(ReadDataFile(scratch.Path().c_str(), &code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(errno, EISDIR);
  ExpectUnchanged(before);
}

// Writes the fixed state to `path` and returns the error code.
int WriteFixed(const std::string& path) {
  int code = -1;
  // What is written is whatever `machine` holds, so callers run SetFixedState first and may then
  // alter a register. The result and the code must agree: true exactly when the code is 0.
  bool ok = WriteDataFile(path.c_str(), &code);
  EXPECT_EQ(ok, code == 0);
  return code;
}

// A pipe would keep the window program waiting for a writer (or a reader) that never comes: it
// is refused at once and left as it is.
TEST_F(DataFileTest, APipeIsNeitherReadNorWrittenUnlessAsked) {
  const std::string fifo = scratch.File("NUMIRA.FIN");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  SetFixedState();
  Snapshot before = Snapshot::Take();
  alarm(10);  // a read or write that waits fails the test instead of hanging it
  int code = -1;
  EXPECT_FALSE(ReadDataFile(fifo.c_str(), &code));
  EXPECT_EQ(code, kDataFileNotRegular);
  ExpectUnchanged(before);
  code = -1;
  EXPECT_FALSE(WriteDataFile(fifo.c_str(), &code));
  EXPECT_EQ(code, kWriteNotRegular);
  // Cancels the pending alarm, whose signal would otherwise end the process during a later test.
  alarm(0);
  struct stat info;
  // A writer that replaced its target by renaming a new file over it would leave a regular file
  // here. The directory listing below also shows that no temporary file stayed behind.
  ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"NUMIRA.FIN"});
  EXPECT_EQ(LoadErrorMessage(kDataFileNotRegular, fifo.c_str(), "NUMIRA"),
            fifo + " is not a regular file");
  EXPECT_EQ(WriteErrorMessage(kWriteNotRegular, "NUMIRA.FIN"),
            "Cannot write: NUMIRA.FIN\nReason: Not a regular file");

  // Asked to, the reader takes what a writer sends through the pipe.
  const std::string text = JoinLines(FixedLines());
  // Opening a pipe blocks until the other end is opened too, so writer and reader need separate
  // processes. The text is prepared before the fork, leaving the child nothing to do but write.
  pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    WriteWholeFile(fifo, text);
    // _exit skips destructors and exit handlers, so the child neither removes the scratch
    // directory the parent still uses nor flushes the parent's buffered output a second time.
    _exit(0);
  }
  ResetEngine();
  alarm(10);
  EXPECT_TRUE(ReadDataFile(fifo.c_str(), &code, DataFileKinds::AnyFile));
  alarm(0);
  // Collects the finished child so that it does not remain as a zombie.
  waitpid(writer, nullptr, 0);
  EXPECT_EQ(machine.x, 1234.5L);
}

TEST_F(DataFileTest, MessagesOfFailedLoadsAndWrites) {
  EXPECT_EQ(LoadErrorMessage(kDataFileForeign, "/a/b.fin", "NUMIRA"),
            "/a/b.fin is not a NUMIRA data file");
  // The %s in the path must come out unchanged, which fails if the path is ever used as part of a
  // format string.
  EXPECT_EQ(LoadErrorMessage(kDataFileDamaged, "/a/100%s.fin", "NUMIRA"),
            "/a/100%s.fin has been corrupted");
  // Code 0 has no text of its own, since it stands for success or for a failure that errno
  // describes.
  EXPECT_EQ(LoadErrorMessage(0, "/a/b.fin", "NUMIRA"), "");
  EXPECT_EQ(WriteErrorMessage(1, "B.FIN"), "Cannot write: B.FIN\nReason: Disk Full");
  EXPECT_EQ(WriteErrorMessage(19, "B.FIN"), "Cannot write: B.FIN\nReason: Write protected disk");
  EXPECT_EQ(WriteErrorMessage(kWriteNoReason, "B.FIN"), "Cannot write: B.FIN");
  EXPECT_EQ(WriteErrorReason(89), nullptr);  // text 10089 exists but is no reason

  struct Case {
    int osError, code;
  } cases[] = {{ENOSPC, 1},
               {EDQUOT, 1},
               {ENOENT, 3},
               {ENOTDIR, 3},
               {EMFILE, 4},
               {ENFILE, 4},
               {EACCES, 5},
               {EPERM, 5},
               {ENOMEM, 8},
               {EROFS, 19},
               {EIO, 31},
               {EISDIR, kWriteNoReason},
               {EINTR, kWriteNoReason}};
  // Several system errors share one code, such as ENOENT and ENOTDIR for 3, and those without a
  // fitting reason give kWriteNoReason. Codes 3, 5 and 19 are produced by real failures in the
  // tests below.
  for (const Case& c : cases)
    EXPECT_EQ(WriteErrorCode(c.osError), c.code) << c.osError;
}

// --- Writes that fail ---------------------------------------------------------------------------

TEST_F(DataFileTest, MissingDirectoryIsPathNotFound) {
  SetFixedState();
  // The missing directory raises ENOENT, and the plain file used as a directory below raises
  // ENOTDIR. Both must end as code 3.
  EXPECT_EQ(WriteFixed(scratch.File("no/such/dir/x.fin")), 3);
  WriteWholeFile(scratch.File("plain"), "a file, not a directory");
  EXPECT_EQ(WriteFixed(scratch.File("plain/x.fin")), 3);
}

TEST_F(DataFileTest, FullDeviceIsDiskFull) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  SetFixedState();
  int code = -1;
  // /dev/full opens normally and fails each write with ENOSPC, so the error arises while writing
  // and not at the open. AnyFile is needed because a device is not a regular file.
  EXPECT_FALSE(WriteDataFile("/dev/full", &code, DataFileKinds::AnyFile));
  EXPECT_EQ(code, kWriteShort);
  // The device is written in place, never replaced by a file.
  struct stat info;
  ASSERT_EQ(stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST_F(DataFileTest, ReplacingKeepsTheFileModeAndLeavesNoTemporaryFile) {
  SetFixedState();
  std::string path = scratch.File("state.fin");
  WriteWholeFile(path, "old");
  // Set with chmod after creation, so the mode does not depend on the umask. 0640 is unlikely to
  // be what a newly created file gets, so keeping it shows that the old mode was carried over.
  chmod(path.c_str(), 0640);
  EXPECT_EQ(WriteFixed(path), 0);
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // The mask strips the file type bits from st_mode and leaves the permissions.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(scratch.Path()), std::vector<std::string>{"state.fin"});
  EXPECT_EQ(SplitLines(ReadWholeFile(path)).size(), 157u);
}

TEST_F(DataFileTest, ReadOnlyDirectoryIsAccessDeniedAndKeepsTheFile) {
  SetFixedState();
  std::string directory = scratch.File("ro");
  ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
  std::string path = directory + "/state.fin";
  WriteWholeFile(path, "previous contents\n");
  // The file itself is writable by everyone, so the refusal has to come from the directory, which
  // allows no new entry. Code 5 therefore shows that the writer does not fall back to overwriting
  // the file in place.
  chmod(path.c_str(), 0666);
  chmod(directory.c_str(), 0555);
  // Lets the unprivileged child pass through the scratch directory; otherwise it could be refused
  // there and never reach the read-only one.
  chmod(scratch.Path().c_str(), 0755);
  int code = -1;
  if (geteuid() != 0) {
    code = WriteFixed(path);
  } else {
    // Root passes every permission test, so the write runs as "nobody" in a child process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group goes first, because after setuid the process no longer has the right to change
      // it. 100 marks a failed switch and is turned into a skip by the parent.
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
      int childCode = -1;
      WriteDataFile(path.c_str(), &childCode);
      // A failed check in the child would not reach the parent's test result, so only the code is
      // passed on. An exit status holds 8 bits: 5 arrives as 5, an untouched -1 as 255.
      _exit(childCode & 0xFF);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "cannot become nobody";
    code = WEXITSTATUS(status);
  }
  EXPECT_EQ(code, 5);
  EXPECT_EQ(ReadWholeFile(path), "previous contents\n");
  EXPECT_EQ(Entries(directory), std::vector<std::string>{"state.fin"});
}

// A small tmpfs of its own: the one place a test can fill a file system or make it read-only.
class SmallFileSystemTest : public DataFileTest {
 protected:
  void SetUp() override {
    DataFileTest::SetUp();
    mountPoint = scratch.File("mnt");
    mkdir(mountPoint.c_str(), 0755);
    // Mounting needs privileges that an ordinary user lacks, hence the skip. A skip in SetUp
    // leaves out the test body but still runs TearDown, which is why `mounted` is set only after
    // success.
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k,nr_inodes=64") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    mounted = true;
  }
  void TearDown() override {
    // TearDown runs before the members are destroyed, so the mount is gone when `scratch` is.
    // MNT_DETACH unmounts even if a file on it is still open.
    if (mounted) umount2(mountPoint.c_str(), MNT_DETACH);
  }

  std::string mountPoint;
  bool mounted = false;
};

TEST_F(SmallFileSystemTest, FullFileSystemIsDiskFullAndKeepsTheFile) {
  SetFixedState();
  std::string path = mountPoint + "/NUMIRA.FIN";
  // The first save has to succeed while there is room, to give the later failure a file to
  // preserve.
  ASSERT_EQ(WriteFixed(path), 0);
  const std::string previous = ReadWholeFile(path);
  // Fill what is left.
  FILE* filler = std::fopen((mountPoint + "/filler").c_str(), "wb");
  ASSERT_NE(filler, nullptr);
  std::vector<char> block(4096, 'x');
  // A short count from fwrite is the sign that no space is left.
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
  }
  std::fclose(filler);

  // Makes the new contents differ from the saved ones; without it a file that had been overwritten
  // would look the same as one that was kept.
  machine.reg[0] = 123;
  EXPECT_EQ(WriteFixed(path), kWriteShort);
  EXPECT_EQ(ReadWholeFile(path), previous);
  // The unfinished new file must be removed as well, or it would go on taking space on a full
  // disk. The extra parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(Entries(mountPoint), (std::vector<std::string>{"NUMIRA.FIN", "filler"}));
}

TEST_F(SmallFileSystemTest, ReadOnlyFileSystemIsWriteProtectedAndKeepsTheFile) {
  SetFixedState();
  std::string path = mountPoint + "/NUMIRA.FIN";
  ASSERT_EQ(WriteFixed(path), 0);
  const std::string previous = ReadWholeFile(path);
  // A remount changes the flags and keeps the contents, so the file written above is still there
  // to compare. Writes now fail with EROFS, which maps to 19.
  ASSERT_EQ(mount("tmpfs", mountPoint.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
  machine.reg[0] = 123;
  EXPECT_EQ(WriteFixed(path), 19);
  EXPECT_EQ(ReadWholeFile(path), previous);
}

}  // namespace
