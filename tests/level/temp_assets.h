// A private assets directory for one test: snippet files written by the test,
// found by the game through its text resources.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/text_resource.h"

namespace eg::test {

// Gives a test its own assets directory under the system's temporary folder and makes it the
// global assets root for as long as the object lives. The destructor puts the previous root back
// and then deletes the files. As that root is shared, nested instances must end in reverse order
// of creation.
class TempAssets {
public:
  TempAssets() : previous_(assetsRoot()) {
    static int serial = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("eg_assets_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::filesystem::create_directories(root_ / "ShooterSnippets");
    setAssetsRoot(root_.string());
  }
  ~TempAssets() {
    setAssetsRoot(previous_);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  void snippet(const std::string& number, const std::string& text) const { write("ShooterSnippets", number, text); }
  void classicLevel(const std::string& number, const std::string& text) const { write("LevelScripts", number, text); }
  void write(const std::string& folder, const std::string& name, const std::string& text) const {
    std::filesystem::create_directories(root_ / folder);
    std::ofstream(root_ / folder / (name + ".txt"), std::ios::binary) << text;
  }
  const std::filesystem::path& root() const { return root_; }

private:
  std::string previous_;
  std::filesystem::path root_;
};

}  // namespace eg::test
