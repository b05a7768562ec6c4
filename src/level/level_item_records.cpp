// Reading and writing level item records. Parsing works on views into the
// file text and a fixed array of fields: the only copies made are the
// records themselves.
#include "level/level_item_records.h"

#include <array>

#include "engine/core/text_format.h"

namespace {

// Turns level text into records and back. Text is cut at semicolons, each piece is tested by the
// keep rule, split at commas into views and converted field by field; formatRecordLine writes the
// same fields in the same order, so a change to one side must be made on the other. The name table
// is indexed by a type's integer value and must stay in enum order.
constexpr std::array<std::string_view, kLevelItemTypeCount> kTypeNames = {
    "floor",
    "wall",
    "jengaBlock",
    "rectancle",
    "cube",
    "cylinder",
    "cone",
    "torus",
    "pyramid",
    "sizePowerup",
    "levelEndChecker",
    "ramp",
    "speedPad",
    "playerBallPosition",
    "spring",
    "ringWall",
    "circularFloor",
    "perfectSpeedPad",
    "perfectRing",
    "perfectGyro",
    "levelSettings",
    "gem",
    "circularWallPiece",
    "dome",
    "rod",
    "flatSquare",
    "disk",
    "longJenga",
    "cylinderFloor",
    "curvedPath",
    "curvedWallL",
    "curvedWallR",
    "archPiece",
    "bgCylinderFloor",
    "bgWall",
    "cylinderTall",
    "rodLong",
    "snippetStart",
    "snippetEnd",
    "bomb",
    "enemyGun",
    "endPiece",
    "lootBox",
    "leftTurnBridge",
    "rightTurnBridge",
    "movingBoxCollider",
    "arch",
    "sideCannonsPowerup",
    "boss1",
};

// Both minimums apply to the trimmed piece, so the line break after the last ";" is dropped by
// either rule.
constexpr size_t kMinKeptLength = 3;
constexpr size_t kMinKeptFields = 3;

// Commas plus one: empty text counts as one field and ",," as three.
size_t countFields(std::string_view record) {
  size_t n = 1;
  for (const char c : record) n += c == ',';
  return n;
}

// Splits on ',' into the first 20 fields; returns how many fields there are
// in all (fields after the 20th are counted and ignored).
size_t splitFields(std::string_view record, std::array<std::string_view, kRecordFieldCount>& fields) {
  size_t count = 0;
  size_t begin = 0;
  while (true) {
    const size_t comma = record.find(',', begin);
    const size_t end = comma == std::string_view::npos ? record.size() : comma;
    // Fields past the array are counted but not stored. With fewer than 20 fields the tail of the
    // array is left untouched, so callers check the count first.
    if (count < fields.size()) fields[count] = record.substr(begin, end - begin);
    ++count;
    // Text ending in a comma still gets its empty last field: "1,2," gives three.
    if (comma == std::string_view::npos) return count;
    begin = comma + 1;
  }
}

eg::Vec3 vec3At(const std::array<std::string_view, kRecordFieldCount>& f, size_t first) {
  return {eg::parseFloatField(f[first]), eg::parseFloatField(f[first + 1]), eg::parseFloatField(f[first + 2])};
}

void appendFloat(std::string& line, float v) {
  line += eg::formatFloat(v);
  line += ',';
}

void appendInt(std::string& line, int32_t v) {
  line += eg::formatInt(v);
  line += ',';
}

}  // namespace

std::string_view levelItemTypeName(LevelItemType t) {
  // The range check must come before the lookup, since a file can hold a type outside the table.
  return isKnownLevelItemType(t) ? kTypeNames[static_cast<size_t>(t)] : std::string_view{};
}

bool isBlockShape(LevelItemType t) {
  using enum LevelItemType;
  switch (t) {
    case jengaBlock:
    case rectancle:
    case cube:
    case cylinder:
    case cone:
    case torus:
    case pyramid:
    case dome:
    case rod:
    case flatSquare:
    case disk:
    case longJenga:
    case archPiece:
    case cylinderTall:
    case rodLong:
    case arch: return true;
    default: return false;
  }
}

std::vector<std::string_view> splitRecordStrings(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t begin = 0;
  while (true) {
    const size_t semicolon = text.find(';', begin);
    if (semicolon == std::string_view::npos) {
      // The rest is added even when empty, so the result has at least one piece: "a;b;" gives "a",
      // "b" and "".
      pieces.push_back(text.substr(begin));
      return pieces;
    }
    pieces.push_back(text.substr(begin, semicolon - begin));
    begin = semicolon + 1;
  }
}

bool keepsRecord(std::string_view recordString, RecordKeepRule rule) {
  const std::string_view trimmed = eg::trimSpace(recordString);
  // The rules differ on short text: "12,5" has four characters and passes here, but its two fields
  // fail the classic rule.
  if (rule == RecordKeepRule::snippet) return trimmed.size() >= kMinKeptLength;
  return countFields(trimmed) >= kMinKeptFields;
}

bool parseRecord(std::string_view recordString, LevelItemRecord& out) {
  std::array<std::string_view, kRecordFieldCount> f;
  // Returns before anything is written, so a short record leaves `out` as it was.
  if (splitFields(eg::trimSpace(recordString), f) < kRecordFieldCount) return false;
  // The number is not range-checked here; an unknown type is kept as a record and left to whoever
  // builds from it.
  out.type = static_cast<LevelItemType>(eg::parseIntField(f[0]));
  out.scale = vec3At(f, 1);
  out.rotation = vec3At(f, 4);
  out.position = vec3At(f, 7);
  out.color = {eg::parseFloatField(f[10]), eg::parseFloatField(f[11]), eg::parseFloatField(f[12]), 1};
  out.floatParam1 = eg::parseFloatField(f[13]);
  out.floatParam2 = eg::parseFloatField(f[14]);
  out.floatParam3 = eg::parseFloatField(f[15]);
  out.intParam1 = eg::parseIntField(f[16]);
  out.intParam2 = eg::parseIntField(f[17]);
  out.intParam3 = eg::parseIntField(f[18]);
  // Copies the characters, so the record can outlive the file text the views point into.
  out.stringParam.assign(f[19]);
  return true;
}

RecordRead readLevelItemRecords(std::string_view text, RecordKeepRule rule) {
  RecordRead read;
  for (const std::string_view piece : splitRecordStrings(text)) {
    // Pieces dropped here are not counted as short records; only kept ones that fail to parse are.
    if (!keepsRecord(piece, rule)) continue;
    LevelItemRecord record;
    if (parseRecord(piece, record)) read.records.push_back(std::move(record));
    else ++read.shortRecords;
  }
  return read;
}

std::string formatRecordLine(const LevelItemRecord& r) {
  std::string line;
  line.reserve(96);
  // Each number brings its own trailing comma, so the 19 numeric fields supply all 19 separators
  // and an empty string parameter still reads back as field 20.
  appendInt(line, static_cast<int32_t>(r.type));
  for (const eg::Vec3 v : {r.scale, r.rotation, r.position}) {
    appendFloat(line, v.x);
    appendFloat(line, v.y);
    appendFloat(line, v.z);
  }
  // Alpha is not written; the parser sets it to 1.
  appendFloat(line, r.color.r);
  appendFloat(line, r.color.g);
  appendFloat(line, r.color.b);
  appendFloat(line, r.floatParam1);
  appendFloat(line, r.floatParam2);
  appendFloat(line, r.floatParam3);
  appendInt(line, r.intParam1);
  appendInt(line, r.intParam2);
  appendInt(line, r.intParam3);
  line += r.stringParam;
  line += ";\n";
  return line;
}
