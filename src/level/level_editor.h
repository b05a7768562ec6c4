// The editing scene's side of level files: LevelEditorItem marks a scene
// object as a level item, and LevelEditorController writes every marked,
// active object of the scene to a snippet or classic level file when the
// scene starts.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/component.h"
#include "level/level_item_records.h"

// Marks a scene object as a level item. Its pose is the object's own; the
// fields are set by whoever lays out the scene. No behaviour at run time.
class LevelEditorItem : public eg::Component {
public:
  LevelItemType itemType = LevelItemType::floor;
  eg::Color color{0, 0, 0, 1};  // alpha is not stored
  float floatParam1 = 0, floatParam2 = 0, floatParam3 = 0;
  int32_t intParam1 = 0, intParam2 = 0, intParam3 = 0;
  std::string stringParam;

  // The record the export writes: world scale, Euler angles of the world
  // rotation in [0, 360), world position, then the fields above.
  LevelItemRecord record() const;
};

// Placed once in an editing scene; exports the scene before its first frame.
class LevelEditorController : public eg::Component {
public:
  // Snippet folder when true, classic level folder otherwise.
  bool shooterVersion = true;
  // Names the output file: levelNumber + ".txt".
  int32_t levelNumber = 0;
  // Where the resource folders live. The save paths below name folders of the
  // original editor's project layout; here the file goes to the matching
  // resource folder under this root, so it is found by its load path.
  std::filesystem::path assetsRoot = EG_ASSETS_DIR;

  static inline const std::string SAVE_PATH_LEVEL_SCRIPTS = "Assets/Resources/LevelScripts/";
  static inline const std::string LOAD_PATH_LEVEL_SCRIPTS = "LevelScripts/";
  static inline const std::string SAVE_PATH_LEVEL_SCRIPTS_SHOOTER = "Assets/Resources/ShooterSnippets/";
  static inline const std::string LOAD_PATH_LEVEL_SCRIPTS_SHOOTER = "ShooterSnippets/";

  // assetsRoot / resource folder / levelNumber.txt. Built from the number
  // alone, so no scene text can steer it.
  std::filesystem::path outputPath() const;

  // Writes one line per active object that carries a LevelEditorItem, in
  // the world's node order, replacing the file; then logs
  // "Level file created: " and the path. A file that cannot be written, or
  // an item whose stringParam holds a ',' or ';', is logged and the old file
  // is left untouched.
  void exportLevel() const;

  void onStart() override { exportLevel(); }
};
