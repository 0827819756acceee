// libFuzzer target: the editors' field reading on arbitrary text. The first three bytes are the
// thousands separator, the decimal character and the currency symbol; the rest is the typed text
// (cut at an embedded NUL, as a field's text is). An accepted value is always finite, inside the
// display's range and never a negative zero, and every text of it can be formatted.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/recording_host.h"
#include "reports/core/field_values.h"
#include "reports/core/viewer_text.h"

namespace {

void Check(bool ok, const char* what, const std::string& text) {
  if (!ok) {
    std::fprintf(stderr, "broken: %s for \"%s\"\n", what, text.c_str());
    std::abort();
  }
}

void CheckAccepted(const FieldValue& read, const std::string& text) {
  if (!read.accepted) {
    Check(read.value == 0, "rejected value is 0", text);
    return;
  }
  Check(std::isfinite(read.value), "finite", text);
  Check(read.value > -kFieldValueLimit && read.value < kFieldValueLimit, "display range", text);
  Check(!(read.value == 0 && std::signbit(read.value)), "no negative zero", text);
  char out[kFieldTextSize];
  FieldShownText(read.value, out);
  RateFieldShownText(read.value, out);
  FieldEditText(read.value, out);
  char fitted[kViewerTextSize];
  FitValueText(read.value, 14, fitted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool hostInstalled = (InstallRecordingHost(), true);
  (void)hostInstalled;
  if (size < 3) return 0;
  machine = MachineState{};
  machine.thousandsSeparator = static_cast<char>(data[0]);
  machine.decimalChar = static_cast<char>(data[1]);
  machine.currencySymbol = static_cast<char>(data[2]);
  const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  const char* typed = text.c_str();

  const FieldValue read = ParseFieldValue(typed);
  CheckAccepted(read, typed);
  if (std::strlen(typed) >= 40) Check(!read.accepted, "40 characters or more refused", typed);
  CheckAccepted(FieldValueOfText(typed), typed);
  return 0;
}
