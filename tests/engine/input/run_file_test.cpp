// Run files: what a tape records reads back exactly, and a file that is
// cut short, changed, of another format or from another game version is
// refused with a message naming what is wrong.
#include "engine/input/run_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>

namespace eg {
namespace {

using Kind = RunEvent::Kind;

RunHeader sampleHeader(std::string version = "1.2.3") {
  RunHeader h;
  h.gameVersion = std::move(version);
  h.seed = 0xFEEDFACECAFEBEEFull;
  h.launch = {{"level", 13}, {"autoplay", 1}, {"testSnippet", -1}};
  h.screen = {540, 960, 0};
  h.settings = R"({"display":{"densityOverride":0}})";
  h.store = {{"coins", false, -7, ""}, {"name", true, 0, "Zoë"}};
  return h;
}

// Three frames of a windowed run: uneven steps, a resize, a tap, typing, a pause.
RunTape sampleTape() {
  RunTape t;
  t.beginFrame(0.016f, {540, 960, 0});
  t.finger(Kind::fingerDown, 270.5f, 400.25f);  // during frame 0: read in frame 1
  t.beginFrame(0.021f, {540, 960, 0});
  t.finger(Kind::fingerMove, 300, 400);
  t.text("ÅB");
  t.signal(Kind::backspace);
  t.signal(Kind::pause);
  t.beginFrame(0.021f, {1080, 1920, 401});
  t.signal(Kind::resume);
  t.finger(Kind::fingerUp, 300, 400);
  return t;
}

std::vector<uint8_t> sampleFile() { return writeRunFile(sampleHeader(), sampleTape()); }

TEST(RunFile, WhatTheTapeRecordedReadsBackExactly) {
  const RunFileRead read = readRunFile(sampleFile(), "1.2.3");
  ASSERT_TRUE(read.ok()) << read.error;
  const RunHeader& h = read.run.header;
  EXPECT_EQ(h.seed, 0xFEEDFACECAFEBEEFull);
  EXPECT_EQ(h.launchValue("level", 0), 13);
  EXPECT_EQ(h.launchValue("testSnippet", 0), -1);
  EXPECT_EQ(h.launchValue("missing", 42), 42);
  EXPECT_EQ(h.settings, sampleHeader().settings);
  ASSERT_EQ(h.store.size(), 2u);
  EXPECT_EQ(h.store[0].number, -7);
  EXPECT_TRUE(h.store[1].isText);
  EXPECT_EQ(h.store[1].text, "Zoë");

  EXPECT_EQ(read.run.frames, 3u);
  struct Expected {
    uint32_t frame;
    Kind kind;
  };
  // A step only when it changes; a screen only when it changes.
  const Expected expected[] = {{0, Kind::screen},     {0, Kind::step},   {1, Kind::fingerDown}, {1, Kind::step},
                               {2, Kind::fingerMove}, {2, Kind::text},   {2, Kind::backspace},  {2, Kind::pause},
                               {2, Kind::screen},     {3, Kind::resume}, {3, Kind::fingerUp}};
  const auto& events = read.run.events;
  ASSERT_EQ(events.size(), std::size(expected));
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].frame, expected[i].frame) << i;
    EXPECT_EQ(events[i].kind, expected[i].kind) << i;
  }
  EXPECT_EQ(events[1].x, 0.016f);
  EXPECT_EQ(events[2].x, 270.5f);
  EXPECT_EQ(events[2].y, 400.25f);
  EXPECT_EQ(events[5].text, "ÅB");
  EXPECT_EQ(events[8].screen, (RunScreen{1080, 1920, 401}));
  // Written again from what was read: the same bytes.
  EXPECT_EQ(writeRunFile(read.run), sampleFile());
}

// The file with its checksum made right again after `change` to its header or body.
std::vector<uint8_t> resealed(std::vector<uint8_t> bytes, const std::function<void(std::vector<uint8_t>&)>& change,
                              uint32_t format = kRunFileFormat) {
  change(bytes);
  return sealRunFile(std::span(bytes).subspan(16, bytes.size() - 20), format);
}

TEST(RunFile, RefusesDamagedTruncatedAndForeignFilesNamingWhatIsWrong) {
  const std::vector<uint8_t> good = sampleFile();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  std::vector<uint8_t> flipped = good;
  flipped[good.size() / 2] ^= 0x10;
  const std::vector<uint8_t> otherFormat = resealed(
      good, [](auto&) {}, 2);
  const std::vector<uint8_t> extra = [&] {
    auto b = good;
    b.push_back(0);
    return b;
  }();
  const Case cases[] = {
      {"empty", {}, "not an Edge Gunner run file"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "not an Edge Gunner run file"},
      {"the prelude only", {good.begin(), good.begin() + 12}, "truncated: only 12 bytes"},
      {"cut short", {good.begin(), good.end() - 9}, "truncated: it has"},
      {"a flipped byte", flipped, "checksum does not match"},
      {"a byte too many", extra, "damaged"},
      {"another format", otherFormat, "in format 2; this edgegunner reads format 1"},
      {"another game version", writeRunFile(sampleHeader("9.9.9"), sampleTape()),
       "recorded by edgegunner 9.9.9; this is edgegunner 1.2.3"},
  };
  for (const Case& c : cases) {
    const RunFileRead read = readRunFile(c.bytes, "1.2.3");
    EXPECT_FALSE(read.ok()) << c.what;
    EXPECT_NE(read.error.find(c.message), std::string::npos) << c.what << ": " << read.error;
  }
  // Without a version to hold it to, any version's file reads (replay-info).
  EXPECT_TRUE(readRunFile(writeRunFile(sampleHeader("9.9.9"), sampleTape()), "").ok());
}

TEST(RunFile, TheBackKeyReadsBack) {
  RunTape t;
  t.beginFrame(0.016f, {540, 960, 0});
  t.signal(Kind::back);
  const RunFileRead read = readRunFile(writeRunFile(sampleHeader(), t), "1.2.3");
  ASSERT_TRUE(read.ok()) << read.error;
  ASSERT_FALSE(read.run.events.empty());
  EXPECT_EQ(read.run.events.back().kind, Kind::back);
}

TEST(RunFile, ABodyThatMakesNoSenseIsDamagedEvenWithAGoodChecksum) {
  const std::vector<uint8_t> good = sampleFile();
  // The last event is a finger up: its kind byte sits 9 bytes before the checksum.
  const std::size_t kindAt = good.size() - 4 - 9;
  ASSERT_EQ(good[kindAt], static_cast<uint8_t>(Kind::fingerUp));
  const auto unknownKind = resealed(good, [&](auto& b) { b[kindAt] = 99; });
  const auto notANumber = resealed(
      good, [&](auto& b) { b[kindAt + 1] = 0xFF, b[kindAt + 2] = 0xFF, b[kindAt + 3] = 0xFF, b[kindAt + 4] = 0x7F; });
  for (const auto& bytes : {unknownKind, notANumber}) {
    const RunFileRead read = readRunFile(bytes, "1.2.3");
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.error.find("damaged: event 11 is"), std::string::npos) << read.error;
  }
}

TEST(RunFile, AFrameStepThatWouldWrapRoundToAnEarlierFrameIsRefused) {
  RunTape tape;
  tape.setFrames(10);
  std::vector<uint8_t> body = writeRunFile(sampleHeader(), tape);
  body = {body.begin() + 16, body.end() - 4};
  ASSERT_EQ(body.back(), 0);  // no events yet
  body.back() = 2;
  const uint8_t resume = static_cast<uint8_t>(Kind::resume);
  // One event at frame 8, then one 2^64 - 5 frames later: frame 3, were it added up.
  const uint8_t events[] = {8, resume, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, resume};
  body.insert(body.end(), std::begin(events), std::end(events));
  const RunFileRead read = readRunFile(sealRunFile(body), "1.2.3");
  EXPECT_FALSE(read.ok());
  EXPECT_NE(read.error.find("event 2 comes after the last frame"), std::string::npos) << read.error;
}

}  // namespace
}  // namespace eg
