// The screen the game draws on: its size in pixels and its density.
//
// The window (or the offscreen target of a screenshot) sets the size. The
// density is what turns finger travel into gun swing: a phone reports its
// own; a desktop window reports the density that makes the same share of its
// width swing the gun as far as on the reference phone (400 dots per inch at
// 1080 pixels wide): 432000 / width. The setting "display.densityOverride" (dots per
// inch; 0 for automatic) overrides either, and setDpiOverride overrides that.
//
// A game made for portrait screens may cap the view's aspect: on a wider
// target (a landscape window) the view is the tallest rectangle of that
// aspect, centred, and the rest of the target is a plain border. width(),
// height() and every pixel position the game sees are the view's.
#pragma once
#include <optional>

namespace eg {

class Screen {
public:
  static constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
  static constexpr float kPhoneDpi = 400, kPhoneWidth = 1080;

  struct ViewRect {
    int x = 0, y = 0;  // from the target's top-left
    int width = 0, height = 0;
  };

  static int width() { return view().width; }
  static int height() { return view().height; }
  static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
  // The window's (or picture's) size, the view's included.
  static int targetWidth() { return width_; }
  static int targetHeight() { return height_; }
  // Where the view lies in the current target, and in one of any size.
  static ViewRect view() { return viewIn(width_, height_); }
  static ViewRect viewIn(int targetWidth, int targetHeight);
  // Widest view allowed (width / height); nullopt: the whole target.
  static void setMaxAspect(std::optional<float> aspect) { maxAspect_ = aspect; }
  // Dots per inch: an override, else the device's own, else the phone equivalent.
  static float dpi();

  // The target's size in pixels.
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
  static inline std::optional<float> nativeDpi_, dpiOverride_, maxAspect_;
};

}  // namespace eg
