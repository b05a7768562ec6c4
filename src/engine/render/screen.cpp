// Screen size and density.
#include "engine/render/screen.h"

#include <algorithm>

#include "engine/platform/settings.h"

namespace eg {

float Screen::dpi() {
  if (dpiOverride_ && *dpiOverride_ > 0) return *dpiOverride_;
  if (const float fromSettings = Settings::current().densityOverride(); fromSettings > 0) return fromSettings;
  if (nativeDpi_ && *nativeDpi_ > 0) return *nativeDpi_;
  // Swing is pixels x dpi, so keeping their product at the phone's makes a
  // finger at the window's edge swing the gun as far as at the phone's edge.
  return kPhoneDpi * kPhoneWidth / static_cast<float>(width());
}

Screen::ViewRect Screen::viewIn(int targetWidth, int targetHeight) {
  const int w = std::max(targetWidth, 1), h = std::max(targetHeight, 1);
  if (!maxAspect_ || *maxAspect_ <= 0 || static_cast<float>(w) <= *maxAspect_ * static_cast<float>(h))
    return {0, 0, w, h};
  const int viewWidth = std::max(1, static_cast<int>(static_cast<float>(h) * *maxAspect_ + 0.5f));
  return {(w - viewWidth) / 2, 0, viewWidth, h};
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
  maxAspect_.reset();
}

}  // namespace eg
