// The string table: every text the user sees, by number. Texts are bytes in Windows-1252 (the
// key labels use 0xF7 for the division sign and 0x95 for the decimal-point bullet).
#pragma once

#include <cstddef>
#include <cstdint>

// The numbers of the texts that code asks for by name. A key's face label is text `code`; its f
// and g labels are texts kTextFLabelBase + code and kTextGLabelBase + code.
constexpr int kTextFLabelBase = 4200;
constexpr int kTextGLabelBase = 4300;
constexpr int kTextMinimizedIcon = 6009;  // "MIN"
constexpr int kTextAppBaseName = 11001;
constexpr int kTextCalcDisp = 11002;    // the class of the display window
constexpr int kTextLabel = 11003;       // the class of the label windows
constexpr int kTextOrinButton = 11004;  // the class of the key buttons
constexpr int kTextOverflowMantissa = 11012;
constexpr int kTextOverflowExponent = 11013;
// Error texts shown after "ERROR: ".
constexpr int16_t kTextErrorNotInteger = 15020;
constexpr int16_t kTextErrorNegative = 15021;
constexpr int16_t kTextErrorBadDate = 15024;
constexpr int16_t kTextErrorN = 15025;
constexpr int16_t kTextErrorNj = 15026;
constexpr int16_t kTextErrorCashFlows = 15027;
constexpr int16_t kTextErrorRate = 15028;
constexpr int16_t kTextErrorIrr = 15029;
constexpr int16_t kTextTooManySteps = 15030;
constexpr int16_t kTextErrorYield = 15031;
constexpr int kTextTrapOffset = 15500;  // a trap code's text is kTextTrapOffset + code
constexpr int kTextUnknownError = 15641;
// Program lines: one, two or three keys, a GTO step, the top line.
constexpr int kTextShowOneKey = 20017;
constexpr int kTextShowTwoKeys = 20018;
constexpr int kTextShowGoto = 20019;
constexpr int kTextShowThreeKeys = 20020;
constexpr int kTextShowTop = 20021;
constexpr int kTextMathError = 30006;
// The amortization schedule's headings and captions, shared by its list and its exported texts.
constexpr int kTextBeginning = 25000;
constexpr int kTextPrincipal = 25001;
constexpr int kTextInterest = 25002;
constexpr int kTextEnding = 25003;
constexpr int kTextPeriod = 25004;
constexpr int kTextBalance = 25005;
constexpr int kTextPayment = 25006;
constexpr int kTextBlank = 25015;
constexpr int kTextBadAnnuityData = 30005;
// Texts for a face without colours or without a symbol font.
constexpr int kTextFKeyPlain = 30010;
constexpr int kTextGKeyPlain = 30011;
constexpr int kTextStatLabelPlain = 30012;
constexpr int kTextSumMinusPlain = 30013;
constexpr int kTextSumPlusPlain = 30014;
constexpr int kTextSquareRootPlain = 30015;

struct StringEntry {
  int id;
  const char* text;
};

// The text of `id`, or "" when the table has no such text. The pointer stays valid for the whole
// run (the table is static).
const char* StringText(int id);
bool HasString(int id);

// The whole table, sorted by id (for tests and tools).
const StringEntry* StringTableBegin();
std::size_t StringTableSize();
