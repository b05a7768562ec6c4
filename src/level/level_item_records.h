// Level item records: the text format of snippet and classic level files,
// one record per item ("4,1,1,1,0,90,0,-1.5,0.5,12,1,0.5,0,0,0,0,0,0,0,;").
// The reader here is shared by the snippet assembly and the classic loader;
// the writer is used by the editor export. What a loader creates from a
// record is its own business.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

// The kind of a level item; stored in files as its integer value.
enum class LevelItemType : int32_t {
  floor = 0,
  wall = 1,
  jengaBlock = 2,
  rectancle = 3,
  cube = 4,
  cylinder = 5,
  cone = 6,
  torus = 7,
  pyramid = 8,
  sizePowerup = 9,
  levelEndChecker = 10,
  ramp = 11,
  speedPad = 12,
  playerBallPosition = 13,
  spring = 14,
  ringWall = 15,
  circularFloor = 16,
  perfectSpeedPad = 17,
  perfectRing = 18,
  perfectGyro = 19,
  levelSettings = 20,
  gem = 21,
  circularWallPiece = 22,
  dome = 23,
  rod = 24,
  flatSquare = 25,
  disk = 26,
  longJenga = 27,
  cylinderFloor = 28,
  curvedPath = 29,
  curvedWallL = 30,
  curvedWallR = 31,
  archPiece = 32,
  bgCylinderFloor = 33,
  bgWall = 34,
  cylinderTall = 35,
  rodLong = 36,
  snippetStart = 37,
  snippetEnd = 38,
  bomb = 39,
  enemyGun = 40,
  endPiece = 41,
  lootBox = 42,
  leftTurnBridge = 43,
  rightTurnBridge = 44,
  movingBoxCollider = 45,
  arch = 46,
  sideCannonsPowerup = 47,
  boss1 = 48,
};

inline constexpr int32_t kLevelItemTypeCount = 49;

// 0 to 48; a file may hold other values, which readers ignore.
constexpr bool isKnownLevelItemType(LevelItemType t) {
  return static_cast<int32_t>(t) >= 0 && static_cast<int32_t>(t) < kLevelItemTypeCount;
}
// The name as the enumeration spells it ("rectancle"), or "" for unknown values.
std::string_view levelItemTypeName(LevelItemType t);
// Blocks: shapes that use scale x as a uniform scale and floatParam1 as a mass multiplier.
bool isBlockShape(LevelItemType t);

// One parsed record. Unparsable numbers read as 0; colour alpha is always 1.
struct LevelItemRecord {
  LevelItemType type = LevelItemType::floor;
  eg::Vec3 scale{0};
  eg::Vec3 rotation{0};  // Euler degrees
  eg::Vec3 position{0};
  eg::Color color{0, 0, 0, 1};
  float floatParam1 = 0, floatParam2 = 0, floatParam3 = 0;
  int32_t intParam1 = 0, intParam2 = 0, intParam3 = 0;
  // Field 20 as written. It cannot hold ',' or ';' (they end the field and
  // the record); no loader reads it.
  std::string stringParam;
};

inline constexpr int kRecordFieldCount = 20;

// Which short pieces of text a reader drops before parsing.
enum class RecordKeepRule {
  snippet,  // trimmed text of at least 3 characters
  classic,  // at least 3 comma-separated fields
};

// The pieces of the text between semicolons, untrimmed, including the piece
// after the last ";" (normally just a line break).
std::vector<std::string_view> splitRecordStrings(std::string_view text);

bool keepsRecord(std::string_view recordString, RecordKeepRule rule);

// Parses one record string (trimmed here). False when it has fewer than 20
// fields: such a record has no agreed meaning and is skipped.
bool parseRecord(std::string_view recordString, LevelItemRecord& out);

struct RecordRead {
  std::vector<LevelItemRecord> records;  // in file order
  int shortRecords = 0;                  // kept by the rule but under 20 fields: skipped
};

// Every record of a file that the keep rule keeps and that has 20 fields.
// Never fails: bad text yields fewer records or zeros in fields.
RecordRead readLevelItemRecords(std::string_view text, RecordKeepRule rule);

// One line of a level file: the 20 fields joined by ",", then ";\n".
std::string formatRecordLine(const LevelItemRecord& record);
