// Haptic feedback of six kinds. The enabled flag (the player's vibration
// setting) gates every implementation: while it is off, play does nothing.
// Desktop has no motor: DesktopHaptics counts what would have been felt.
#pragma once
#include <array>
#include <optional>

#include "engine/platform/current_service.h"

namespace eg {

enum class HapticKind { selection, success, failure, lightImpact, mediumImpact, heavyImpact };
inline constexpr int kHapticKindCount = 6;

class DesktopHaptics;

// The service the game uses is current(); a DesktopHaptics until the app sets one.
class Haptics : public CurrentService<Haptics> {
public:
  virtual ~Haptics() = default;
  void play(HapticKind kind) {
    if (enabled_) perform(kind);
  }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

protected:
  virtual void perform(HapticKind kind) = 0;

private:
  bool enabled_ = true;
};

template <>
Haptics& CurrentService<Haptics>::standIn();

class DesktopHaptics final : public Haptics {
public:
  int count(HapticKind kind) const { return counts_[size_t(kind)]; }
  int total() const;
  std::optional<HapticKind> last() const { return last_; }
  void reset() {
    counts_ = {};
    last_.reset();
  }

protected:
  void perform(HapticKind kind) override {
    ++counts_[size_t(kind)];
    last_ = kind;
  }

private:
  std::array<int, kHapticKindCount> counts_{};
  std::optional<HapticKind> last_;
};

}  // namespace eg
