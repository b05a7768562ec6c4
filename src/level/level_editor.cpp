// The editor export: scene objects marked with LevelEditorItem become the
// records of one level file.
#include "level/level_editor.h"

#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

// The file is written beside its final name and moved over it, so a failed
// write never leaves a half-written level behind.
bool replaceFile(const std::filesystem::path& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path partial = path;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(partial, ec);
      return false;
    }
  }
  std::filesystem::rename(partial, path, ec);
  if (ec) std::filesystem::remove(partial, ec);
  return !ec;
}

}  // namespace

LevelItemRecord LevelEditorItem::record() const {
  const eg::Node& n = node();
  LevelItemRecord r;
  r.type = itemType;
  r.scale = n.lossyScale();
  r.rotation = n.eulerAngles();
  r.position = n.position();
  r.color = {color.r, color.g, color.b, 1};
  r.floatParam1 = floatParam1;
  r.floatParam2 = floatParam2;
  r.floatParam3 = floatParam3;
  r.intParam1 = intParam1;
  r.intParam2 = intParam2;
  r.intParam3 = intParam3;
  r.stringParam = stringParam;
  return r;
}

std::filesystem::path LevelEditorController::outputPath() const {
  const std::string& folder = shooterVersion ? LOAD_PATH_LEVEL_SCRIPTS_SHOOTER : LOAD_PATH_LEVEL_SCRIPTS;
  return assetsRoot / folder / (std::to_string(levelNumber) + ".txt");
}

void LevelEditorController::exportLevel() const {
  const std::filesystem::path path = outputPath();
  std::string text;
  for (const eg::Node* n : world().nodes()) {
    if (!n->activeInHierarchy()) continue;
    const auto* item = n->get<LevelEditorItem>();
    if (!item) continue;
    // The separators would end the field early and inject records of their own.
    if (item->stringParam.find_first_of(",;") != std::string::npos) {
      eg::log::error("Level file not written: " + path.string() + ": the stringParam of " + n->name() +
                     " holds a ',' or ';', which level files cannot store");
      return;
    }
    text += formatRecordLine(item->record());
  }
  if (!replaceFile(path, text)) {
    eg::log::error("Level file not written: " + path.string());
    return;
  }
  eg::log::info("Level file created: " + path.string());
}
