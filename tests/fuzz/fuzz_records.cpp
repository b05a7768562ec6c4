// libFuzzer target for the level record reader and the number text it reads.
// Any text must read without a crash or undefined behaviour, and every record
// it yields must survive being written and read again.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/core/text_format.h"
#include "level/level_item_records.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

// Seven significant digits: the text is within a unit of the seventh digit.
bool closeEnough(float a, float b) {
  if (!std::isfinite(a) || std::abs(a) < 1e-37f) return true;  // subnormals may flush to 0
  return std::abs(a - b) <= std::abs(a) * 1e-6f;
}

void checkRewrite(const LevelItemRecord& r) {
  const RecordRead again = readLevelItemRecords(formatRecordLine(r), RecordKeepRule::snippet);
  require(again.records.size() == 1 && again.shortRecords == 0);
  const LevelItemRecord& b = again.records[0];
  require(b.type == r.type && b.intParam1 == r.intParam1 && b.intParam2 == r.intParam2 && b.intParam3 == r.intParam3);
  const float before[] = {r.scale.x,    r.scale.y,    r.scale.z,     r.rotation.x,  r.rotation.y,
                          r.rotation.z, r.position.x, r.position.y,  r.position.z,  r.color.r,
                          r.color.g,    r.color.b,    r.floatParam1, r.floatParam2, r.floatParam3};
  const float after[] = {b.scale.x,    b.scale.y,    b.scale.z,     b.rotation.x,  b.rotation.y,
                         b.rotation.z, b.position.x, b.position.y,  b.position.z,  b.color.r,
                         b.color.g,    b.color.b,    b.floatParam1, b.floatParam2, b.floatParam3};
  for (size_t i = 0; i < std::size(before); ++i) require(std::isfinite(before[i]) && closeEnough(before[i], after[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t pieces = splitRecordStrings(text).size();
  for (const RecordKeepRule rule : {RecordKeepRule::snippet, RecordKeepRule::classic}) {
    const RecordRead read = readLevelItemRecords(text, rule);
    require(read.records.size() + static_cast<size_t>(read.shortRecords) <= pieces);
    for (const LevelItemRecord& r : read.records) checkRewrite(r);
  }

  // The leading bytes as a float: its text reads back within seven digits.
  if (size >= sizeof(float)) {
    float v;
    std::memcpy(&v, data, sizeof v);
    const float back = eg::parseFloatField(eg::formatFloat(v));
    require(std::isfinite(v) ? closeEnough(v, back) : back == 0.0f);
  }
  return 0;
}
