// Power-up button templates.
#include "content/powerup_buttons.h"

#include "actors/side_cannons.h"
#include "content/powerup_look.h"
#include "engine/physics/collider.h"
#include "engine/render/primitives.h"
#include "play/controller.h"
#include "ui/powerup_buttons.h"

namespace content {

namespace {

namespace prim = eg::primitives;

// The press box, rim and caption follow this radius, but the missile and barrel models have fixed
// sizes and must be refitted by hand if it shrinks.
constexpr float kRadius = 0.58f;
constexpr float kDepth = 0.28f;
constexpr eg::Color kMissilePuck{0.85f, 0.18f, 0.14f, 1};
constexpr eg::Color kTripleShotPuck{0.16f, 0.42f, 0.92f, 1};
constexpr eg::Color kRim{1, 1, 1, 1};
constexpr eg::Color kMissileWhite{0.95f, 0.95f, 0.92f, 1};
constexpr eg::Color kNoseRed{0.9f, 0.1f, 0.1f, 1};
constexpr eg::Color kFlame{1, 0.75f, 0.15f, 1};

// Lit, so the puck's edge catches the light as it twists.
eg::MeshRenderer& solid(eg::Node& n, eg::MeshRef mesh, eg::Color color) {
  // The colour is written into the mesh itself, so pass a freshly built one: a shared mesh would
  // change colour for its other users too. It has to happen before the move below empties the
  // reference.
  mesh->setColor(color);
  return n.add<eg::MeshRenderer>(std::move(mesh), ui::shadedMaterial());
}

// The puck faces the camera (its axis along -Z); `face` is its front, where models go.
eg::Node& puck(eg::Node& parent, const char* name, eg::Vec3 position, eg::Color color, const char* caption) {
  eg::World& world = parent.world();
  eg::Node& button = ui::node(world, &parent, name, position);
  // The box sits on the button node, beside the behaviour added later, and reaches down to y =
  // -0.58; the caption at -0.78 lies outside it.
  button.add<eg::BoxCollider>().setSize({2 * kRadius, 2 * kRadius, kDepth});
  // Only this child is turned, so the box, caption and face keep the button's own upright axes.
  solid(ui::node(world, &button, "Puck"), prim::cylinder(kRadius, kDepth, 28), color)
      .node()
      .setLocalEulerAngles({90, 0, 0});
  solid(ui::node(world, &button, "Rim", {0, 0, -kDepth / 2}), prim::torus(kRadius - 0.03f, 0.045f, 28, 6), kRim)
      .node()
      .setLocalEulerAngles({90, 0, 0});
  ui::label(button, "Caption", caption, 0.2f, eg::Color::white(), {0, -kRadius - 0.2f, 0});
  return button;
}

// Lies at z = -0.14 - 0.12 = -0.26, so a part reaching up to 0.12 back from it stays clear of the
// puck's front. Each call creates another node, so call it once per button.
eg::Node& face(eg::Node& button) { return ui::node(button.world(), &button, "Face", {0, 0, -kDepth / 2 - 0.12f}); }

// A missile diving to the lower right, with its flame.
void missileModel(eg::Node& button) {
  eg::World& world = button.world();
  eg::Node& model = ui::node(world, &face(button), "Missile");
  // The parts below are built upright along Y; this one turn tilts them together.
  model.setLocalEulerAngles({0, 0, -45});
  solid(ui::node(world, &model, "Body"), prim::cylinder(0.1f, 0.55f, 12), kMissileWhite);
  solid(ui::node(world, &model, "Nose", {0, 0.4f, 0}), prim::cone(0.1f, 0.25f, 12), kNoseRed);
  solid(ui::node(world, &model, "Fins", {0, -0.22f, 0}), prim::box({0.34f, 0.16f, 0.03f}), kNoseRed);
  solid(ui::node(world, &model, "Flame", {0, -0.36f, 0}), prim::cone(0.08f, 0.22f, 10), kFlame)
      .node()
      .setLocalEulerAngles({180, 0, 0});
}

// Three barrels fanned out, the middle one longest.
void tripleShotModel(eg::Node& button) {
  eg::World& world = button.world();
  eg::Node& model = face(button);
  for (int i = -1; i <= 1; ++i) {
    eg::Node& barrel = ui::node(world, &model, "Barrel", {0.2f * static_cast<float>(i), -0.05f, 0});
    // The turn opposes the offset: the barrel at x = -0.2 turns by +14 and the one at 0.2 by -14,
    // so the tops spread and the lower ends draw together behind the mount.
    barrel.setLocalEulerAngles({0, 0, -14.0f * static_cast<float>(i)});
    solid(barrel, prim::cylinder(0.075f, i == 0 ? 0.6f : 0.48f, 10), kCannonMetal);
  }
  solid(ui::node(world, &model, "Mount", {0, -0.3f, 0}), prim::box({0.62f, 0.12f, 0.16f}), kCannonTubes);
}

}  // namespace

eg::Node& makeMissileButton(eg::Node& parent, eg::Vec3 position) {
  eg::Node& button = puck(parent, "MissileButton", position, kMissilePuck, "AIR STRIKE");
  missileModel(button);
  button.add<MissileActivationButton>();
  return button;
}

eg::Node& makeTripleShotButton(eg::Node& parent, eg::Vec3 position) {
  eg::Node& button = puck(parent, "TripleShotButton", position, kTripleShotPuck, "TRIPLE SHOT");
  tripleShotModel(button);
  button.add<TripleShotActivationButton>();
  return button;
}

// Needs the controller's gun set first, as the play scene does; without it the buttons are still
// made but the side cannon set is not.
void addPowerupButtons(eg::Node& menuRoot, ShooterPlaySceneController& c) {
  c.missilePowerupButton = &makeMissileButton(menuRoot);
  c.tripleShotPowerupButton = &makeTripleShotButton(menuRoot);
  // Appears above the track ahead of the gun, then flies to the camera.
  if (c.gun) c.tripleShotSideCannons = &makeSideCannonSet(*c.gun, {0, 2.5f, 5}, 0.6f).node();
}

}  // namespace content
