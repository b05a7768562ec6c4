// The current haptics service.
#include "engine/platform/haptics.h"

#include <numeric>

namespace eg {

namespace {
Haptics* currentHaptics = nullptr;
}  // namespace

Haptics& Haptics::current() {
  static DesktopHaptics beforeTheApp;
  return currentHaptics ? *currentHaptics : beforeTheApp;
}

void Haptics::setCurrent(Haptics* haptics) { currentHaptics = haptics; }

int DesktopHaptics::total() const { return std::accumulate(counts_.begin(), counts_.end(), 0); }

}  // namespace eg
