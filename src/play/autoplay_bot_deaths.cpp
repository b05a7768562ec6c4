// The autoplay bot's death report: one log line saying where on the road
// the gun died (which snippet of the level, how far into it), what it ran
// into (the block with a part at its trigger box: shape, place, the part's
// height band, whether a shot at muzzle height can hit it at all; or the
// enemy bullet at the gun and who fired it) and what the bot was aiming
// at. It is what tells a bot's fault from a level's.
#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/time.h"

#include "actors/enemy_gun.h"
#include "actors/gun.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "level/level_item_records.h"
#include "level/shooter_level_manager.h"
#include "play/autoplay_bot.h"
#include "play/autoplay_bot_aim.h"
#include "play/controller.h"

namespace {

// A bullet flies at the muzzle's height with this radius: a block whose top
// is lower passes under every shot.
constexpr float kMuzzleHeight = 0.95f;
constexpr float kBulletRadius = 0.2f;
// How far outside the gun's trigger a block may be and still count as the
// one it ran into (the block has been pushed a little since the contact).
constexpr float kTouchMargin = 0.25f;
// An enemy shot this near the gun at its death is taken for what hit it.
constexpr float kEnemyShotNear = 3;

struct SnippetPlace {
  int index = -1;  // in the level's list of snippets ("0" first)
  float into = 0;  // road distance from the snippet's start
};

// Where along the level's snippets a road distance falls.
SnippetPlace snippetAt(const ShooterLevelManager& manager, float distance) {
  SnippetPlace place;
  float start = 0;
  for (std::size_t i = 0; i < manager.levelItemStringSets.size(); ++i) {
    float startZ = 0, endZ = 0;
    for (const std::string& s : manager.levelItemStringSets[i]) {
      LevelItemRecord r;
      if (!parseRecord(s, r)) continue;
      if (r.type == LevelItemType::snippetStart) startZ = r.position.z;
      if (r.type == LevelItemType::snippetEnd) endZ = r.position.z;
    }
    const float length = endZ - startZ;
    place = {static_cast<int>(i), distance - start};
    if (distance < start + length) break;
    start += length;
  }
  return place;
}

// A block the gun ran into, and the height band of its part nearest the gun.
struct Touch {
  const AutoplaySighting* block = nullptr;
  float low = 0, high = 0;
};

// The block with a part inside (or just outside) the gun's trigger box; or,
// given the block the gun died of, that block wherever it has gone since.
Touch blockTouching(const ShooterPlaySceneController& c, const AutoplaySighting* known = nullptr) {
  Touch touch;
  const auto* trigger = c.gun->get<eg::BoxCollider>();
  if (!trigger) return touch;
  const eg::Vec3 lo = trigger->center() - trigger->size() / 2.0f - eg::Vec3{kTouchMargin};
  const eg::Vec3 hi = trigger->center() + trigger->size() / 2.0f + eg::Vec3{kTouchMargin};
  float nearest = std::numeric_limits<float>::max();
  for (const AutoplaySighting* s : AutoplaySighting::all()) {
    if (s->kind != AutoplaySighting::Kind::block) continue;
    if (known ? s != known : !s->node().activeInHierarchy()) continue;
    for (const AutoplaySighting::Part& part : s->parts) {
      const autoplay::PartView v =
          autoplay::viewPart(part.node->worldMatrix(), part.min, part.max, c.gun->position().y);
      eg::Vec3 pmin{std::numeric_limits<float>::max()}, pmax{-std::numeric_limits<float>::max()};
      for (const eg::Vec3& corner : v.box) {
        const eg::Vec3 local = c.gun->inverseTransformPoint(corner);
        pmin = glm::min(pmin, local);
        pmax = glm::max(pmax, local);
      }
      if (!known && (glm::any(glm::lessThan(pmax, lo)) || glm::any(glm::greaterThan(pmin, hi)))) continue;
      const float d = glm::length(v.middle - c.gun->position());
      if (d < nearest) {
        nearest = d;
        touch = {s, v.low, v.high};
      }
    }
  }
  return touch;
}

// The block sighting a node belongs to (itself or one of its parents).
const AutoplaySighting* blockOf(const eg::Node& n) {
  for (const eg::Node* p = &n; p; p = p->parent())
    if (const auto* s = p->get<AutoplaySighting>()) return s->kind == AutoplaySighting::Kind::block ? s : nullptr;
  return nullptr;
}

bool isEnemyBullet(const ShooterPlaySceneController& c, const eg::Node& n) {
  return std::find(c.enemyBullets.begin(), c.enemyBullets.end(), &n) != c.enemyBullets.end();
}

// The enemy bullet at the gun (the nearest live one within kEnemyShotNear).
const eg::Node* enemyBulletAt(const ShooterPlaySceneController& c) {
  const eg::Node* nearest = nullptr;
  float best = kEnemyShotNear;
  for (const eg::Node* b : c.enemyBullets)
    if (b && b->activeInHierarchy())
      if (const float d = glm::length(b->position() - c.gun->position()); d < best) {
        best = d;
        nearest = b;
      }
  return nearest;
}

// Who fired a bullet: the enemy gun or boss nearest the line it came along.
const AutoplaySighting* shooterOf(const eg::Node& bullet, eg::Vec3 velocity) {
  constexpr float kOffLine = 2.5f, kFarthest = 200;
  const float speed = glm::length(velocity);
  if (speed < 1e-4f) return nullptr;
  const eg::Vec3 back = -velocity / speed;
  const AutoplaySighting* shooter = nullptr;
  float best = kOffLine;
  for (const AutoplaySighting* s : AutoplaySighting::all()) {
    if (s->kind != AutoplaySighting::Kind::enemyGun && s->kind != AutoplaySighting::Kind::boss) continue;
    const eg::Vec3 d = s->node().position() - bullet.position();
    const float along = glm::dot(d, back);
    if (along < 0 || along > kFarthest) continue;
    eg::Vec3 off = d - back * along;
    off.y = 0;  // muzzles stand above the node's origin
    if (const float o = glm::length(off); o < best) {
      best = o;
      shooter = s;
    }
  }
  return shooter;
}

std::string fmt(const char* format, double a, double b = 0, double c = 0) {
  char buf[96];
  std::snprintf(buf, sizeof buf, format, a, b, c);
  return buf;
}

// "hit by an enemy bullet ... fired by ...", or the hazard it must have been.
std::string enemyShotReport(const eg::Node* bullet) {
  if (!bullet) return ": no block at the gun, so a hazard (layer 16)";
  const eg::Vec3 p = bullet->position();
  const auto* body = bullet->get<eg::RigidBody>();
  const eg::Vec3 v = body ? body->velocity() : eg::Vec3{0};
  std::string line = ": hit by an enemy bullet at " + fmt("(%.1f, %.1f, %.1f)", p.x, p.y, p.z) +
                     fmt(" flying %.1f a second", glm::length(v));
  if (const AutoplaySighting* shooter = shooterOf(*bullet, v)) {
    const eg::Vec3 s = shooter->node().position();
    line += ", fired by " + shooter->node().name() + fmt(" at (%.1f, %.1f, %.1f)", s.x, s.y, s.z);
    if (const auto* gun = shooter->node().get<EnemyGun>())
      line += gun->died ? " (destroyed since)" : " with " + std::to_string(gun->hitsTaken) + " hits taken";
  }
  return line;
}

// "ran into <block> at ...": where it is, its part's height band, how the bot saw it.
std::string blockReport(const ShooterPlaySceneController& c, const Touch& touch) {
  const AutoplaySighting& block = *touch.block;
  const eg::Vec3 p = block.node().position();
  const eg::Vec3 local = c.gun->inverseTransformPoint(p);
  std::string line = ": ran into " + block.node().name() + " at " + fmt("(%.1f, %.1f, %.1f)", p.x, p.y, p.z) +
                     fmt(", its part from %.2f to %.2f above the road", touch.low, touch.high) +
                     fmt(", %.2f right of the gun", local.x);
  if (touch.high < kMuzzleHeight - kBulletRadius) line += ", too low for a straight shot";
  if (block.laneFrames > 0)
    line += fmt(", in the lane from %.1f ahead for %.1f s, aimed at for %.1f s", block.laneEntryDistance,
                block.laneFrames / 60.0, block.aimedFrames / 60.0);
  else line += ", never seen in the lane";
  return line;
}

// Something deadly that is neither a block of the level nor an enemy bullet.
std::string otherKillerReport(const eg::Node& n) {
  const eg::Vec3 p = n.position();
  const std::string where = fmt(" at (%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  if (n.layer() == Gun::kDeadlyLayer) return ": ran into " + n.name() + where + ", a hazard (layer 16)";
  return ": ran into " + n.name() + where + " (layer " + std::to_string(n.layer()) + "), not a block of the level";
}

}  // namespace

void AutoplayBot::describeDeath(ShooterPlaySceneController& c) const {
  const float road = ShooterPlaySceneController::distancePlayerHasTravelled;
  std::string line = "Autoplay: died at frame " + std::to_string(eg::Time::frameCount()) + ", " + fmt("%.1f", road) +
                     " along the road";
  if (const auto* manager = world().findComponent<ShooterLevelManager>()) {
    const SnippetPlace p = snippetAt(*manager, road);
    line += " (snippet " + std::to_string(p.index) + " of the level's list, " + fmt("%.1f", p.into) + " into it)";
  }
  // The side cannons' boost drives the gun faster: less time for everything ahead.
  if (c.gunScript->forwardSpeed > Gun::normalForwardSpeed * 1.01f) line += " at boost speed";

  // What the gun's trigger met, as the gun recorded it (it may have been
  // thrown well away since); where that node is gone, what is at the gun now.
  const eg::Node* met = c.gunScript->killedBy ? world().findById(c.gunScript->killedBy) : nullptr;
  const AutoplaySighting* metBlock = met ? blockOf(*met) : nullptr;
  const AutoplaySighting* killer = nullptr;
  if (met && !metBlock) {
    line += isEnemyBullet(c, *met) ? enemyShotReport(met) : otherKillerReport(*met);
  } else if (const Touch touch = blockTouching(c, metBlock); touch.block) {
    killer = touch.block;
    line += blockReport(c, touch);
  } else {
    line += enemyShotReport(enemyBulletAt(c));
  }
  if (aimedAt_ && aimedAt_ != killer) line += "; the bot was aiming at " + aimedAt_->node().name();
  eg::log::info(line);
}
