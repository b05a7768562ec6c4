// UTC timestamps for what the platform layer writes down: analytics lines and
// the names of store files set aside.
#pragma once
#include <string>

namespace eg {

// ISO-8601 with milliseconds, e.g. "2025-03-01T14:02:07.125Z".
std::string utcTimestampIso8601();
// Safe in a file name, e.g. "20250301T140207Z".
std::string utcTimestampCompact();

}  // namespace eg
