// The physics system's front, registration of bodies and colliders, the
// step itself and raycasts.
#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_impl.h"

namespace eg {

// ---------------------------------------------------------------- PhysicsSystem
PhysicsSystem::PhysicsSystem(World& world) : world_(world), physics_(std::make_unique<detail::Physics>(*this, world)) {
  world.addSystem(this);
  physics_->adoptExisting();
}

PhysicsSystem::~PhysicsSystem() {
  world_.removeSystem(this);
  physics_.reset();
}

PhysicsSystem* PhysicsSystem::current() { return World::exists() ? of(World::current()) : nullptr; }

PhysicsSystem* PhysicsSystem::of(const World& world) {
  auto* p = detail::Physics::of(world);
  return p ? &p->owner() : nullptr;
}

std::optional<RaycastHit> PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                 bool hitTriggers) {
  return physics_->raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

int PhysicsSystem::bodyCount() const { return physics_->bodyCount(); }
int PhysicsSystem::awakeBodyCount() const { return physics_->awakeBodyCount(); }
void PhysicsSystem::physicsStep(float stepSeconds) { physics_->step(stepSeconds); }
// The old scene's Bullet world goes before its nodes do; the new scene gets a
// fresh one, so a level replays exactly as it played the first time.
void PhysicsSystem::sceneUnloading() { physics_->teardown(); }
void PhysicsSystem::sceneLoaded(const std::string&) {
  physics_->prepare();
  physics_->parkInactiveBodies();
  physics_->reserveForPlay();
}

namespace detail {

namespace {
std::vector<Physics*>& live() {
  static std::vector<Physics*> all;
  return all;
}

// The nearest hit on the chosen layers, per collider (compound children
// have their own layers).
struct LayerRay final : btCollisionWorld::RayResultCallback {
  LayerRay(uint32_t layerMask, bool withTriggers) : mask(layerMask), triggers(withTriggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = PhysicsObject::of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return o && (o->layers & mask) != 0 && (triggers || !o->trigger);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const auto* o = PhysicsObject::of(r.m_collisionObject);
    // A compound reports its child's index as the "triangle".
    Collider* c = o ? o->colliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1) : nullptr;
    if (!c || (layerBit(c->layer()) & mask) == 0) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit = c;
    body = o->body;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  uint32_t mask;
  bool triggers;
  Collider* hit = nullptr;
  RigidBody* body = nullptr;
  btVector3 normal{0, 0, 0};
};

constexpr float kLongestRay = 1e6f;
}  // namespace

Physics::Physics(PhysicsSystem& owner, World& world) : owner_(owner), world_(world) { live().push_back(this); }

Physics::~Physics() {
  teardown();
  for (RigidBody* b : bodies_)
    if (b) b->physics_ = nullptr, b->dirty_ = false;
  for (Collider* c : colliders_)
    if (c) c->physics_ = nullptr, c->dirty_ = false;
  std::erase(live(), this);
}

Physics* Physics::of(const World& world) {
  const auto& all = live();
  const auto it = std::find_if(all.rbegin(), all.rend(), [&](const Physics* p) { return &p->world_ == &world; });
  return it == all.rend() ? nullptr : *it;
}

// ---------------------------------------------------------------- registration
void Physics::add(RigidBody& b) {
  if (b.physics_) return;
  b.physics_ = this;
  b.slot_ = bodies_.size();
  bodies_.push_back(&b);
  // Switched on, it starts awake, so it meets what lies where it comes back.
  b.asleep_ = false;
  if (b.parkedIn_ == this) {
    // Back with the very parts it was built from: it carries on as it was.
    if (b.parked_ && b.parked_->object.parts == b.parts_) return unpark(b);
    discardParked(b);
  }
  markDirty(b);
  // Colliders below may belong to this body now.
  collidersBelow_.clear();
  b.node().getAllInChildren<Collider>(collidersBelow_);
  for (Collider* c : collidersBelow_) invalidate(*c);
}

void Physics::remove(RigidBody& b) {
  if (b.physics_ != this) return;
  if (b.dirty_) std::erase(dirtyBodies_, &b);
  b.dirty_ = false;
  bodies_[b.slot_] = nullptr;
  holes_ = true;
  b.physics_ = nullptr;
  if (canPark(b)) return park(b);
  if (!b.state_ && b.enabled()) {
    toPark_.push_back(&b);
    b.parkedIn_ = this;  // waiting: no Bullet side yet
  }
  destroyBody(b);
  collidersBelow_.assign(b.parts_.begin(), b.parts_.end());
  collidersBelow_.insert(collidersBelow_.end(), b.riders_.begin(), b.riders_.end());
  b.parts_.clear();
  b.riders_.clear();
  for (Collider* c : collidersBelow_) {
    c->owner_ = nullptr;
    c->parked_ = false;
    invalidate(*c);
  }
}

void Physics::add(Collider& c) {
  if (c.physics_) return;
  c.physics_ = this;
  c.slot_ = colliders_.size();
  colliders_.push_back(&c);
  if (c.parked_) {
    // Still a part of its body's kept shape: nothing to build.
    c.parked_ = false;
    if (c.owner_->parkedIn_ == this) returning_.push_back(c.owner_);
    return;
  }
  c.dirty_ = true;
  dirtyColliders_.push_back(&c);
}

void Physics::remove(Collider& c) {
  if (c.physics_ != this) return;
  if (c.dirty_) std::erase(dirtyColliders_, &c);
  c.dirty_ = false;
  contacts_.forget(c);
  colliders_[c.slot_] = nullptr;
  holes_ = true;
  c.physics_ = nullptr;
  // A solid part of a built body stays in its shape: if the body goes too,
  // both are parked as they are; if not, the body rebuilds without it.
  if (c.owner_ && !c.trigger_ && c.owner_->state_ && !c.own_) {
    c.parked_ = true;
    markDirty(*c.owner_);
    return;
  }
  detach(c);
}

void Physics::adoptExisting() {
  for (RigidBody* b : world_.findComponents<RigidBody>())
    if (b->isActive()) add(*b);
  for (Collider* c : world_.findComponents<Collider>())
    if (c->isActive()) add(*c);
}

void Physics::parkInactiveBodies() {
  for (RigidBody* b : world_.findComponents<RigidBody>()) buildAndPark(*b);
}

namespace {
constexpr std::size_t kSpareStates = 128;
constexpr std::size_t kMostParts = 32;  // of one body, the boss's included
}  // namespace

void Physics::reserveForPlay() {
  // Twice what the scene holds: removals leave holes until the next step.
  const std::size_t bodies = 2 * bodies_.size() + 64, colliders = 2 * colliders_.size() + 64;
  for (auto* list : {&bodies_, &dirtyBodies_, &parked_, &returning_, &toPark_, &bodiesToBuild_, &bodiesToPark_})
    list->reserve(bodies);
  for (auto* list :
       {&colliders_, &dirtyColliders_, &wokenTriggers_, &collidersToBuild_, &collidersBelow_, &partsToPark_})
    list->reserve(colliders);
  spareStates_.reserve(colliders);
  // A few own objects ready for triggers first switched on in play.
  while (spareStates_.size() < kSpareStates) {
    spareStates_.push_back(std::make_unique<ColliderState>());
    spareStates_.back()->object.parts.reserve(1);
  }
  spareChildren_.reserve(kMostParts);
  massesScratch_.reserve(kMostParts);
  contacts_.reserve(colliders);
}

void Physics::parkWaiting() {
  if (toPark_.empty()) return;
  bodiesToPark_.swap(toPark_);
  for (RigidBody* b : bodiesToPark_) {
    b->parkedIn_ = nullptr;
    buildAndPark(*b);
  }
  bodiesToPark_.clear();
}

// What enabling the object would do, then what disabling it does.
void Physics::buildAndPark(RigidBody& b) {
  if (!b.enabled() || b.node().activeInHierarchy() || b.physics_ || b.parkedIn_) return;
  collidersBelow_.clear();
  b.node().getAllInChildren<Collider>(collidersBelow_, true);
  std::erase_if(collidersBelow_, [&b](const Collider* c) {
    return !c->enabled() || c->physics_ || c->node().getInParent<RigidBody>() != &b;
  });
  partsToPark_.swap(collidersBelow_);
  add(b);
  for (Collider* c : partsToPark_) add(*c);
  rebuildDirty();
  for (Collider* c : partsToPark_) remove(*c);
  remove(b);
  partsToPark_.clear();
  rebuildDirty();  // colliders that could not stay parts
}

// ---------------------------------------------------------------- running
void Physics::prepare() {
  if (layersVersion_ != CollisionLayers::version()) {
    // A new table: every pair is filtered again from scratch.
    layersVersion_ = CollisionLayers::version();
    if (bullet_) teardown();
  }
  settleReturns();
  if (holes_) compact();
  // Nothing moved, rescaled or changed layer since the last look: no scan.
  if (bullet_ && Node::changeCount() != seenChanges_) {
    syncBodies();
    syncColliders();
  }
  rebuildDirty();
  parkWaiting();
  seenChanges_ = Node::changeCount();
}

void Physics::step(float seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  const bool newStepLength = seconds != stepSeconds_;
  stepSeconds_ = seconds;
  prepare();
  if (!bullet_) return;
  if (newStepLength)
    for (RigidBody* b : bodies_)
      if (b && b->state_) setDragFactors(*b);
  bullet_->world.stepSimulation(seconds, 0, seconds);
  sleepTriggers();
  writeBack();
  seenChanges_ = Node::changeCount();  // only our own writes since prepare()
  contacts_.deliver();
}

void Physics::teardown() {
  contacts_.clear();
  wokenTriggers_.clear();
  bullet_.reset();  // cleans up every pair and proxy; our objects stay
  // Everything is rebuilt from the registry once the old scene's nodes are
  // gone, so their removals need not search the dirty lists.
  dirtyBodies_.clear();
  dirtyColliders_.clear();
  returning_.clear();
  for (RigidBody* b : toPark_) b->parkedIn_ = nullptr;
  toPark_.clear();
  rebuildAll_ = true;
  // Parked bodies are disabled components: they build afresh if they come back.
  for (RigidBody* b : parked_) {
    b->parked_.reset();
    b->parkedIn_ = nullptr;
    for (Collider* part : b->parts_) part->owner_ = nullptr, part->parked_ = false;
    b->parts_.clear();
  }
  parked_.clear();
  for (RigidBody* b : bodies_) {
    if (!b) continue;
    destroyBody(*b);
    b->parts_.clear();
    b->riders_.clear();
    b->dirty_ = true;
  }
  for (Collider* c : colliders_) {
    if (!c) continue;
    c->own_.reset();
    c->owner_ = nullptr;
    c->dirty_ = true;
  }
}

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                           bool hitTriggers) {
  const float length = glm::length(direction);
  if (!(length > 0) || !std::isfinite(length) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
      !std::isfinite(origin.z) || std::isnan(maxDistance)) {
    log::warn("Physics: raycast from a point or along a direction that is not usable; no hit");
    return std::nullopt;
  }
  if (!(maxDistance > 0) || layerMask == 0) return std::nullopt;
  prepare();
  if (!bullet_) return std::nullopt;
  const float reach = std::min(maxDistance, kLongestRay);
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + direction / length * reach);
  LayerRay ray(layerMask, hitTriggers);
  bullet_->world.rayTest(from, to, ray);
  if (!ray.hit) return std::nullopt;
  RaycastHit hit;
  hit.collider = ray.hit;
  hit.body = ray.body;
  hit.point = toVec3(from.lerp(to, ray.m_closestHitFraction));
  hit.normal = toVec3(ray.normal.normalized());
  hit.distance = ray.m_closestHitFraction * reach;
  return hit;
}

int Physics::bodyCount() const {
  return static_cast<int>(
      std::count_if(bodies_.begin(), bodies_.end(), [](const RigidBody* b) { return b && b->state_; }));
}

int Physics::awakeBodyCount() const {
  return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(), [](const RigidBody* b) {
    return b && b->state_ && b->state_->rigidBody->isActive();
  }));
}

}  // namespace detail
}  // namespace eg
