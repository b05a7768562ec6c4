// The two power-up buttons of play, one use each per level attempt: the
// missile button calls the air strike, the triple-shot button brings the
// side cannons straight onto the gun. Both twist gently back and forth about
// their up axis until pressed, and vanish when used.
#pragma once
#include "engine/core/component.h"

// What both buttons share: the twist clock and the release rule.
class PowerupButton : public eg::Component {
public:
  // Seconds of game time the button has been active.
  float twistParam = 0;

  void onFrame() override;
  // A press that began on the button ends: with controls enabled, it is used up.
  void onRelease() override;

protected:
  // The twist angle about the up axis at `twistParam`, in degrees.
  virtual float twistDegrees() const = 0;
  virtual void activate() = 0;
};

class MissileActivationButton : public PowerupButton {
protected:
  float twistDegrees() const override;
  void activate() override;
};

class TripleShotActivationButton : public PowerupButton {
protected:
  float twistDegrees() const override;
  void activate() override;
};
