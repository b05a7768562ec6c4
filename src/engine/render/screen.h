// The screen the game draws on: its size in pixels and its density.
//
// The window (or the offscreen target of a screenshot) sets the size. The
// density is what turns finger travel into gun swing: a phone reports its
// own; a desktop window reports the density that makes the same share of its
// width swing the gun as far as on the reference phone (400 dots per inch at
// 1080 pixels wide): 432000 / width. The setting "display.densityOverride" (dots per
// inch; 0 for automatic) overrides either, and setDpiOverride overrides that.
#pragma once
#include <optional>

namespace eg {

class Screen {
public:
  static constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
  static constexpr float kPhoneDpi = 400, kPhoneWidth = 1080;

  static int width() { return width_; }
  static int height() { return height_; }
  static float aspect() { return height_ > 0 ? static_cast<float>(width_) / height_ : 1.0f; }
  // Dots per inch: an override, else the device's own, else the phone equivalent.
  static float dpi();

  static void setSize(int width, int height);
  // The display's real density (phones); desktops leave it unset.
  static void setNativeDpi(std::optional<float> dpi) { nativeDpi_ = dpi; }
  static std::optional<float> nativeDpi() { return nativeDpi_; }
  // A user or test setting; nullopt goes back to the automatic value.
  static void setDpiOverride(std::optional<float> dpi) { dpiOverride_ = dpi; }
  static std::optional<float> dpiOverride() { return dpiOverride_; }

  // Back to the values of a fresh process (tests).
  static void reset();

private:
  static inline int width_ = kDefaultWidth, height_ = kDefaultHeight;
  static inline std::optional<float> nativeDpi_, dpiOverride_;
};

}  // namespace eg
