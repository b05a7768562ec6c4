// How much memory this process holds, for soak runs that watch for growth.
#pragma once
#include <cstdint>
#include <optional>

namespace eg {

// Resident set size in bytes; nullopt where the system does not say.
std::optional<int64_t> residentBytes();

}  // namespace eg
