// The editors' value fields: reading typed text with the international settings, the texts a
// field shows, and a field's rejected text kept for correction.
#include "reports/core/field_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine_fixture.h"

namespace {

using FieldValues = EngineTest;

TEST_F(FieldValues, ParseFieldValueReadsWhatTheUserTyped) {
  const std::string forty(40, '1');
  const std::string thirtyNine(39, '0');
  struct {
    std::string text;
    bool accepted;
    Real value;
  } cases[] = {
      {"1,23.5", true, 123.5L},  // separators skipped wherever they stand
      {"   ", true, 0},
      {"", true, 0},
      {"12--", true, 12},  // the conversion stops where the number cannot go on
      {"1 2", true, 12},
      {"$1,234.50 ", true, 1234.5L},
      {"\t-7\r\n", true, -7},
      {"1.5E+3", true, 1500},
      {"2e-3", true, 0.002L},
      {"9.9E999", true, 9.9e999L},
      {"-9.9E999", true, -9.9e999L},
      {"1E1000", false, 0},
      {"-1E1000", false, 0},
      {"9.999999999E999", false, 0},  // the limits themselves are outside
      {"1E99999", false, 0},          // beyond the extended range
      {"12a", false, 0},
      {"1.2.3", true, 1.2L},
      {"12%", false, 0},
      {"(5)", false, 0},
      {forty, false, 0},
      {thirtyNine, true, 0},
  };
  for (const auto& c : cases) {
    const FieldValue read = ParseFieldValue(c.text.c_str());
    EXPECT_EQ(read.accepted, c.accepted) << '"' << c.text << '"';
    EXPECT_EQ(read.value, c.value) << '"' << c.text << '"';
  }
}

TEST_F(FieldValues, NegativeZeroBecomesZero) {
  for (const char* text : {"-0", "-0.000", "-1E-5000"}) {
    const FieldValue read = ParseFieldValue(text);
    EXPECT_TRUE(read.accepted) << text;
    EXPECT_EQ(read.value, 0) << text;
    EXPECT_FALSE(std::signbit(read.value)) << text;
  }
}

TEST_F(FieldValues, DecimalCommaSettings) {
  machine.thousandsSeparator = '.';
  machine.decimalChar = ',';
  machine.currencySymbol = 'F';
  EXPECT_EQ(ParseFieldValue("1.234,5").value, 1234.5L);
  EXPECT_EQ(ParseFieldValue("F 2,25").value, 2.25L);
  // The edit text a field shows while focused reads back as the same value.
  char text[kFieldTextSize];
  FieldEditText(1234.5L, text);
  EXPECT_STREQ(text, "1234,5");
  EXPECT_EQ(ParseFieldValue(text).value, 1234.5L);
}

TEST_F(FieldValues, ReadingAFieldTakesItsFirst38Characters) {
  const std::string text = "1" + std::string(44, '0');  // whole, it is refused as too long
  EXPECT_FALSE(ParseFieldValue(text.c_str()).accepted);
  const FieldValue read = FieldValueOfText(text.c_str());
  EXPECT_TRUE(read.accepted);
  EXPECT_EQ(read.value, 1e37L);
}

TEST_F(FieldValues, FieldTexts) {
  char text[kFieldTextSize];
  FieldShownText(12.5L, text);
  EXPECT_STREQ(text, " 12.50 ");
  FieldShownText(-1234567.891L, text);
  EXPECT_STREQ(text, "-1,234,567.89 ");
  FieldShownText(1.5e20L, text);
  EXPECT_STREQ(text, " 1.50 20");
  RateFieldShownText(7.5L, text);
  EXPECT_STREQ(text, " 7.50000 ");
  RateFieldShownText(1234.5L, text);
  EXPECT_STREQ(text, " 1.23450 3");
  struct {
    Real value;
    const char* edit;
  } edits[] = {{1.0L / 3, "0.333333333333333"}, {1e20L, "1E+20"}, {-1234.5L, "-1234.5"}, {0, "0"}};
  for (const auto& e : edits) {
    FieldEditText(e.value, text);
    EXPECT_STREQ(text, e.edit);
  }
}

TEST_F(FieldValues, RejectedTextComesBackForCorrection) {
  EditorField field;
  field.value = 5;
  char text[kFieldTextSize];
  EXPECT_FALSE(LeaveField(field, "12a", FieldShownText, text));
  EXPECT_STREQ(text, "Error");
  EXPECT_EQ(field.value, 5);  // the last accepted value stays
  FocusFieldText(field, text);
  EXPECT_STREQ(text, "12a");

  EXPECT_TRUE(LeaveField(field, "1,234.5", FieldShownText, text));
  EXPECT_STREQ(text, " 1,234.50 ");
  EXPECT_EQ(field.value, 1234.5L);
  FocusFieldText(field, text);
  EXPECT_STREQ(text, "1234.5");
}

TEST_F(FieldValues, RegisterEditorWritesOnlyOnOk) {
  machine.reg[0] = 1;
  machine.reg[19] = 2;
  RegisterWork work = OpenRegisterWork();
  EXPECT_EQ(work.field[19].value, 2);
  char text[kFieldTextSize];
  LeaveField(work.field[0], "42", FieldShownText, text);
  LeaveField(work.field[19], "x", FieldShownText, text);
  EXPECT_EQ(machine.reg[0], 1);  // Cancel: nothing written
  ApplyRegisterWork(work);
  EXPECT_EQ(machine.reg[0], 42);
  EXPECT_EQ(machine.reg[19], 2);  // the rejected field keeps its last accepted value
}

}  // namespace
