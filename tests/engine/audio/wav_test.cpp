// WAV writer: header fields and sample data read back from a real file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/wav.h"
#include "engine/core/log.h"

using namespace eg;

namespace {
// Little-endian, built from the highest byte down: 22 56 00 00 in hex gives 22050. The cast to
// uint8_t stops a signed char from spreading its sign bit over the higher bytes.
uint32_t read32(const std::vector<char>& b, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<std::size_t>(i)]);
  return v;
}
int16_t read16(const std::vector<char>& b, std::size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
}  // namespace

TEST(Wav, WritesAMonoPcmFile) {
  const auto path = std::filesystem::temp_directory_path() / "eg_wav_test.wav";
  const AudioClip clip{"test", 22050, {0.0f, 1.0f, -1.0f, 0.5f, 2.0f}};
  ASSERT_TRUE(writeWav(path.string(), clip));
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> b{std::istreambuf_iterator<char>(in), {}};
  // A 44-byte header, then five samples of two bytes each.
  ASSERT_EQ(b.size(), 44u + 10u);
  EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(b.data() + 8, "WAVEfmt ", 8), 0);
  // In this header layout the sample rate sits at byte 24 and the size of the sample data at byte
  // 40.
  EXPECT_EQ(read32(b, 24), 22050u);
  EXPECT_EQ(read32(b, 40), 10u);
  // Samples scale by 32767 and round: 0.5 gives 16383.5, stored as 16384.
  const std::vector<int16_t> want{0, 32767, -32767, 16384, 32767};  // out of range clamps
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(read16(b, 44 + 2 * i), want[i]);
  std::filesystem::remove(path);
}

TEST(Wav, UnwritablePathFailsWithALogLine) {
  log::Capture capture;
  EXPECT_FALSE(writeWav("/nonexistent-dir/x.wav", AudioClip{"x", 44100, {0.0f}}));
  EXPECT_EQ(capture.count("Could not write sound file"), 1);
}
