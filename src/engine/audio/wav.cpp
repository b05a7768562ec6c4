// WAV writer: RIFF header, then little-endian 16-bit samples.
#include "engine/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/core/log.h"

namespace eg {

namespace {
// Shifts pick out the low byte first, so the file is little-endian whatever the host's byte order.
void put16(std::ofstream& out, uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void put32(std::ofstream& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xffff));
  put16(out, static_cast<uint16_t>(v >> 16));
}
}  // namespace

bool writeWav(const std::string& path, const AudioClip& clip) {
  std::ofstream out(path, std::ios::binary);
  const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  const auto rate = static_cast<uint32_t>(clip.sampleRate);
  out.write("RIFF", 4);
  // RIFF counts the bytes after this field: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data chunk's header, plus the samples.
  put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);  // format chunk size
  put16(out, 1);   // PCM
  put16(out, 1);   // mono
  put32(out, rate);
  put32(out, rate * 2);  // bytes per second
  put16(out, 2);         // bytes per frame
  put16(out, 16);        // bits per sample
  out.write("data", 4);
  put32(out, dataBytes);
  // Clamping first keeps the scaled value within 16 bits, from -32767 to 32767; 0.5 becomes 16384.
  for (const float s : clip.samples)
    put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
  // A stream that has failed stays failed, so a failed open is noticed here too.
  if (!out) {
    log::error("Could not write sound file: " + path);
    return false;
  }
  return true;
}

}  // namespace eg
