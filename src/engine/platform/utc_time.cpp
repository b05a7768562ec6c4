// UTC timestamps from the system clock.
#include "engine/platform/utc_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace eg {
namespace {

struct UtcNow {
  std::tm fields{};
  int milliseconds = 0;
};

UtcNow utcNow() {
  using namespace std::chrono;
  // One clock reading feeds both fields, so the milliseconds belong to the same instant as the
  // calendar time.
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  UtcNow result;
  gmtime_r(&seconds, &result.fields);
  // The remainder keeps the part below a second: 1740837727125 ms since the epoch leaves 125.
  result.milliseconds = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return result;
}

}  // namespace

std::string utcTimestampIso8601() {
  const UtcNow now = utcNow();
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &now.fields);
  char withMillis[40];
  // Zero-padding to three digits keeps 7 ms as .007; unpadded it would read as .7.
  std::snprintf(withMillis, sizeof withMillis, "%s.%03dZ", text, now.milliseconds);
  return withMillis;
}

std::string utcTimestampCompact() {
  const UtcNow now = utcNow();
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &now.fields);
  return text;
}

}  // namespace eg
