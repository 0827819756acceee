// The value fields of the two register editors: turning a field's text into a value, the texts a
// field shows, and each field's working value with the text it rejected.
#pragma once

#include <cstddef>

#include "numeric/real.h"

// Field texts are limited to 22 characters; buffers for them hold kFieldTextSize bytes.
constexpr int kFieldTextLimit = 22;
constexpr int kFieldTextSize = 64;
// ReadFieldValue reads at most this many characters of a field.
constexpr int kFieldReadChars = 38;
// What a field shows in place of text it rejected.
constexpr const char* kFieldErrorText = "Error";
// Accepted values lie strictly inside the display's range.
constexpr Real kFieldValueLimit = 9.999999999e999L;

struct FieldValue {
  bool accepted;
  Real value;  // 0 when rejected
};

// Reads a number typed with the international settings of `machine`: the thousands separator,
// the currency symbol and white space are skipped wherever they stand, the decimal character is
// the point, the conversion stops at the first character that cannot continue the number.
// Rejects a text of 40 characters or more, any other character, and a value outside the
// display's range. A negative zero is 0.
FieldValue ParseFieldValue(const char* text);
// ReadFieldValue's reading of a field's text: its first kFieldReadChars characters, parsed.
FieldValue FieldValueOfText(const char* fieldText);

// The text of a field that has no focus: the display text and the exponent text of
// DisplayTextOf joined by one space ("%s %s").
void FieldShownText(Real value, char out[kFieldTextSize]);
// The discount rate's field: the same with 3 integer digits and 5 decimals.
void RateFieldShownText(Real value, char out[kFieldTextSize]);
// The text of a field being edited: 15 significant digits ("%.*LG"), its point written as the
// decimal character so that the text reads back as the same value.
void FieldEditText(Real value, char out[kFieldTextSize]);

// One value field of an editor while the editor is open.
struct EditorField {
  Real value = 0;           // the working copy
  bool fieldError = false;  // the field holds text it rejected
  char fieldErrorText[kFieldTextLimit + 1] = "";
};

// The text a field shows when it gains the focus: the rejected text again, or the edit text.
void FocusFieldText(const EditorField& field, char out[kFieldTextSize]);
// A field losing the focus with `fieldText`: an accepted value becomes the working value and
// `out` gets its text by `shownText`; a rejected text is kept for correction, the working value
// stays, and `out` is "Error". Returns whether the text was accepted.
bool LeaveField(EditorField& field, const char* fieldText, void (*shownText)(Real, char*),
                char out[kFieldTextSize]);

// The storage register editor's working copy: field j edits register j (R0..R9, R.0..R.9).
struct RegisterWork {
  EditorField field[20];
};
// A copy of machine.reg with no field in error.
RegisterWork OpenRegisterWork();
// OK: every register takes its field's last accepted value.
void ApplyRegisterWork(const RegisterWork& work);
