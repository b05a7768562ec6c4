// The first level's hint on the real scene: it waits for the road to show,
// stays while the player has not fired, goes at the first shot, and never
// shows on a later level.
#include <gtest/gtest.h>

#include "engine/render/text_mesh.h"
#include "play/play_scene_fixture.h"
#include "ui/first_run_hint.h"

using eg::test::PlayScene;
using GS = AppState::GameState;

namespace {
const eg::Node& art(PlayScene& s) { return *s.h.world.find("FirstRunHint")->get<FirstRunHint>()->art; }
}  // namespace

TEST(FirstRunHint, ShowsOnLevelOneFromTheRoadUntilTheFirstShot) {
  PlayScene s({.state = GS::died});
  s.frames(60);
  EXPECT_FALSE(art(s).activeSelf()) << "over the intro's white";
  s.frames(150);  // the fade has half cleared, firing is enabled
  ASSERT_TRUE(art(s).activeInHierarchy());
  const eg::Node& hint = *s.h.world.find("FirstRunHint");
  EXPECT_EQ(hint.find("Art/Text")->get<eg::TextMesh>()->text(), "HOLD TO FIRE, SLIDE TO AIM");
  // The finger slides while the player waits.
  const float x0 = hint.find("Art/Finger")->localPosition().x;
  s.frames(20);
  EXPECT_NE(hint.find("Art/Finger")->localPosition().x, x0);

  s.press(270);
  s.frames(20);
  ASSERT_TRUE(PlayScene::controller().firstShotFired);
  EXPECT_FALSE(art(s).activeSelf());
  s.release();
  s.frames(30);
  EXPECT_FALSE(art(s).activeSelf()) << "a lifted finger does not bring it back";
}

TEST(FirstRunHint, NeverShowsOnALaterLevel) {
  PlayScene s({.highestLevelCompleted = 1, .state = GS::died});
  for (int i = 0; i < 30; ++i) {
    s.frames(10);
    ASSERT_FALSE(art(s).activeSelf()) << i;
  }
}
