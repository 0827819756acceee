// The key click as committed: a RIFF WAVE file of the exact layout the click is played from
// (PCM, mono, 11025 Hz, 8-bit, 253 samples, 298 bytes), padded to 304 bytes, starting and ending
// on silence and audible in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> ReadClick() {
  std::ifstream in(std::string(NUMIRA_SOURCE_DIR) + "/resources/sounds/button.wav",
                   std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
std::string Tag(const std::vector<uint8_t>& b, size_t at) {
  return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
}

TEST(ClickSound, HasTheWaveLayoutOfTheClick) {
  const std::vector<uint8_t> wav = ReadClick();
  ASSERT_EQ(wav.size(), 304u);
  EXPECT_EQ(Tag(wav, 0), "RIFF");
  EXPECT_EQ(Le32(wav, 4), 290u);  // 298 bytes of file
  EXPECT_EQ(Tag(wav, 8), "WAVE");
  EXPECT_EQ(Tag(wav, 12), "fmt ");
  EXPECT_EQ(Le32(wav, 16), 16u);
  EXPECT_EQ(Le16(wav, 20), 1u);  // PCM
  EXPECT_EQ(Le16(wav, 22), 1u);  // mono
  EXPECT_EQ(Le32(wav, 24), 11025u);
  EXPECT_EQ(Le32(wav, 28), 11025u);  // bytes a second
  EXPECT_EQ(Le16(wav, 32), 1u);      // block alignment
  EXPECT_EQ(Le16(wav, 34), 8u);
  EXPECT_EQ(Tag(wav, 36), "data");
  EXPECT_EQ(Le32(wav, 40), 253u);
  // The pad byte of the odd data chunk, then the padding of the stored resource.
  for (size_t i = 44 + 253; i < wav.size(); ++i)
    EXPECT_EQ(wav[i], 0) << i;
}

TEST(ClickSound, StartsAndEndsOnSilenceAndIsHeardBetween) {
  const std::vector<uint8_t> wav = ReadClick();
  ASSERT_EQ(wav.size(), 304u);
  const uint8_t* samples = wav.data() + 44;
  EXPECT_LE(std::abs(samples[0] - 0x80), 1);
  EXPECT_LE(std::abs(samples[252] - 0x80), 1);
  int peak = 0;
  for (int i = 0; i < 253; ++i)
    peak = std::max(peak, std::abs(samples[i] - 0x80));
  EXPECT_GE(peak, 40);  // a click, not silence
}

}  // namespace
