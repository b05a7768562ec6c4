// Settings from two JSON layers.
#include "engine/platform/settings.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/regular_file.h"
#include "engine/platform/secret.h"
#include "engine/platform/text_resource.h"

namespace eg {

using nlohmann::json;

namespace {

struct Layer {
  std::string file;  // for log lines
  json values = json::object();
};

// "line L, column C" of a byte offset, so a parse error can be located
// without quoting the file (which may hold the developer key).
std::string positionOf(const std::string& text, size_t byte) {
  size_t line = 1, column = 0;
  for (size_t i = 0; i < std::min(byte, text.size()); ++i) {
    const bool newline = text[i] == '\n';
    line += newline;
    column = newline ? 0 : column + 1;
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Builds the document like nlohmann's own parser but keeps the first error's
// byte offset instead of throwing: a throw ends the program where exceptions
// are off (the browser build), and a number out of range is an error too.
class PositionedParser : public nlohmann::detail::json_sax_dom_parser<json> {
public:
  explicit PositionedParser(json& result) : json_sax_dom_parser(result, /*allow_exceptions=*/false) {}
  bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception&) {
    errorByte = byte;
    return false;
  }
  std::optional<std::size_t> errorByte;
};

// nullopt when the text is not a JSON object; `problem` then says why.
std::optional<json> parseObject(const std::string& text, std::string& problem) {
  json parsed;
  PositionedParser parser(parsed);
  json::sax_parse(text, &parser, json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
  if (parser.errorByte) {
    problem = "syntax error at " + positionOf(text, *parser.errorByte);
    return std::nullopt;
  }
  if (parsed.is_object()) return parsed;
  problem = "not a JSON object";
  return std::nullopt;
}

// A missing file gives an empty layer. `ifBroken` ends the log line.
Layer loadLayer(const std::string& path, bool reportMissing, const char* ifBroken) {
  Layer layer{path};
  if (path.empty()) return layer;
  RegularFileError error;
  const std::optional<std::string> text = readRegularFile(path, error);
  if (!text) {
    if (!error.missing) log::error("Settings: skipped " + path + ", " + error.reason + "; " + ifBroken);
    else if (reportMissing) log::error("Settings: " + path + " is missing; " + ifBroken);
    return layer;
  }
  std::string problem;
  if (std::optional<json> parsed = parseObject(*text, problem)) layer.values = std::move(*parsed);
  else log::error("Settings: " + path + " is malformed (" + problem + "); " + ifBroken);
  return layer;
}

}  // namespace

struct Settings::Layers {
  Layer overrides;
  Layer defaults;
  mutable std::set<std::string, std::less<>> reported;  // "file|key": each said once

  void reportOnce(const Layer& layer, std::string_view key, const char* expected) const {
    std::string id = layer.file + "|" + std::string(key);
    if (!reported.insert(std::move(id)).second) return;
    log::warn("Settings: \"" + std::string(key) + "\" in " + layer.file + " should be " + expected + "; ignoring it");
  }

  // The value under a dotted key in one layer, or null.
  const json* find(const Layer& layer, std::string_view key) const {
    const json* node = &layer.values;
    size_t start = 0;
    while (true) {
      const size_t dot = key.find('.', start);
      const std::string part(key.substr(start, dot - start));
      const auto it = node->find(part);
      if (it == node->end()) return nullptr;
      node = &*it;
      if (dot == std::string_view::npos) return node;
      if (!node->is_object()) {
        reportOnce(layer, key.substr(0, dot), "an object");
        return nullptr;
      }
      start = dot + 1;
    }
  }

  // The first layer's value that `accepts` takes, converted by `get`.
  // `expected` says what would have been taken: a text, or a function that
  // makes one only when a value is refused (lookups run every frame).
  template <class T, class Expected, class Accepts, class Get>
  T lookup(std::string_view key, T fallback, const Expected& expected, Accepts accepts, Get get) const {
    for (const Layer* layer : {&overrides, &defaults}) {
      const json* value = find(*layer, key);
      if (!value) continue;
      if (accepts(*value)) return get(*value);
      if constexpr (std::is_invocable_v<Expected>) reportOnce(*layer, key, expected().c_str());
      else reportOnce(*layer, key, expected);
    }
    return fallback;
  }
};

Settings::Settings() : layers_(std::make_unique<Layers>()) {}
Settings::~Settings() = default;
Settings::Settings(Settings&&) noexcept = default;
Settings& Settings::operator=(Settings&&) noexcept = default;

Settings Settings::load(const std::string& defaultsPath, const std::string& overridePath) {
  Settings settings;
  settings.layers_->defaults = loadLayer(defaultsPath, true, "using the built-in defaults");
  settings.layers_->overrides = loadLayer(overridePath, false, "using the defaults");
  return settings;
}

Settings Settings::load(const DataDir& dataDir) {
  return load((std::filesystem::path(assetsRoot()) / "settings.json").string(), dataDir.settingsPath());
}

namespace {
// The developer key gives way to a stand-in of the same form, so a replay's
// attribution starts as quietly as its run's did.
json withoutSecrets(json values) {
  if (auto a = values.find("attribution"); a != values.end() && a->is_object() && a->contains("developerKey"))
    (*a)["developerKey"] = "NoSecretKeptInRunFiles";
  return values;
}

json objectAt(const json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_object() ? *it : json::object();
}
}  // namespace

Settings Settings::fromJson(const std::string& text) {
  Settings settings;
  std::string problem;
  if (std::optional<json> parsed = parseObject(text, problem)) {
    settings.layers_->overrides = {"the run's settings", objectAt(*parsed, "overrides")};
    settings.layers_->defaults = {"the run's default settings", objectAt(*parsed, "defaults")};
  } else {
    log::error("Settings: the run's settings are malformed (" + problem + "); using the built-in defaults");
  }
  return settings;
}

std::string Settings::toJson() const {
  // Both layers as they are, so every lookup falls through exactly as here.
  return json{{"overrides", withoutSecrets(layers_->overrides.values)},
              {"defaults", withoutSecrets(layers_->defaults.values)}}
      .dump();
}

template <>
const Settings& CurrentService<const Settings>::standIn() {
  static const Settings builtIn;
  return builtIn;
}

int Settings::getInt(std::string_view key, int fallback) const {
  return layers_->lookup(
      key, fallback, "a whole number",
      [](const json& v) {
        if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(INT_MAX);
        return v.is_number_integer() && v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
      },
      [](const json& v) { return int(v.get<int64_t>()); });
}

float Settings::getFloat(std::string_view key, float fallback, float min, float max) const {
  const auto expected = [min, max] {
    const bool whole = min == -FLT_MAX && max == FLT_MAX;
    return whole ? std::string("a number") : "a number from " + formatFloat(min) + " to " + formatFloat(max);
  };
  return layers_->lookup(
      key, fallback, expected,
      [&](const json& v) {
        if (!v.is_number()) return false;
        const double d = v.get<double>();
        return d >= double(min) && d <= double(max);
      },
      [](const json& v) { return float(v.get<double>()); });
}

bool Settings::getBool(std::string_view key, bool fallback) const {
  return layers_->lookup(
      key, fallback, "true or false", [](const json& v) { return v.is_boolean(); },
      [](const json& v) { return v.get<bool>(); });
}

std::string Settings::getString(std::string_view key, std::string_view fallback) const {
  return layers_->lookup(
      key, std::string(fallback), "a string", [](const json& v) { return v.is_string(); },
      [](const json& v) { return v.get<std::string>(); });
}

// ---- the game's own settings

namespace {

// Dots per inch of real screens, from old monitors to the densest phones.
constexpr float kMinDensity = 50, kMaxDensity = 1000;

bool isDeveloperKeyForm(const std::string& key) {
  return key.size() == 22 && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isalnum(c); });
}

}  // namespace

AttributionSettings Settings::attribution() const {
  // No key is built in: without the settings file attribution gets none.
  AttributionSettings a{getString("attribution.developerKey", ""),
                        getString("attribution.appIdentifier", "com.edgegunner.game"),
                        getString("attribution.callbackReceiver", "AttributionReceiver")};
  if (!isDeveloperKeyForm(a.developerKey)) {
    std::string id = "|attribution.developerKey.form";
    if (layers_->reported.insert(std::move(id)).second)
      log::warn(a.developerKey.empty() ? std::string("Settings: no attribution developer key is set")
                                       : "Settings: the attribution developer key (" + maskSecret(a.developerKey) +
                                             ") is not 22 letters and digits; attribution will not recognise it");
  }
  return a;
}

TitleWords Settings::titleWords() const {
  return {getString("title.firstWord", "EDGE"), getString("title.secondWord", "GUNNER")};
}

float Settings::densityOverride() const {
  // 0 is "from the screen"; anything else must be a density a screen has.
  const float dpi = getFloat("display.densityOverride", 0.0f, 0.0f, kMaxDensity);
  if (dpi == 0 || dpi >= kMinDensity) return dpi;
  const std::string id = "|display.densityOverride.range";
  if (layers_->reported.insert(id).second)
    log::warn("Settings: \"display.densityOverride\" should be 0 or from " + formatFloat(kMinDensity) + " to " +
              formatFloat(kMaxDensity) + " dots per inch; using the screen's");
  return 0;
}

}  // namespace eg
