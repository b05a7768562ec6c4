// The six gun models, loaded onto the real player vehicle the way the game
// loads them: parts and colours, where the body and barrel sit, and that
// each model looks unlike the others.
#include <gtest/gtest.h>

#include <set>

#include "actors/generic_gun.h"
#include "actors/gun.h"
#include "content/gun_models.h"
#include "content/player_gun.h"
#include "engine/platform/key_value_store.h"
#include "engine/render/mesh_renderer.h"
#include "state/app_state.h"
#include "support/headless.h"

namespace {

using eg::Vec3;

// World-space bounds of every mesh under `n`.
struct Bounds {
  Vec3 min{1e9f}, max{-1e9f};
  void add(const eg::Node& n) {
    if (auto* r = n.get<eg::MeshRenderer>(); r && r->mesh())
      for (const Vec3& p : r->mesh()->positions()) {
        const Vec3 w = n.transformPoint(p);
        min = glm::min(min, w);
        max = glm::max(max, w);
      }
    for (const eg::Node* c : n.children()) add(*c);
  }
};

class GunModelsTest : public ::testing::Test {
protected:
  GunModelsTest() {
    AppState::resetForNewProcess();
    eg::KeyValueStore::setCurrent(store.get());
    AppState::LoadStoredProgress();
  }
  ~GunModelsTest() override {
    h.world.destroyAll();
    eg::KeyValueStore::setCurrent(nullptr);
  }

  // The vehicle wearing `type`, after its set-up and the model's.
  Gun& vehicleWith(GunTypes type) {
    AppState::SelectedGun(type);
    eg::Node& vehicle = content::player_gun::vehicle(h.world);
    Gun& gun = *vehicle.get<Gun>();
    gun.gunModels = content::gun_models::all();
    h.frames(1);
    return gun;
  }

  std::unique_ptr<eg::KeyValueStore> store = eg::KeyValueStore::inMemory();
  eg::test::Headless h;
};

TEST_F(GunModelsTest, EachModelIsItsGunWithBodyBarrelAndColouredParts) {
  const auto models = content::gun_models::all();
  ASSERT_EQ(models.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i + 1);
    eg::Node& root = models[i](h.world);
    auto* gun = root.get<GenericGun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(static_cast<int>(gun->GunType), i + 1);
    ASSERT_NE(gun->Cube, nullptr);
    ASSERT_NE(gun->Cylinder, nullptr);
    ASSERT_GE(gun->GunParts.size(), 2u);
    ASSERT_EQ(gun->GunParts.size(), gun->GunColors.size());
    // Part 0 is on the body and part 1 on the barrel: the debris takes their colours.
    EXPECT_TRUE(gun->GunParts[0]->node().isDescendantOf(*gun->Cube));
    EXPECT_TRUE(gun->GunParts[1]->node().isDescendantOf(*gun->Cylinder));
    h.frames(1);
    for (std::size_t p = 0; p < gun->GunParts.size(); ++p)
      for (const eg::Color& c : gun->GunParts[p]->mesh()->colors()) ASSERT_EQ(c, gun->GunColors[p]) << p;
  }
}

TEST_F(GunModelsTest, OnTheVehicleTheBodyStandsOnItsFootprintAndTheBarrelReachesTheMuzzle) {
  namespace pg = content::player_gun;
  for (int type = 1; type <= 6; ++type) {
    SCOPED_TRACE(type);
    Gun& gun = vehicleWith(static_cast<GunTypes>(type));
    ASSERT_NE(gun.currentGun, nullptr);
    EXPECT_EQ(static_cast<int>(gun.currentGun->GunType), type);
    const Vec3 origin = gun.node().position();

    Bounds body;
    body.add(*gun.currentGun->Cube);
    // On the floor, or hovering just above it.
    EXPECT_GT(body.min.y - origin.y, -0.01f);
    EXPECT_LT(body.min.y - origin.y, 0.15f);
    EXPECT_LT(body.max.y - origin.y, pg::kBarrelHeight + 0.45f);
    EXPECT_LT(std::abs(body.min.x - origin.x), pg::kBodyFootprint.x / 2 + 0.15f);
    EXPECT_LT(body.max.x - origin.x, pg::kBodyFootprint.x / 2 + 0.15f);
    EXPECT_LT(std::abs(body.min.z - origin.z), pg::kBodyFootprint.z / 2 + 0.1f);
    EXPECT_LT(body.max.z - origin.z, pg::kBodyFootprint.z / 2 + 0.1f);

    // The barrel runs forward along its axis from the breech to just short of the muzzle point.
    Bounds barrel;
    barrel.add(*gun.currentGun->Cylinder);
    const Vec3 centre = (barrel.min + barrel.max) * 0.5f - origin;
    EXPECT_NEAR(centre.x, 0, 0.01f);
    EXPECT_NEAR(centre.y, pg::kBarrelHeight, 0.1f);
    EXPECT_NEAR(barrel.max.z - origin.z, pg::kMuzzle.z, 0.2f);
    EXPECT_LT(barrel.max.z - origin.z, pg::kMuzzle.z);
    EXPECT_LT(barrel.max.y - barrel.min.y, 0.5f);
    gun.node().destroy();
    h.frames(1);
  }
}

TEST_F(GunModelsTest, NoTwoModelsShareTheirColoursOrTheirShape) {
  std::set<std::tuple<float, float, float>> bodyColours;
  std::set<std::tuple<float, float, float>> barrelColours;
  std::set<int> vertexCounts;
  for (const eg::Template& t : content::gun_models::all()) {
    const GenericGun& gun = *t(h.world).get<GenericGun>();
    const eg::Color body = gun.GunColors[0], barrel = gun.GunColors[1];
    bodyColours.insert({body.r, body.g, body.b});
    barrelColours.insert({barrel.r, barrel.g, barrel.b});
    int vertices = 0;
    for (const eg::MeshRenderer* part : gun.GunParts) vertices += part->mesh()->vertexCount();
    vertexCounts.insert(vertices);
    // Body and barrel stand apart from each other.
    EXPECT_GT(std::abs(body.r - barrel.r) + std::abs(body.g - barrel.g) + std::abs(body.b - barrel.b), 0.3f);
  }
  EXPECT_EQ(bodyColours.size(), 6u);
  EXPECT_EQ(vertexCounts.size(), 6u);
  EXPECT_GE(barrelColours.size(), 5u);
}

}  // namespace
