/*
 * Fires one real bullet at a boss stripped of its guns, first with activated cleared, then left as
 * is, and prints the bullet's state and remaining core points.
 */
#include <gtest/gtest.h>
#include "actors/boss.h"
#include "content/templates.h"
#include "level/level_item_factory.h"
#include "play/play_scene_fixture.h"
using eg::test::PlayScene;
TEST(BossScratch, MovingBossTakesHits) {
  for (int moving : {0, 1}) {
    PlayScene s;
    s.frames(1);
    eg::Node& n = content::bossTarget(s.h.world);
    n.setPositionAndRotation(PlayScene::gun().node().position() + eg::Vec3{0, 0, 40}, eg::fromEuler(0, 180, 0));
    Boss& b = *n.get<Boss>();
    b.behaviorType = 9;
    s.frames(3);
    if (!moving) b.activated = false;
    // The core is immune while either gun has hit points.
    b.leftGunHp = b.rightGunHp = 0;
    b.leftGun->setActive(false);
    b.rightGun->setActive(false);
    s.frames(1);
    eg::Node& last = s.shootFrom(n.position() + eg::Vec3{0, 0.95f, -4});
    // A hit deactivates the bullet and ends the wait; otherwise it stops after 20 frames.
    for (int i = 0; i < 20 && last.activeSelf(); ++i) s.frames(1);
    printf("moving %d active %d hp %d\n", moving, last.activeSelf(), b.currentCoreHp);
  }
}
