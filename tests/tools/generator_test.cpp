// The generator writes the snippet set and the classic levels through the
// editor export, the same every time, and the shipped files are exactly
// what it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "snippet_designs.h"
#include "snippet_generator.h"

namespace {

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(SnippetGenerator, ShippedSnippetsAreWhatTheGeneratorWrites) {
  const auto root = std::filesystem::temp_directory_path() / ("eg_generated_" + std::to_string(::getpid()));
  eg::log::Capture log;
  ASSERT_EQ(tools::generateSnippets(root), static_cast<int>(tools::allSnippetNumbers().size()));
  EXPECT_TRUE(log.contains("Level file created: "));
  for (int n : tools::allSnippetNumbers()) {
    const std::string name = "ShooterSnippets/" + std::to_string(n) + ".txt";
    const std::string generated = readAll(root / name);
    ASSERT_FALSE(generated.empty()) << n;
    EXPECT_EQ(generated, readAll(std::filesystem::path(EG_ASSETS_DIR) / name))
        << n << ": run `edgegunner-tools generate` after changing a design";
  }
  ASSERT_EQ(tools::generateClassicLevels(root), 33);
  for (int level = 0; level <= 32; ++level) {
    const std::string name = "LevelScripts/" + std::to_string(level) + ".txt";
    EXPECT_EQ(readAll(root / name), readAll(std::filesystem::path(EG_ASSETS_DIR) / name)) << level;
  }
  // A second run writes the same bytes.
  const std::string first = readAll(root / "ShooterSnippets/13005.txt");
  tools::generateSnippet(13005, root);
  EXPECT_EQ(readAll(root / "ShooterSnippets/13005.txt"), first);
  std::filesystem::remove_all(root);
}
