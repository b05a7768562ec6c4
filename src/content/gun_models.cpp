// The six gun models. Pieces of one colour are merged into one mesh, built
// once and shared by every copy of the model until the model colours it.
#include "content/gun_models.h"

#include <functional>

#include "actors/generic_gun.h"
#include "content/player_gun.h"
#include "content/template_parts.h"
#include "content/ui_shapes.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

namespace content::gun_models {

namespace {

namespace prim = eg::primitives;
using eg::Color;
using eg::Vec3;
using ui::merge;

// ---- a model under construction
struct Model {
  eg::Node& root;
  GenericGun& gun;
  eg::Node& body;    // the Cube part; vehicle space
  eg::Node& barrel;  // upright frame inside the Cylinder part, origin at the breech

  // A coloured piece on `on`: the mesh is built on first use under `key`.
  void add(eg::Node& on, const char* key, const std::function<eg::MeshRef()>& build, Color color) {
    // The key names both the child node and the shared mesh. A key used again for another shape
    // would get the mesh already built under it, with the new build function ignored, so each key
    // carries its model's name as a prefix.
    eg::Node& n = parts::child(on, key);
    // The renderer and its colour are pushed as a pair, so entry i of GunColors belongs to entry i
    // of GunParts. The colour is just recorded here; the material starts as the plain lit default.
    gun.GunParts.push_back(&n.add<eg::MeshRenderer>(parts::shared(key, build), eg::Material::defaultLit()));
    gun.GunColors.push_back(color);
  }
};

// Creates the root with its GenericGun and the two part nodes, then hands back references to them.
// The nodes belong to the world, so a model function can drop its Model and still return the root.
Model startModel(eg::World& world, GunTypes type, const char* name) {
  eg::Node& root = world.createNode(name);
  auto& gun = root.add<GenericGun>();
  gun.GunType = type;
  eg::Node& cube = parts::child(root, "Cube");
  eg::Node& cylinder = parts::child(root, "Cylinder");
  // These pointers are how assembleAsOnTheVehicle later finds the two parts to move them.
  gun.Cube = &cube;
  gun.Cylinder = &cylinder;
  // The loader turns the Cylinder part by 90 degrees about Z; this frame
  // turns back, so the barrel is modelled upright along +Z.
  eg::Node& barrel = parts::child(cylinder, "Barrel", Vec3{0}, {0, 0, -90});
  // The order follows Model's fields. The last entry is the inner Barrel frame, not the Cylinder
  // node, so barrel pieces take part in the turn back.
  return {root, gun, cube, barrel};
}

// ---- shared shapes
// Caterpillar tracks either side: a straight run with a round wheel at each end.
eg::MeshRef tracks(float width, float height, float length, float x) {
  // The wheels add a radius at each end, so the straight run is shorter by the full height. With
  // height 0.4 and length 2.0, r is 0.2 and run 1.6: the wheels centre on z = 0.8 and -0.8 and
  // reach 1.0 and -1.0. The length must be greater than the height, or the run is not positive.
  const float r = height / 2, run = length - height;
  const auto side = [&](float sx) {
    // Everything is raised by r, so the underside rests at y = 0, the floor.
    return merge({{prim::box({width, height, run}), {sx, r, 0}},
                  {prim::rod(width, r, 10), {sx, r, run / 2}},
                  {prim::rod(width, r, 10), {sx, r, -run / 2}}});
  };
  // x is the centre line of a track, not its edge: 0.58 with width 0.32 puts the outer side at
  // 0.74.
  return merge({{side(-x)}, {side(x)}});
}

// A length of tube along +Z starting `from` the breech.
ui::Piece tube(float radius, float length, float from = 0, int segments = 10) {
  // The cylinder is centred on its own origin and stands along Y, so it is turned about X and
  // moved on by half its length. From 0.5 with length 0.2, it covers z = 0.5 to 0.7.
  return {prim::cylinder(radius, length, segments), {0, 0, from + length / 2}, {90, 0, 0}};
}

// A ring round the barrel at `z`.
ui::Piece band(float radius, float length, float z) { return tube(radius, length, z - length / 2); }

// Muzzle pieces are placed relative to this length and move with it; rings and boxes at plain z
// values stay put, measured from the breech.
constexpr float kLength = player_gun::kBarrelLength;

}  // namespace

// ---------------------------------------------------------------- GUN1 Trooper
eg::Node& trooper(eg::World& world) {
  Model m = startModel(world, GunTypes::GUN1, "GunModel1_Trooper");
  // The hull must be added first and the barrel second, because debris takes its colours from
  // elements 0 and 1. The same order holds in the other five models.
  m.add(m.body, "Trooper.Hull",
        [] {
          // The layers stack without gaps: chassis from y = 0.21 to 0.51, deck to 0.63, turret
          // ring to 0.89, then the dome, flattened to 0.45 of its height.
          return merge({{prim::box({0.86f, 0.3f, 1.8f}), {0, 0.36f, 0}},
                        {prim::box({1.5f, 0.12f, 1.84f}), {0, 0.57f, -0.02f}},
                        {prim::cylinder(0.42f, 0.26f, 14), {0, 0.76f, -0.1f}},
                        {prim::dome(0.42f, 14, 3), {0, 0.89f, -0.1f}, {0, 0, 0}, {1, 0.45f, 1}}});
        },
        {0.42f, 0.55f, 0.27f});
  m.add(m.barrel, "Trooper.Barrel",
        [] {
          return merge({tube(0.085f, kLength), {prim::box({0.32f, 0.24f, 0.16f}), {0, 0, 0.2f}}});
        },
        {0.3f, 0.32f, 0.34f});
  m.add(m.body, "Trooper.Tracks", [] { return tracks(0.32f, 0.4f, 2.0f, 0.58f); }, {0.15f, 0.15f, 0.16f});
  m.add(m.body, "Trooper.Trim",
        [] {
          return merge({{prim::cylinder(0.14f, 0.08f, 10), {0.15f, 1.08f, -0.25f}},
                        {prim::box({0.5f, 0.1f, 0.25f}), {0, 0.68f, -0.8f}},
                        {prim::box({0.14f, 0.08f, 0.06f}), {-0.52f, 0.64f, 0.92f}},
                        {prim::box({0.14f, 0.08f, 0.06f}), {0.52f, 0.64f, 0.92f}}});
        },
        {0.86f, 0.78f, 0.55f});
  // Centred half its length short of the end, the ring finishes flush with the muzzle.
  m.add(m.barrel, "Trooper.Muzzle", [] { return merge({band(0.11f, 0.14f, kLength - 0.07f)}); }, {0.18f, 0.19f, 0.2f});
  return m.root;
}

// ---------------------------------------------------------------- GUN2 Hornet
eg::Node& hornet(eg::World& world) {
  Model m = startModel(world, GunTypes::GUN2, "GunModel2_Hornet");
  m.add(m.body, "Hornet.Hull",
        [] {
          // The box ends at z = 0.55, exactly where the ramp begins (0.8 less half of 0.5).
          // Changing either depth means moving the other piece.
          return merge({{prim::box({1.36f, 0.32f, 1.5f}), {0, 0.44f, -0.2f}},
                        {prim::ramp({1.36f, 0.32f, 0.5f}), {0, 0.44f, 0.8f}, {0, 180, 0}},
                        {prim::cylinder(0.44f, 0.26f, 6), {0, 0.73f, -0.15f}},
                        {prim::cylinder(0.3f, 0.1f, 6), {0, 0.91f, -0.15f}}});
        },
        {1.0f, 0.78f, 0.08f});
  m.add(m.barrel, "Hornet.Barrel", [] { return merge({tube(0.065f, kLength + 0.05f)}); }, {0.12f, 0.12f, 0.13f});
  m.add(m.body, "Hornet.Tracks", [] { return tracks(0.26f, 0.34f, 1.95f, 0.6f); }, {0.1f, 0.1f, 0.1f});
  m.add(m.body, "Hornet.Stripes",
        [] {
          // The stripes are thin slabs from y = 0.60 to 0.62, resting on the hull's top at 0.60.
          // They are separate from the hull mesh because a mesh has one colour.
          return merge({{prim::box({0.14f, 0.02f, 0.55f}), {-0.42f, 0.61f, -0.68f}, {0, 35, 0}},
                        {prim::box({0.14f, 0.02f, 0.55f}), {0, 0.61f, -0.68f}, {0, 35, 0}},
                        {prim::box({0.14f, 0.02f, 0.55f}), {0.42f, 0.61f, -0.68f}, {0, 35, 0}},
                        {prim::cylinder(0.31f, 0.02f, 6), {0, 0.97f, -0.15f}, {0, 0, 0}, {0.5f, 1, 0.5f}}});
        },
        {0.08f, 0.08f, 0.08f});
  m.add(m.barrel, "Hornet.Brake",
        [] {
          // The brake reaches 0.04 past kLength, and the barrel was made 0.05 longer so its dark
          // tip still shows.
          return merge({{prim::box({0.24f, 0.1f, 0.18f}), {0, 0, kLength - 0.05f}}, band(0.1f, 0.2f, 0.2f)});
        },
        {1.0f, 0.78f, 0.08f});
  return m.root;
}

// ---------------------------------------------------------------- GUN3 Glacier
eg::Node& glacier(eg::World& world) {
  Model m = startModel(world, GunTypes::GUN3, "GunModel3_Glacier");
  m.add(m.body, "Glacier.Hull",
        [] {
          return merge({{prim::sphere(0.5f, 14, 8), {0, 0.48f, 0}, {0, 0, 0}, {1.3f, 0.44f, 1.9f}},
                        {prim::sphere(0.34f, 12, 8), {0, 0.86f, -0.1f}}});
        },
        {0.92f, 0.96f, 1.0f});
  m.add(m.barrel, "Glacier.Barrel", [] { return merge({tube(0.075f, kLength)}); }, {0.15f, 0.72f, 0.95f});
  m.add(m.body, "Glacier.Pods",
        [] {
          const auto pod = [](float x) {
            // The end spheres share the cylinder's radius and sit at its ends, 0.85 either way,
            // which rounds it into a capsule. The fin's x is half the pod's, so the sign of x
            // mirrors both.
            return merge({{prim::cylinder(0.16f, 1.7f, 10), {x, 0.28f, 0}, {90, 0, 0}},
                          {prim::sphere(0.16f, 10, 6), {x, 0.28f, 0.85f}},
                          {prim::sphere(0.16f, 10, 6), {x, 0.28f, -0.85f}},
                          {prim::box({0.05f, 0.32f, 0.36f}), {x * 0.5f, 0.78f, -0.72f}}});
          };
          return merge({{pod(-0.68f)}, {pod(0.68f)}});
        },
        {0.55f, 0.82f, 1.0f});
  m.add(m.barrel, "Glacier.Coils",
        [] {
          const auto coil = [](float z) { return ui::Piece{prim::torus(0.13f, 0.035f, 12, 6), {0, 0, z}, {90, 0, 0}}; };
          return merge({coil(0.5f), coil(0.8f), coil(1.1f), band(0.1f, 0.08f, kLength - 0.04f)});
        },
        {0.95f, 0.98f, 1.0f});
  return m.root;
}

// ---------------------------------------------------------------- GUN4 Inferno
eg::Node& inferno(eg::World& world) {
  Model m = startModel(world, GunTypes::GUN4, "GunModel4_Inferno");
  m.add(m.body, "Inferno.Hull",
        [] {
          return merge({{prim::ramp({1.2f, 0.5f, 1.9f}), {0, 0.45f, 0}, {0, 180, 0}},
                        {prim::box({0.9f, 0.2f, 1.9f}), {0, 0.3f, 0}},
                        {prim::cylinder(0.3f, 0.36f, 12), {0, 0.6f, -0.3f}},
                        {prim::box({0.62f, 0.3f, 0.62f}), {0, 0.88f, -0.3f}, {0, 45, 0}}});
        },
        {0.82f, 0.12f, 0.1f});
  m.add(m.barrel, "Inferno.Barrel",
        [] {
          // The tube stops 0.1 short to leave room for the flare. The cone is turned by -90
          // degrees, not 90, so its tip points back to the breech and its wide end forms the
          // mouth.
          return merge(
              {tube(0.1f, kLength - 0.1f), {prim::cone(0.17f, 0.25f, 10), {0, 0, kLength - 0.02f}, {-90, 0, 0}}});
        },
        {1.0f, 0.6f, 0.12f});
  m.add(m.body, "Inferno.Tracks", [] { return tracks(0.3f, 0.4f, 2.0f, 0.6f); }, {0.18f, 0.1f, 0.09f});
  m.add(m.body, "Inferno.Fins",
        [] {
          // Swept back and leaning out, like a racer's tail fins.
          return merge({{prim::box({0.05f, 0.34f, 0.26f}), {-0.48f, 0.8f, -0.78f}, {-25, 0, 20}},
                        {prim::box({0.05f, 0.34f, 0.26f}), {0.48f, 0.8f, -0.78f}, {-25, 0, -20}},
                        {prim::cylinder(0.08f, 0.2f, 8), {-0.25f, 0.52f, -0.98f}, {90, 0, 0}},
                        {prim::cylinder(0.08f, 0.2f, 8), {0.25f, 0.52f, -0.98f}, {90, 0, 0}}});
        },
        {1.0f, 0.6f, 0.12f});
  m.add(m.barrel, "Inferno.Bands",
        [] {
          return merge({band(0.12f, 0.06f, 0.4f), band(0.12f, 0.06f, 0.8f)});
        },
        {0.2f, 0.2f, 0.2f});
  return m.root;
}

// ---------------------------------------------------------------- GUN5 Phantom
eg::Node& phantom(eg::World& world) {
  Model m = startModel(world, GunTypes::GUN5, "GunModel5_Phantom");
  m.add(m.body, "Phantom.Hull",
        [] {
          // Scaling X and Z differently stretches the six-sided discs lengthwise while Y keeps its
          // height.
          return merge({{prim::cylinder(0.5f, 0.28f, 6), {0, 0.42f, 0}, {0, 0, 0}, {1.5f, 1, 2.0f}},
                        {prim::cylinder(0.5f, 0.14f, 6), {0, 0.63f, -0.05f}, {0, 0, 0}, {1.0f, 1, 1.4f}},
                        {prim::dome(0.38f, 14, 4), {0, 0.7f, -0.15f}}});
        },
        {0.45f, 0.22f, 0.72f});
  m.add(m.barrel, "Phantom.Barrel",
        [] {
          return merge({{prim::box({0.16f, 0.14f, kLength}), {0, 0, kLength / 2}}});
        },
        {0.8f, 0.82f, 0.88f});
  m.add(m.body, "Phantom.Pads",
        [] {
          // The pads span y = 0.11 to 0.21, clear of the floor and 0.07 below the hull's underside
          // at 0.28, which gives the hovering look.
          const auto pad = [](float x, float z) { return ui::Piece{prim::cylinder(0.2f, 0.1f, 12), {x, 0.16f, z}}; };
          return merge({pad(-0.52f, 0.55f), pad(0.52f, 0.55f), pad(-0.52f, -0.6f), pad(0.52f, -0.6f)});
        },
        {1.0f, 0.3f, 0.8f});
  m.add(m.body, "Phantom.Wings",
        [] {
          // The opposite roll angles raise the outer edge of each wing.
          return merge({{prim::box({0.4f, 0.05f, 0.34f}), {-0.68f, 0.46f, -0.5f}, {0, 0, -10}},
                        {prim::box({0.4f, 0.05f, 0.34f}), {0.68f, 0.46f, -0.5f}, {0, 0, 10}}});
        },
        {0.8f, 0.82f, 0.88f});
  m.add(m.barrel, "Phantom.Glow",
        [] {
          // The strip's underside meets the barrel's top at y = 0.07, and it stops 0.1 short of
          // both ends.
          return merge({{prim::box({0.05f, 0.03f, kLength - 0.2f}), {0, 0.085f, kLength / 2}},
                        {prim::box({0.22f, 0.18f, 0.12f}), {0, 0, kLength}}});
        },
        {1.0f, 0.3f, 0.8f});
  return m.root;
}

// ---------------------------------------------------------------- GUN6 Titan
eg::Node& titan(eg::World& world) {
  Model m = startModel(world, GunTypes::GUN6, "GunModel6_Titan");
  m.add(m.body, "Titan.Hull",
        [] {
          // The skirts' inner faces at x = 0.78 overlap the tracks' outer sides at 0.80, so no gap
          // shows between them.
          return merge({{prim::box({1.0f, 0.38f, 1.9f}), {0, 0.44f, 0}},
                        {prim::box({0.08f, 0.28f, 1.8f}), {-0.82f, 0.44f, 0}},
                        {prim::box({0.08f, 0.28f, 1.8f}), {0.82f, 0.44f, 0}},
                        {prim::box({1.64f, 0.06f, 1.84f}), {0, 0.6f, 0}},
                        {prim::box({1.0f, 0.34f, 0.9f}), {0, 0.82f, -0.2f}},
                        {prim::ramp({1.0f, 0.34f, 0.3f}), {0, 0.82f, 0.4f}, {0, 180, 0}}});
        },
        {0.92f, 0.7f, 0.2f});
  m.add(m.barrel, "Titan.Barrel", [] { return merge({tube(0.12f, kLength)}); }, {0.3f, 0.31f, 0.34f});
  m.add(m.body, "Titan.Tracks", [] { return tracks(0.36f, 0.44f, 2.0f, 0.62f); }, {0.2f, 0.21f, 0.23f});
  m.add(m.body, "Titan.Trim",
        [] {
          return merge({{prim::cylinder(0.16f, 0.12f, 10), {-0.25f, 1.05f, -0.4f}},
                        {prim::box({0.7f, 0.04f, 0.3f}), {0, 0.64f, -0.75f}}});
        },
        {0.3f, 0.31f, 0.34f});
  m.add(m.barrel, "Titan.Brake",
        [] {
          return merge({band(0.17f, 0.32f, 0.71f), {prim::box({0.34f, 0.18f, 0.22f}), {0, 0, kLength - 0.02f}}});
        },
        {0.92f, 0.7f, 0.2f});
  return m.root;
}

// The order must follow GunTypes: GUN3 looks up element 2, glacier. These are the building
// functions; no model is created until one is instantiated.
std::vector<eg::Template> all() { return {trooper, hornet, glacier, inferno, phantom, titan}; }

// The parts where the vehicle's holders put them (see content/player_gun.h):
// the body round the origin, the barrel from its breech, turned as loaded.
void assembleAsOnTheVehicle(eg::Node& model, const GenericGun& gun) {
  // A part that is null is skipped and the other is still placed.
  if (gun.Cube) {
    gun.Cube->setParent(&model, false);
    // The part now hangs directly from the model's root, so the holder's position is added to the
    // part's own offset within it. The pose is set after the new parent because local values are
    // relative to that parent.
    gun.Cube->setLocalPosition(player_gun::kCubeHolderPosition + eg::Vec3{0.5f, 0, 0});
    gun.Cube->setLocalRotation(eg::Quat{1, 0, 0, 0});
  }
  if (gun.Cylinder) {
    gun.Cylinder->setParent(&model, false);
    gun.Cylinder->setLocalPosition(player_gun::kCylinderHolderPosition + eg::Vec3{0, -1.2f, 0});
    // This turn cancels the Barrel frame's -90 degrees. Without it the barrel would lie rolled on
    // its side, with Titan's brake 0.34 high and 0.18 wide instead of the reverse.
    gun.Cylinder->setLocalEulerAngles({0, 0, 90});
  }
}

}  // namespace content::gun_models
