// The play scene "ShooterLevelScene": the camera behind and above the gun,
// the light, the level (track, blocks, catch volume), the player's gun on
// the start snippet, the controller with its pools, the whiteout overlay,
// and the menus and HUD on the menu layer (play_scene_menus.cpp,
// play_scene_hud.cpp).
#include "actors/gun.h"
#include "content/coins_and_shots.h"
#include "content/collision_layers.h"
#include "content/gun_models.h"
#include "content/play_scene_parts.h"
#include "content/player_gun.h"
#include "content/scenes.h"
#include "content/shooter_level.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/screen_overlay.h"
#include "play/controller.h"
#include "state/scene_names.h"

namespace content {

namespace {

// Looks down the track from gunToCameraDist behind and above the gun, the
// gun in the lower part of a portrait view and the track ahead above it.
constexpr float kCameraPitch = 36;
constexpr float kCameraFieldOfView = 66;

eg::Node& mainCamera(eg::World& world, eg::Vec3 offset) {
  eg::Node& n = world.createNode("MainCamera");
  n.setTag("MainCamera");
  n.setPosition(offset);
  n.setEulerAngles({kCameraPitch, 0, 0});
  auto& camera = n.add<eg::Camera>();
  camera.fieldOfView = kCameraFieldOfView;
  camera.nearClip = 0.5f;
  camera.farClip = 400;
  camera.cullingMask = eg::kAllLayers & ~eg::layerBit(layer::menus);
  return n;
}

// From above the viewer's left shoulder, so block faces read apart.
void sunlight(eg::World& world) {
  eg::Node& n = world.createNode("Sun");
  n.setEulerAngles({50, 30, 0});
  auto& light = n.add<eg::Light>();
  light.intensity = 0.7f;
  light.ambient = {0.5f, 0.5f, 0.52f, 1};
}

// The full-view fade, drawn last by the main camera so the menus stay on top.
void whiteout(eg::World& world, ShooterPlaySceneController& c) {
  eg::Node& n = world.createNode("WhiteoutQuad");
  auto& overlay = n.add<eg::ScreenOverlay>();
  c.whiteoutQuad = &n;
  c.whiteoutMaterial = overlay.material;
}

void wireGun(ShooterPlaySceneController& c, eg::Node& gun) {
  c.gun = &gun;
  c.gunScript = gun.get<Gun>();
  c.gunScript->gunModels = gun_models::all();
  c.bulletSpawnPoint = gun.find("BulletSpawnPoint");
  c.sideCannonBulletSpawnPoint1 = gun.find("SideCannonBulletSpawnPoint1");
  c.sideCannonBulletSpawnPoint2 = gun.find("SideCannonBulletSpawnPoint2");
  // Where the side cannons sit on the gun: the set's origin is the gun's.
  c.playerGunSideCannonPowerupHolder = &gun.world().createNode("SideCannonHolder", &gun);
  // Each pickup's cannon set stays on it, switched off, once its boost is over.
  c.playerGunSideCannonPowerupHolder->reserveChildren(16);
}

void buildPlayScene(eg::World& world) {
  eg::Node& camera = mainCamera(world, ShooterPlaySceneController::kCameraOffset);
  sunlight(world);
  addShooterLevel(world);
  // The start snippet is built at the origin heading +Z; the gun stands on it.
  eg::Node& gun = player_gun::vehicle(world);

  auto& c = world.createNode("ShooterPlaySceneController").add<ShooterPlaySceneController>();
  c.mainCamera = &camera;
  // The side cannons' stop on their way to the gun: close before the lens, a little low.
  eg::Node& showcase = world.createNode("SideCannonShowcase", &camera);
  showcase.setLocalPosition({0, -0.4f, 4});
  showcase.reserveChildren(2);  // a second pickup may arrive before the first set leaves
  c.cameraSideCannonPowerupHolder = &showcase;
  wireGun(c, gun);
  c.bulletTemplate = player_gun::bullet;
  coins_and_shots::addTo(world, c);
  whiteout(world, c);
  addMenusAndHud(world, c);
}

}  // namespace

void registerPlayScene() { eg::World::registerScene(GameScenes::kPlay, buildPlayScene); }

}  // namespace content
