// The level-progress panel as the play scene builds it: numbers and colours
// at set-up, ticks following the sections done, and the eased slides in and
// out of view.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "play/play_scene_fixture.h"
#include "ui/progress_meter.h"

using eg::test::Launch;
using eg::test::PlayScene;

namespace {

eg::Color firstVertex(const eg::MeshRenderer* r) { return r->mesh()->colors().front(); }
float y(const ProgressMeter& m) { return m.node().localPosition().y; }

// The panel's lowest point on screen at the current screen size, in pixels from the top.
float lowestPixel(const eg::World& world, const ProgressMeter& m) {
  const eg::Camera& camera = *world.find("MenuCamera")->get<eg::Camera>();
  float lowest = -1e9f;
  for (const eg::MeshRenderer* r : world.findComponents<eg::MeshRenderer>()) {
    if (!r->node().isDescendantOf(m.node())) continue;
    for (const eg::Vec3 corner : {r->mesh()->boundsMin(), r->mesh()->boundsMax()})
      lowest = std::max(lowest, camera.worldToScreenPoint(r->node().transformPoint(corner)).y);
  }
  return lowest;
}

}  // namespace

TEST(ProgressMeter, SetUpNumbersTheDiscsAndWaitsHiddenAboveTheView) {
  PlayScene s({.highestLevelCompleted = 6, .state = AppState::GameState::died});
  s.frames(1);
  ProgressMeter& m = *ProgressMeter::staticRef;
  EXPECT_EQ(m.tmCurrentLevel->text(), "7");
  EXPECT_EQ(m.tmNextLevel->text(), "8");
  EXPECT_EQ(m.tmNextLevel->color(), eg::Color::white());
  EXPECT_EQ(firstVertex(m.leftDisk), m.completeColor);
  EXPECT_EQ(firstVertex(m.rightDisk), m.incompleteColor);
  ASSERT_EQ(m.ticks.size(), 5u);
  for (const eg::MeshRenderer* t : m.ticks) EXPECT_EQ(firstVertex(t), m.incompleteColor);
  EXPECT_FLOAT_EQ(y(m), ProgressMeter::kHiddenY);
  for (auto [w, h] : {std::pair{540, 960}, {1080, 2340}, {768, 1024}}) {
    eg::Screen::setSize(w, h);
    s.frames(1);
    EXPECT_LT(lowestPixel(s.h.world, m), 0) << w << "x" << h;
  }
}

TEST(ProgressMeter, TicksFollowTheSectionsDoneAndFiveCompleteTheNextLevel) {
  PlayScene s({.state = AppState::GameState::died});
  s.frames(1);
  ProgressMeter& m = *ProgressMeter::staticRef;
  AppState::currentLevelSectionsCompleted = 3;
  m.reportNewNodesComplete();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(firstVertex(m.ticks[i]), i < 3 ? m.completeColor : m.incompleteColor) << i;
  EXPECT_EQ(firstVertex(m.rightDisk), m.incompleteColor);
  // Fewer sections later never sets a tick back.
  AppState::currentLevelSectionsCompleted = 1;
  m.reportNewNodesComplete();
  EXPECT_EQ(firstVertex(m.ticks[2]), m.completeColor);
  AppState::currentLevelSectionsCompleted = 5;
  m.reportNewNodesComplete();
  for (const eg::MeshRenderer* t : m.ticks) EXPECT_EQ(firstVertex(t), m.completeColor);
  EXPECT_EQ(firstVertex(m.rightDisk), m.completeColor);
  EXPECT_EQ(m.tmNextLevel->color(), eg::Color::black());
}

TEST(ProgressMeter, ShowHidesAtOnceThenSlidesInAndHideSlidesBack) {
  PlayScene s({.state = AppState::GameState::died});
  s.frames(1);
  ProgressMeter& m = *ProgressMeter::staticRef;
  m.node().setLocalPosition({0, 0.22f, 0});
  m.show(0.5f);  // scaled seconds: 15 frames at the play scene's time scale 2
  EXPECT_FLOAT_EQ(y(m), ProgressMeter::kHiddenY);
  s.frames(14);
  EXPECT_FLOAT_EQ(y(m), ProgressMeter::kHiddenY);
  s.frames(1 + 89);
  EXPECT_NEAR(y(m), m.notchProgressMeterY, 0.0006f);
  EXPECT_GT(y(m), m.notchProgressMeterY);
  // Shown, it sits inside the view at every shape.
  EXPECT_GT(lowestPixel(s.h.world, m), 0);

  m.hide(0);
  s.frames(120);
  EXPECT_NEAR(y(m), ProgressMeter::kHiddenY, 0.0006f);
  // Hiding a hidden panel ends at once after its delay: it stays where it is.
  m.node().setLocalPosition({0, ProgressMeter::kHiddenY, 0});
  m.hide(0);
  s.frames(2);
  EXPECT_FLOAT_EQ(y(m), ProgressMeter::kHiddenY);
}
