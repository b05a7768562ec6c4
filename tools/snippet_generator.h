// Writes the snippet set: each design is laid out in an editing scene as
// LevelEditorItem nodes and exported by a LevelEditorController, exactly as
// a hand-made snippet would be.
#pragma once
#include <filesystem>

namespace tools {

// Writes assetsRoot/ShooterSnippets/N.txt for every snippet of the set;
// returns the number of files written.
int generateSnippets(const std::filesystem::path& assetsRoot);

// Writes one snippet; false when the number is not part of the set.
bool generateSnippet(int number, const std::filesystem::path& assetsRoot);

// Classic levels for the classic play scene: LevelScripts/0 is the start
// snippet; LevelScripts/L (1 to 32) is shooter level L with its snippets
// chained into world coordinates, as the assembly would chain them, and a
// levelSettings record for its sky and star times. Returns the files written.
int generateClassicLevels(const std::filesystem::path& assetsRoot);

}  // namespace tools
