// Analytics sinks.
#include "engine/platform/analytics.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/regular_file.h"
#include "engine/platform/utc_time.h"

namespace eg {

// Appends each event to a file as one line of JSON, flushed at once. The constructor opens the
// file, and a null file_ afterwards makes customEvent drop events without further logging.
JsonLinesAnalytics::JsonLinesAnalytics(std::string path) : path_(std::move(path)) {
  if (path_.empty()) {
    log::error("Analytics: no data directory; events are not saved this run");
    return;
  }
  RegularFileError error;
  file_ = appendToRegularFile(path_, error);
  if (!file_) log::error("Analytics: cannot open " + path_ + " (" + error.reason + "); events are not saved this run");
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (file_) std::fclose(file_);
}

std::string JsonLinesAnalytics::line(std::string_view name, const AnalyticsParams& params) {
  // Starting from object() makes an event without parameters write {} and not null.
  nlohmann::ordered_json paramsJson = nlohmann::ordered_json::object();
  // A repeated name keeps its first place but takes the last value: a=1, then a=2 gives {"a":2}.
  for (const AnalyticsParam& p : params) std::visit([&](const auto& v) { paramsJson[p.name] = v; }, p.value);
  const nlohmann::ordered_json event = {{"time", utcTimestampIso8601()}, {"event", name}, {"params", paramsJson}};
  // A name typed by the player may not be valid UTF-8: replace, never throw.
  return event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesAnalytics::customEvent(std::string_view name, const AnalyticsParams& params) {
  if (!file_) return;
  const std::string text = line(name, params) + "\n";
  // fwrite may only fill the buffer, so a full disk can first show in fflush; both must succeed.
  const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
  // Only the first failure is logged, yet later events are still tried.
  if (!written && !writeErrorReported_) {
    writeErrorReported_ = true;
    log::error("Analytics: cannot write to " + path_ + " (" + std::strerror(errno) + "); later events may be lost");
  }
}

template <>
Analytics& CurrentService<Analytics>::standIn() {
  static RecordingAnalytics recording;
  return recording;
}

}  // namespace eg
