// The game's settings: defaults shipped in assets/settings.json, overridden
// key by key by settings.json in the data directory. Keys are dotted paths
// into the JSON objects ("attribution.developerKey"). A file that does not
// parse (or is not a regular file) is reported in one line and its layer
// ignored; a value of the wrong type or out of range is reported once and the
// next layer down (finally the built-in default) stands. Values are never written to the log.
#pragma once
#include <cfloat>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/current_service.h"

namespace eg {

class DataDir;

// What the install-attribution service is given at start-up.
struct AttributionSettings {
  std::string developerKey;  // 22 letters and digits; secret: show only through maskSecret
  std::string appIdentifier;
  std::string callbackReceiver;
};

// The two words of the title screen.
struct TitleWords {
  std::string first;
  std::string second;
};

// The settings the game uses are current(): built-in defaults until the app sets some.
class Settings : public CurrentService<const Settings> {
public:
  // Built-in defaults only.
  Settings();
  // Defaults from `defaultsPath`, then `overridePath` on top (a missing
  // override is normal and silent).
  static Settings load(const std::string& defaultsPath, const std::string& overridePath);
  // The usual pair: the assets' settings.json and the data directory's one.
  static Settings load(const DataDir& dataDir);
  // Both layers as one JSON text, the developer key replaced: it is a secret
  // and plays no part in a run. fromJson makes the same settings again.
  std::string toJson() const;
  static Settings fromJson(const std::string& text);
  ~Settings();
  Settings(Settings&&) noexcept;
  Settings& operator=(Settings&&) noexcept;

  // Typed getters; `fallback` when no layer holds a value of that type.
  int getInt(std::string_view key, int fallback) const;
  // Any JSON number from min to max; one outside is reported like a wrong type.
  float getFloat(std::string_view key, float fallback, float min = -FLT_MAX, float max = FLT_MAX) const;
  bool getBool(std::string_view key, bool fallback) const;
  std::string getString(std::string_view key, std::string_view fallback) const;

  // ---- the game's own settings, each with its built-in default
  AttributionSettings attribution() const;
  TitleWords titleWords() const;
  // Dots per inch for the interface; 0 picks it from the screen, and so
  // does a value no screen has (reported once).
  float densityOverride() const;

private:
  struct Layers;
  std::unique_ptr<Layers> layers_;
};

template <>
const Settings& CurrentService<const Settings>::standIn();

}  // namespace eg
