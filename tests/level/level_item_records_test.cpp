// Level item records: the shared reader's keep rules and field parsing, and
// the writer's line format.
#include <gtest/gtest.h>

#include "level/level_item_records.h"

namespace {

// Pins down the text format of level items from both sides: twenty comma-separated fields to a
// record, with a semicolon after each record. Reading splits the text at semicolons, lets a keep
// rule drop fragments and parses the rest, counting records with too few fields instead of
// returning them. Writing turns a record into one line, and the round-trip tests read such lines
// back and format them again. The constant is one full record without its semicolon, from which
// several tests build their input.
const std::string kCube = "4,1,1,1,0,90,0,-1.5,0.5,12,1,0.5,0,0,0,0,0,0,0,";

LevelItemRecord parsed(std::string_view text) {
  LevelItemRecord r;
  // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value. The text is printed on failure.
  EXPECT_TRUE(parseRecord(text, r)) << text;
  return r;
}

}  // namespace

TEST(LevelItemType, NamesMatchTheirValues) {
  EXPECT_EQ(levelItemTypeName(LevelItemType::floor), "floor");
  EXPECT_EQ(levelItemTypeName(LevelItemType::rectancle), "rectancle");
  EXPECT_EQ(levelItemTypeName(LevelItemType::perfectGyro), "perfectGyro");
  EXPECT_EQ(levelItemTypeName(LevelItemType::levelSettings), "levelSettings");
  EXPECT_EQ(levelItemTypeName(LevelItemType::snippetStart), "snippetStart");
  EXPECT_EQ(levelItemTypeName(LevelItemType::endPiece), "endPiece");
  EXPECT_EQ(levelItemTypeName(LevelItemType::boss1), "boss1");
  EXPECT_EQ(static_cast<int>(LevelItemType::boss1), 48);
  // 49 and -1 lie just outside the range 0 to 48 and give an empty name.
  EXPECT_EQ(levelItemTypeName(static_cast<LevelItemType>(49)), "");
  EXPECT_EQ(levelItemTypeName(static_cast<LevelItemType>(-1)), "");

  int blocks = 0;
  for (int t = 0; t < kLevelItemTypeCount; ++t) blocks += isBlockShape(static_cast<LevelItemType>(t));
  EXPECT_EQ(blocks, 16);  // 2-8, 23-27, 32, 35, 36, 46
  EXPECT_TRUE(isBlockShape(LevelItemType::arch));
  EXPECT_FALSE(isBlockShape(LevelItemType::bomb));
}

TEST(RecordReader, ParsesEveryFieldOfACubeRecord) {
  const LevelItemRecord r = parsed("4,2,3,4,10,90,355,-1.5,0.5,12,1,0.5,0.25,0.75,1.5,-2,7,-8,9,note");
  EXPECT_EQ(r.type, LevelItemType::cube);
  EXPECT_EQ(r.scale, eg::Vec3(2, 3, 4));
  EXPECT_EQ(r.rotation, eg::Vec3(10, 90, 355));
  EXPECT_EQ(r.position, eg::Vec3(-1.5f, 0.5f, 12));
  // The text has no alpha, so the reader sets it to 1; the 0.75 after the blue value is already
  // floatParam1.
  EXPECT_EQ(r.color, eg::Color(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(r.floatParam1, 0.75f);
  EXPECT_EQ(r.floatParam2, 1.5f);
  EXPECT_EQ(r.floatParam3, -2.0f);
  EXPECT_EQ(r.intParam1, 7);
  EXPECT_EQ(r.intParam2, -8);
  EXPECT_EQ(r.intParam3, 9);
  EXPECT_EQ(r.stringParam, "note");
}

TEST(RecordReader, BadFieldsReadAsZero) {
  // A type written as 4.0 is not an integer: floor.
  EXPECT_EQ(parsed("4.0,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,").type, LevelItemType::floor);
  // Surrounding spaces and a leading plus are accepted, so the rotation starts 3, 4. A malformed
  // number gives 0 and not its readable start: 1.5.5 does not become 1.5.
  const LevelItemRecord r = parsed(" x , ,1e,--2, 3 ,+4,1.5.5,7,8,9,0,0,0,0,0,0,2.5,abc, 12 ,s,extra,fields");
  EXPECT_EQ(r.type, LevelItemType::floor);
  EXPECT_EQ(r.scale, eg::Vec3(0, 0, 0));
  EXPECT_EQ(r.rotation, eg::Vec3(3, 4, 0));
  // The field holds 2.5, which is not cut down to 2: an integer field with a fraction is
  // malformed.
  EXPECT_EQ(r.intParam1, 0);
  EXPECT_EQ(r.intParam2, 0);
  EXPECT_EQ(r.intParam3, 12);
  EXPECT_EQ(r.stringParam, "s");  // fields after the 20th are ignored
  // Unknown types are kept as their value; loaders ignore them.
  EXPECT_EQ(static_cast<int>(parsed("99,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,").type), 99);
}

TEST(RecordReader, KeepRulesAndShortRecords) {
  EXPECT_FALSE(keepsRecord(" \n 4,", RecordKeepRule::snippet));  // 2 characters trimmed
  // The snippet rule goes by trimmed length: three characters are enough, two are not, whatever
  // they are.
  EXPECT_TRUE(keepsRecord("abc", RecordKeepRule::snippet));
  EXPECT_FALSE(keepsRecord("abcdef", RecordKeepRule::classic));  // one field
  EXPECT_FALSE(keepsRecord("4,1", RecordKeepRule::classic));
  // The classic rule counts fields instead: two commas make three fields, and they may all be
  // empty.
  EXPECT_TRUE(keepsRecord(",,", RecordKeepRule::classic));
  EXPECT_FALSE(keepsRecord(",,", RecordKeepRule::snippet));

  LevelItemRecord r;
  // This is the cube record without its last comma. That comma is what creates the empty 20th
  // field, so a writer must not drop it.
  EXPECT_FALSE(parseRecord("4,1,1,1,0,90,0,-1.5,0.5,12,1,0.5,0,0,0,0,0,0,0", r));  // 19 fields
  const std::string text = kCube + ";\n4,1,1;\nzz;\n\n;" + kCube + ";\n";
  const RecordRead snippet = readLevelItemRecords(text, RecordKeepRule::snippet);
  EXPECT_EQ(snippet.records.size(), 2u);
  EXPECT_EQ(snippet.shortRecords, 1);  // "4,1,1"; "zz" is dropped by the rule
  const RecordRead classic = readLevelItemRecords(text, RecordKeepRule::classic);
  EXPECT_EQ(classic.records.size(), 2u);
  // The classic rule drops "zz" for having one field, and keeps "4,1,1" for its three, which then
  // counts as short.
  EXPECT_EQ(classic.shortRecords, 1);
}

TEST(RecordReader, LineBreaksDoNotMatterAndEmptyTextHasNoRecords) {
  const std::string joined = kCube + ";" + kCube + ";";
  const std::string lines = kCube + ";\r\n  " + kCube + ";\n";
  for (const RecordKeepRule rule : {RecordKeepRule::snippet, RecordKeepRule::classic}) {
    const RecordRead a = readLevelItemRecords(joined, rule), b = readLevelItemRecords(lines, rule);
    ASSERT_EQ(a.records.size(), 2u);
    ASSERT_EQ(b.records.size(), 2u);
    EXPECT_EQ(formatRecordLine(a.records[1]), formatRecordLine(b.records[1]));
    EXPECT_EQ(b.records[1].stringParam, "");  // empty 20th field is valid
    EXPECT_TRUE(readLevelItemRecords("", rule).records.empty());
    EXPECT_TRUE(readLevelItemRecords("\n;\n;;", rule).records.empty());
  }
  // The text after the last semicolon counts as a string too, here an empty one; dropping it is
  // left to the keep rules.
  EXPECT_EQ(splitRecordStrings("a;b;").size(), 3u);
}

TEST(RecordWriter, WritesTheGeneralNumberFormAndReadsBack) {
  LevelItemRecord r;
  r.type = LevelItemType::cube;
  r.scale = {1, 1, 1};
  r.rotation = {0, 90, 0};
  r.position = {-1.5f, 0.5f, 12};
  r.color = {1, 0.5f, 0, 0.3f};
  EXPECT_EQ(formatRecordLine(r), kCube + ";\n");

  r.type = LevelItemType::enemyGun;
  // Very small and very large values switch to exponent form with a sign and two digits, 1E-05 and
  // 1.5E+07, while 0.001 below stays plain.
  r.scale = {0.00001f, 2.25f, 15000000};
  r.rotation = {359.99f, 0.001f, 123.456f};
  r.floatParam1 = 12.5f;
  r.intParam1 = -3;
  // The largest 32-bit integer would come back changed if it passed through a float on the way.
  r.intParam3 = 2147483647;
  r.stringParam = "gun A";
  const std::string line = formatRecordLine(r);
  EXPECT_EQ(line, "40,1E-05,2.25,1.5E+07,359.99,0.001,123.456,-1.5,0.5,12,1,0.5,0,12.5,0,0,-3,0,2147483647,gun A;\n");
  const RecordRead back = readLevelItemRecords(line, RecordKeepRule::snippet);
  ASSERT_EQ(back.records.size(), 1u);
  EXPECT_EQ(formatRecordLine(back.records[0]), line);
  // Exact equality: the written digits must be enough to restore the same float, as for 359.99.
  EXPECT_EQ(back.records[0].rotation, r.rotation);
  EXPECT_EQ(back.records[0].scale, r.scale);
}
