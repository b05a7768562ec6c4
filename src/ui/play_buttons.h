// The big play button of the title screen and the next-level button of the
// level-complete screen. A release on either pulses it with a haptic tick and
// then hands over to the play scene controller; the play button then shrinks
// away.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"

// What both buttons share: their colours and the release rule.
class ArrowButton : public eg::Component {
public:
  static constexpr eg::Color kArrowGreen{0.4f, 1, 0.4f, 1};

  eg::MeshRenderer* bgMesh = nullptr;
  eg::MeshRenderer* arrowMesh = nullptr;

  void onStart() override;
  void onEnable() override { activated_ = false; }
  // With controls enabled the first release starts the activate routine;
  // later ones are ignored, so a double tap never starts a level twice.
  void onRelease() override;
  virtual eg::Routine activate() = 0;

protected:
  // Grows to 1.1 times `normalScale` and eases back, one step a frame (18 frames).
  eg::Routine pulse(eg::Vec3 normalScale);

private:
  bool activated_ = false;  // until the button is shown again
};

class ShooterPlayButton : public ArrowButton {
public:
  eg::Routine activate() override;
};

class NextShooterLevelButton : public ArrowButton {
public:
  eg::Routine activate() override;
};
