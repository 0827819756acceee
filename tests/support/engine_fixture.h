// The fixture of key-level tests: a fresh machine on the recording host, and keystrokes written
// as the console reads them ("7 ENTER 2 /").
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/recording_host.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEngine(); }

  // A new machine as at start-up, with the display showing x.
  static void ResetEngine();
  // Keys every token of `tokens`; fails the test on an unknown token.
  static void Keys(const std::string& tokens);
  // The display text, and the exponent field when shown ("1.23  009").
  static std::string Display();
  static const RecordingDisplay& Shown() { return Recording(); }
};
