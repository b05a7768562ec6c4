// The golden determinism hash (see play/golden_scenario.h for what it is and
// how to update it when the simulation changes on purpose).
#include <gtest/gtest.h>

#include "play/golden_scenario.h"

namespace {

using eg::test::hex;
using eg::test::kGolden;

TEST(GoldenDeterminism, TheBotsLevelEndsWithTheCommittedPoses) {
  const eg::test::GoldenRun run = eg::test::playGoldenScenario();
  // Still in the level, well on its way, with blocks knocked off: the hash
  // covers real play, not a title screen.
  ASSERT_TRUE(run.stillPlaying);
  EXPECT_GT(run.distanceTravelled, 100);
  EXPECT_GT(run.blocksCaught, 10);
  EXPECT_EQ(hex(run.hash), hex(kGolden)) << "the simulation changed; if on purpose, set kGolden to " << hex(run.hash)
                                         << " (see the comment at the top of play/golden_scenario.h)";
}

}  // namespace
