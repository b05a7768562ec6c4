// EG_ASSERT in the build the tests use: a failed check names its condition
// and place, and stops the program.
#include "engine/core/assert.h"

#include <gtest/gtest.h>

namespace {

TEST(AssertDeathTest, AFailedCheckNamesItselfAndStops) {
#if defined(EG_ASSERTS)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  int evaluated = 0;
  EG_ASSERT(++evaluated == 1);  // holds: nothing happens
  EXPECT_EQ(evaluated, 1);
  EXPECT_DEATH(EG_ASSERT(1 + 1 == 3), R"(Assertion failed: 1 \+ 1 == 3 \(.*assert_test\.cpp:[0-9]+\))");
#else
  GTEST_SKIP() << "EG_ASSERT is off in this build";
#endif
}

}  // namespace
