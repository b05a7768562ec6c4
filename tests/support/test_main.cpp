// Shared test entry: quiet log output (captures still record every line).
#include <gtest/gtest.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  eg::log::setQuiet(getenv("EG_TEST_LOG") == nullptr);
  return RUN_ALL_TESTS();
}
