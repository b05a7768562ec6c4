// Screen size and density.
#include "engine/render/screen.h"

#include <algorithm>

#include "engine/platform/settings.h"

namespace eg {

float Screen::dpi() {
  if (dpiOverride_ && *dpiOverride_ > 0) return *dpiOverride_;
  if (const float fromSettings = Settings::current().densityOverride(); fromSettings > 0)
    return fromSettings;
  if (nativeDpi_ && *nativeDpi_ > 0) return *nativeDpi_;
  return kPhoneDpi * static_cast<float>(width_) / kPhoneWidth;
}

void Screen::setSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

void Screen::reset() {
  width_ = kDefaultWidth;
  height_ = kDefaultHeight;
  nativeDpi_.reset();
  dpiOverride_.reset();
}

}  // namespace eg
