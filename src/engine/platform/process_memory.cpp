// Resident memory from /proc (Linux and Android); elsewhere unknown.
#include "engine/platform/process_memory.h"

#include <unistd.h>

#include <fstream>

namespace eg {

std::optional<int64_t> residentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t totalPages = 0, residentPages = 0;
  if (!(statm >> totalPages >> residentPages)) return std::nullopt;
  return residentPages * int64_t{sysconf(_SC_PAGESIZE)};
}

}  // namespace eg
