// The desktop attribution and haptics services: observable, and quiet about
// the developer key.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/attribution.h"
#include "engine/platform/haptics.h"

using eg::AttributionCall;
using eg::HapticKind;

TEST(Attribution, RecordsTheCallsInOrderAndLogsOnlyTheMaskedKey) {
  // 22 characters. The log may show the last four, and the loop at the end looks for the first
  // eight.
  const std::string key = "k7Qm2Xp9LrT4vW8nB3cZ5d";
  eg::DesktopAttribution attribution;
  eg::log::Capture log;
  attribution.setDeveloperKey(key);
  attribution.setAppIdentifier("com.edgegunner.game");
  attribution.init(key, "AttributionReceiver");
  // The recorded calls keep the key in full, unlike the log. Calls that take one argument leave
  // the second field empty.
  EXPECT_EQ(attribution.calls(),
            (std::vector<AttributionCall>{{AttributionCall::Kind::setDeveloperKey, key, ""},
                                          {AttributionCall::Kind::setAppIdentifier, "com.edgegunner.game", ""},
                                          {AttributionCall::Kind::init, key, "AttributionReceiver"}}));
  // Two of the three calls are given the key, so its masked form appears twice.
  EXPECT_EQ(log.count("****cZ5d"), 2);
  EXPECT_TRUE(log.contains("AttributionReceiver"));
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("k7Qm2Xp9"), std::string::npos) << line;
}

TEST(Haptics, CountsEachKindAndTheLast) {
  eg::DesktopHaptics haptics;
  // Before the first play there is no last kind, which nullopt keeps apart from any real one.
  EXPECT_EQ(haptics.last(), std::nullopt);
  haptics.play(HapticKind::selection);
  haptics.play(HapticKind::heavyImpact);
  haptics.play(HapticKind::selection);
  EXPECT_EQ(haptics.count(HapticKind::selection), 2);
  EXPECT_EQ(haptics.count(HapticKind::heavyImpact), 1);
  EXPECT_EQ(haptics.count(HapticKind::failure), 0);
  EXPECT_EQ(haptics.total(), 3);
  EXPECT_EQ(haptics.last(), HapticKind::selection);
}

TEST(Haptics, DisabledPlaysNothing) {
  eg::DesktopHaptics haptics;
  eg::Haptics::setCurrent(&haptics);
  haptics.setEnabled(false);
  // The cast relies on the kinds being numbered from 0 without gaps. Playing through current()
  // shows that the switch on the object itself holds there too.
  for (int k = 0; k < eg::kHapticKindCount; ++k) eg::Haptics::current().play(HapticKind(k));
  EXPECT_EQ(haptics.total(), 0);
  EXPECT_EQ(haptics.last(), std::nullopt);
  haptics.setEnabled(true);
  eg::Haptics::current().play(HapticKind::success);
  EXPECT_EQ(haptics.last(), HapticKind::success);
  // Reset clears the counts but leaves the enabled switch as it was.
  haptics.reset();
  EXPECT_EQ(haptics.total(), 0);
  EXPECT_TRUE(haptics.enabled());
  // Must come before the local goes out of scope, or current() would dangle.
  eg::Haptics::setCurrent(nullptr);
  EXPECT_NE(&eg::Haptics::current(), &haptics);
}
