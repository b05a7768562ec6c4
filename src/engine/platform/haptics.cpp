// The desktop's haptics: counts what would be felt.
#include "engine/platform/haptics.h"

#include <numeric>

namespace eg {

int DesktopHaptics::total() const { return std::accumulate(counts_.begin(), counts_.end(), 0); }

template <>
Haptics& CurrentService<Haptics>::standIn() {
  static DesktopHaptics desktop;
  return desktop;
}

}  // namespace eg
