// Panels of the title and level-complete screens that colour themselves once
// at set-up: the star panel, the title panel and the title screen's gun picture.
#pragma once
#include "engine/core/component.h"
#include "engine/render/mesh_renderer.h"

// The panel behind the three level-complete stars.
class StarHolder : public eg::Component {
public:
  eg::MeshRenderer* bg = nullptr;
  eg::MeshRenderer* star1 = nullptr;
  eg::MeshRenderer* star2 = nullptr;
  eg::MeshRenderer* star3 = nullptr;

  static constexpr eg::Color kStarYellow{1, 0.92156863f, 0.015686275f, 1};

  void onStart() override;
};

// The panel behind the game's title.
class TitlePanel : public eg::Component {
public:
  eg::MeshRenderer* theMesh = nullptr;

  void onStart() override;
};

// The gun picture of the title screen: a body and a barrel whose vertices
// each get a slightly different shade, so the flat colours look hand-painted.
class IntroScreenGunGraphic : public eg::Component {
public:
  eg::MeshRenderer* cubeMesh = nullptr;
  eg::MeshRenderer* cylinderMesh = nullptr;
  eg::Color cubeColor = eg::Color::white();
  eg::Color cylinderColor = eg::Color::white();

  void onStart() override;
};
