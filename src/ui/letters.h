// Lettering and end-of-level stars that come to life on their own: letters
// shaken by rapid random spins of their rigid bodies (banners, intro), letters
// that jiggle by turning their transform each frame, and the stars of the
// level-complete panel, which grow in spinning and then jiggle.
#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"

namespace eg {
class RigidBody;
}

// A banner letter, or the panel behind a row of letters, with a rigid body
// (on its node) that the play scene shakes when the banner shows.
class ShakyLetter : public eg::Component {
public:
  // The letter's mesh; may be absent (then the letter is not coloured).
  eg::MeshRenderer* mesh = nullptr;
  eg::Color meshColor = eg::Color::white();

  // Each showing after the first starts from the letter's rest pose: a
  // shake leaves the letter turned and spinning, and a banner that showed
  // once must not come back crooked.
  void onEnable() override;
  void onStart() override;
  void wiggle();
  void wiggleMore();
  eg::Routine wiggleRoutine();
  eg::Routine wiggleMoreRoutine();

private:
  eg::Quat restRotation_{1, 0, 0, 0};
  bool hasRest_ = false;
};

// A letter of the intro screen: shakes a little when first shown, then is
// flung up, falls under gravity and leaves the view.
class IntroLetter : public eg::Component {
public:
  void onStart() override;
  eg::Routine wiggleThenFall();
};

// A letter that jiggles about its rest orientation for as long as it exists.
class JigglingLetter : public eg::Component {
public:
  float jiggleAmount = 0.1f;

  void onStart() override;
  eg::Routine wiggle();
};

// One star of the level-complete panel. Each activation grows it from nothing
// while it spins; then it jiggles like a JigglingLetter.
class LevelEndStar : public eg::Component {
public:
  eg::Color color = eg::Color::white();
  eg::MeshRenderer* mesh = nullptr;
  float jiggleAmount = 0.1f;

  void onEnable() override;
  void onStart() override;
  eg::Routine scaleUp();
  eg::Routine wiggle();

private:
  // The scale an interrupted appearance was growing to: a star hidden while
  // it is still tiny must come back at its real size, not at the tiny one.
  eg::Vec3 fullScale_{1};
  bool appearing_ = false;
};
