// Our broadphase must pair exactly as Bullet's does: the order of the pair
// cache is the order contacts are solved in, so any difference changes play.
#include "engine/physics/dbvt_broadphase.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/random.h"

namespace eg::detail {
namespace {

// The pair cache after each step, as (id, id) in the cache's order.
using PairLog = std::vector<int>;

btVector3 randomIn(float reach) {
  return {Random::range(-reach, reach), Random::range(-reach, reach), Random::range(-reach, reach)};
}

btVector3 randomSize() { return {Random::range(0.1f, 2.0f), Random::range(0.1f, 2.0f), Random::range(0.1f, 2.0f)}; }

// A crowd of boxes, most resting, some drifting inside their fat leaves, some
// flying (leaving them every step), a few teleported, moved by force, or
// replaced; the same moves for either broadphase.
template <class Broadphase>
PairLog playScene() {
  Broadphase broadphase;
  constexpr int kBoxes = 300, kSteps = 200;
  Random::seed(7);
  struct Box {
    btBroadphaseProxy* proxy;
    btVector3 at, size, velocity;
  };
  std::vector<Box> boxes;
  auto add = [&](Box& b) {
    b.proxy = broadphase.createProxy(b.at, b.at + b.size, BOX_SHAPE_PROXYTYPE, nullptr, 1, 1, nullptr);
  };
  for (int i = 0; i < kBoxes; ++i) {
    Box b{nullptr, randomIn(6), randomSize(), {0, 0, 0}};
    const float kind = Random::value();
    if (kind < 0.2f) b.velocity = randomIn(0.6f);        // a flyer
    else if (kind < 0.4f) b.velocity = randomIn(0.01f);  // a drifter
    add(b);
    boxes.push_back(b);
  }
  PairLog log;
  btOverlappingPairCache& cache = *broadphase.getOverlappingPairCache();
  for (int step = 0; step < kSteps; ++step) {
    for (Box& b : boxes) {
      const float roll = Random::value();
      if (roll < 0.002f) {  // replaced by a new proxy elsewhere
        broadphase.destroyProxy(b.proxy, nullptr);
        b.at = randomIn(6);
        add(b);
        continue;
      }
      if (roll < 0.005f) {
        b.at = randomIn(6);  // teleported
      } else if (b.velocity.length2() == 0 && roll > 0.01f) {
        continue;  // resting: its proxy sinks into the fixed tree
      }
      b.at += b.velocity;
      if (b.at.length2() > 12 * 12) b.velocity = -b.velocity;
      if (roll < 0.008f) broadphase.setAabbForceUpdate(b.proxy, b.at, b.at + b.size, nullptr);
      else broadphase.setAabb(b.proxy, b.at, b.at + b.size, nullptr);
    }
    broadphase.calculateOverlappingPairs(nullptr);
    const btBroadphasePair* pairs = cache.getOverlappingPairArrayPtr();
    for (int i = 0; i < cache.getNumOverlappingPairs(); ++i) {
      log.push_back(pairs[i].m_pProxy0->getUid());
      log.push_back(pairs[i].m_pProxy1->getUid());
    }
    log.push_back(-1);  // end of step
  }
  for (Box& b : boxes) broadphase.destroyProxy(b.proxy, nullptr);
  return log;
}

// Bullet's trees take their shape partly from where their nodes sit in
// memory, so Bullet's run goes in a child process that starts from the very
// same memory as ours.
PairLog playBulletsSceneFromHere() {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const PairLog log = playScene<btDbvtBroadphase>();
    const auto* bytes = reinterpret_cast<const char*>(log.data());
    size_t left = log.size() * sizeof(int);
    while (left > 0) {
      const ssize_t wrote = write(pipeEnds[1], bytes, left);
      if (wrote <= 0) _exit(1);
      bytes += wrote;
      left -= static_cast<size_t>(wrote);
    }
    _exit(0);
  }
  close(pipeEnds[1]);
  std::vector<char> bytes;
  char chunk[4096];
  for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) bytes.insert(bytes.end(), chunk, chunk + got);
  PairLog log(bytes.size() / sizeof(int));
  std::memcpy(log.data(), bytes.data(), log.size() * sizeof(int));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return log;
}

TEST(DbvtBroadphaseTest, PairsAsBulletsDoesInTheSameOrder) {
  const PairLog bullets = playBulletsSceneFromHere();
  const PairLog log = playScene<DbvtBroadphase>();
  ASSERT_GT(bullets.size(), 40'000u);  // a busy scene: many pairs made and ended
  EXPECT_EQ(log, bullets);
}

}  // namespace
}  // namespace eg::detail
