// The autoplay bot's death report: one log line saying where on the road
// the gun died (which snippet of the level, how far into it), what it ran
// into (the block overlapping its trigger: shape, place, size, height band,
// whether a bullet at muzzle height can hit it at all) and what the bot was
// aiming at. It is what tells a bot's fault from a level's.
#include <cstdio>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/time.h"

#include "actors/gun.h"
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
constexpr float kTouchMargin = 0.6f;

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

std::string fmt(const char* format, double a, double b = 0, double c = 0) {
  char buf[96];
  std::snprintf(buf, sizeof buf, format, a, b, c);
  return buf;
}

}  // namespace

void AutoplayBot::describeDeath(ShooterPlaySceneController& c) const {
  const eg::Vec3 gunPos = c.gun->position();
  const float road = ShooterPlaySceneController::distancePlayerHasTravelled;
  std::string line = "Autoplay: died at frame " + std::to_string(eg::Time::frameCount()) + ", " + fmt("%.1f", road) +
                     " along the road";
  if (const auto* manager = world().findComponent<ShooterLevelManager>()) {
    const SnippetPlace p = snippetAt(*manager, road);
    line += " (snippet " + std::to_string(p.index) + " of the level's list, " + fmt("%.1f", p.into) + " into it)";
  }

  // The block nearest the gun among those touching its trigger box.
  const eg::Vec3 forward = autoplay::directionOf(c.gunRotOffset);
  const autoplay::Road lane(gunPos - forward * 2.0f, forward, 6);
  const AutoplaySighting* killer = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (const AutoplaySighting* s : AutoplaySighting::all()) {
    if (s->kind != AutoplaySighting::Kind::block || !s->node().activeInHierarchy()) continue;
    const autoplay::Corners box = autoplay::worldCorners(s->meshNode->worldMatrix(), s->localMin, s->localMax);
    if (!lane.crossing(box, kLaneHalfWidth + kTouchMargin, 0)) continue;
    float low = box[0].y;
    for (const eg::Vec3& corner : box) low = std::min(low, corner.y);
    if (low > gunPos.y + kGunTop + kTouchMargin) continue;
    const float d = glm::length(s->node().position() - gunPos);
    if (d < nearest) {
      nearest = d;
      killer = s;
    }
  }
  if (!killer) {
    line += ": no block at the gun, so an enemy shot or a hazard (layer 16)";
  } else {
    const autoplay::Corners box = autoplay::worldCorners(killer->meshNode->worldMatrix(), killer->localMin, killer->localMax);
    eg::Vec3 lo = box[0], hi = box[0];
    for (const eg::Vec3& corner : box) {
      lo = glm::min(lo, corner);
      hi = glm::max(hi, corner);
    }
    const eg::Vec3 p = killer->node().position();
    const float lateral = glm::dot(p - gunPos, eg::Vec3{forward.z, 0, -forward.x});
    line += ": ran into " + killer->node().name() + " at " + fmt("(%.1f, %.1f, %.1f)", p.x, p.y, p.z) +
            fmt(" size %.2f x %.2f x %.2f", hi.x - lo.x, hi.y - lo.y, hi.z - lo.z) +
            fmt(", %.2f to %.2f above the road", lo.y - gunPos.y, hi.y - gunPos.y) +
            fmt(", %.2f right of the gun", lateral);
    if (hi.y - gunPos.y < kMuzzleHeight - kBulletRadius) line += ", too low for a straight shot";
    if (killer->laneFrames > 0)
      line += fmt(", in the lane from %.1f ahead for %.1f s, aimed at for %.1f s", killer->laneEntryDistance,
                  killer->laneFrames / 60.0, killer->aimedFrames / 60.0);
    else
      line += ", never seen in the lane";
  }
  if (aimedAt_ && aimedAt_ != killer) line += "; the bot was aiming at " + aimedAt_->node().name();
  eg::log::info(line);
}
