// The analytics service: custom events with named int and string parameters.
// The game sends through Analytics::current(); the app installs a sink that
// appends JSON lines to analytics.jsonl in the data directory.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/current_service.h"

namespace eg {

using AnalyticsValue = std::variant<int, std::string>;
struct AnalyticsParam {
  std::string name;
  AnalyticsValue value;
  bool operator==(const AnalyticsParam&) const = default;
};
// Kept in the order given: {{"LevelNumber", 3}, {"UserID", id}}.
using AnalyticsParams = std::vector<AnalyticsParam>;

struct AnalyticsEvent {
  std::string name;
  AnalyticsParams params;
  bool operator==(const AnalyticsEvent&) const = default;
};

class RecordingAnalytics;

// The sink the game uses is current(); a RecordingAnalytics until the app sets one.
class Analytics : public CurrentService<Analytics> {
public:
  virtual ~Analytics() = default;
  virtual void customEvent(std::string_view name, const AnalyticsParams& params) = 0;
};

template <>
Analytics& CurrentService<Analytics>::standIn();

// One JSON object per line, flushed at each event:
// {"time":"2025-03-01T14:02:07.125Z","event":"Died","params":{"LevelNumber":3,...}}
class JsonLinesAnalytics final : public Analytics {
public:
  // Opens `path` for appending. If it cannot be opened that is one log line
  // and events are dropped; the game goes on.
  explicit JsonLinesAnalytics(std::string path);
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  void customEvent(std::string_view name, const AnalyticsParams& params) override;
  const std::string& path() const { return path_; }

  // The line written for an event (without the line break).
  static std::string line(std::string_view name, const AnalyticsParams& params);

private:
  std::string path_;
  std::FILE* file_ = nullptr;
  bool writeErrorReported_ = false;
};

// Keeps events in memory, for tests and for runs without an app.
class RecordingAnalytics final : public Analytics {
public:
  void customEvent(std::string_view name, const AnalyticsParams& params) override {
    events_.push_back({std::string(name), params});
  }
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  void clear() { events_.clear(); }

private:
  std::vector<AnalyticsEvent> events_;
};

}  // namespace eg
