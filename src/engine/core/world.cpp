/*
 * Owns the nodes of a running game and drives their components through start, physics, frame and
 * end-of-frame phases. Components sit in plain pointer lists beside the owning node list, and
 * destruction is queued so that those lists keep their entries while a phase walks them.
 * flushDestroyed() runs the callbacks, prunes the lists and then frees the nodes. Loading a scene
 * clears the old nodes the same way before the registered builder makes new ones.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eg {

namespace {
World* currentWorld = nullptr;
// One registry for all worlds, built on first use so that it exists even for registrations made
// during static initialisation.
std::unordered_map<std::string, SceneBuilder>& registry() {
  static std::unordered_map<std::string, SceneBuilder> r;
  return r;
}
}  // namespace

// Worlds form a stack through previous_, so they must be destroyed in reverse order of creation.
World::World() : previous_(currentWorld) { currentWorld = this; }

World::~World() {
  // Runs while this world is still the current one, since onDestroy code may ask for
  // World::current().
  destroyAll();
  currentWorld = previous_;
}

// Needs a live world; exists() tells whether there is one.
World& World::current() { return *currentWorld; }
bool World::exists() { return currentWorld != nullptr; }

// ---------------------------------------------------------------- nodes
Node& World::createNode(std::string name, Node* parent) {
  nodes_.push_back(std::unique_ptr<Node>(new Node(*this, std::move(name), nextNodeId_++)));
  Node& n = *nodes_.back();
  if (parent) n.setParent(parent, false);
  return n;
}

Node& World::instantiate(const Template& t, Vec3 position, Quat rotation, Node* parent) {
  Node& n = t(*this);
  if (parent) n.setParent(parent, false);
  n.setPositionAndRotation(position, rotation);
  return n;
}

// Searches in creation order, so among active nodes of the same name the oldest wins.
Node* World::find(std::string_view name) const {
  for (const auto& n : nodes_)
    if (n->name() == name && n->activeInHierarchy()) return n.get();
  return nullptr;
}

std::vector<Node*> World::nodes() const {
  std::vector<Node*> out;
  out.reserve(nodes_.size());
  for (const auto& n : nodes_)
    if (!n->destroyPending()) out.push_back(n.get());
  return out;
}

Node* World::findById(uint64_t id) const {
  for (const auto& n : nodes_)
    if (n->id() == id && !n->destroyPending()) return n.get();
  return nullptr;
}

// Reads the component itself, so the pointer must not be kept past the flushDestroyed() that frees
// its node.
bool World::isLive(const Component* c) const { return !c->destroyed_ && !c->node_->destroyPending(); }

void World::registerComponent(Component* c, bool ownPhysicsStep, bool ownFrame) {
  components_.push_back(c);
  if (ownPhysicsStep) physicsStepped_.push_back(c);
  if (ownFrame) framed_.push_back(c);
}

void World::queueStart(Component* c) {
  // Also for one already queued: it was inactive and may start now.
  startDue_ = true;
  // Keeps a component from being listed twice.
  if (c->queuedForStart_) return;
  c->queuedForStart_ = true;
  pendingStart_.push_back(c);
}

// ---------------------------------------------------------------- frame phases
void World::startPending() {
  // Waiting components start only after becoming active, which queues them.
  if (!startDue_) return;
  // Cleared before the loop, so a queueStart() made by an onStart sets it again for the next call.
  startDue_ = false;
  // Index loop: onStart may create components, which start in this same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    if (c->active_ && !c->started_) {
      // Marked and taken off the list before onStart runs, so nothing that callback triggers can
      // start it a second time.
      c->started_ = true;
      c->queuedForStart_ = false;
      pendingStart_[i] = nullptr;
      c->onStart();
    } else if (c->started_ || c->destroyed_) {
      c->queuedForStart_ = false;
      pendingStart_[i] = nullptr;
    }
  }
  // Keep the ones still waiting (inactive again before they could start).
  std::erase(pendingStart_, nullptr);
}

void World::physicsStepComponents() {
  startPending();
  // The count is fixed, so components added during the step wait for the next one. Access goes by
  // index because an addition may move the vector's storage.
  const std::size_t n = physicsStepped_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = physicsStepped_[i];
    if (c->active_ && c->started_) c->onPhysicsStep();
  }
}

void World::frameComponents() {
  startPending();
  const std::size_t n = framed_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = framed_[i];
    if (c->active_ && c->started_) c->onFrame();
  }
}

void World::pauseChanged(bool paused) {
  // Inactive components are told too; systems hear of it after the components.
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c && !c->destroyed_) c->onPause(paused);
  for (auto* s : systems_) s->pauseChanged(paused);
}

void World::endOfFrame() {
  // Old nodes go first, then a requested scene is loaded, outside the component phases.
  flushDestroyed();
  if (hasPendingScene_) {
    hasPendingScene_ = false;
    performSceneLoad(pendingScene_);
  }
}

// ---------------------------------------------------------------- destruction
void World::deleteNodeTree(Node* root) {
  // Every component of the tree gets onDestroy exactly once; the nodes
  // themselves are deleted together in flushDestroyed.
  std::vector<Node*>& stack = deleteStack_;
  // The work list is a member reused between calls, so this function must not be entered again
  // from a callback.
  stack.assign(1, root);
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    n->deleted_ = true;
    for (std::size_t i = 0; i < n->components_.size(); ++i) {
      Component* c = n->components_[i].get();
      if (c->destroyed_) continue;
      // Set before the callbacks, so the test above skips this component if the tree is met again.
      c->destroyed_ = true;
      c->updateActive();
      // Routines end before onDestroy, while the component they may refer to still exists.
      routines_.stopAll(c);
      c->onDestroy();
    }
    // Children follow their parent, so a parent's onDestroy comes before theirs.
    for (Node* c : n->children_) stack.push_back(c);
  }
  // Only the root needs unlinking: its parent may survive and would keep a dangling child pointer.
  if (root->parent_) std::erase(root->parent_->children_, root);
  root->parent_ = nullptr;
}

void World::flushDestroyed() {
  if (destroyQueue_.empty()) return;
  // onDestroy may destroy more nodes: loop until quiet.
  while (!destroyQueue_.empty()) {
    std::vector<Node*>& batch = destroyBatch_;
    // The swap leaves an empty queue for nodes that onDestroy adds, which the next round handles.
    // If a parent and its child are both in the batch, whichever comes second may already be
    // deleted, hence the test below.
    batch.swap(destroyQueue_);
    for (Node* n : batch)
      if (!n->deleted_) deleteNodeTree(n);
    batch.clear();
  }
  // The pointer lists are pruned before nodes_, because this test reads components that die with
  // their nodes.
  auto gone = [](const Component* c) { return c->destroyed_; };
  std::erase_if(components_, gone);
  std::erase_if(physicsStepped_, gone);
  std::erase_if(framed_, gone);
  std::erase_if(pendingStart_, gone);
  std::erase_if(nodes_, [](const std::unique_ptr<Node>& n) { return n->deleted_; });
}

void World::destroyAll() {
  // Routines stop first and systems are told while the nodes still exist. Only roots are destroyed
  // directly; deleteNodeTree takes their children along.
  routines_.stopEverything();
  for (auto* s : systems_) s->sceneUnloading();
  for (const auto& n : nodes_)
    if (!n->parent_) n->destroy();
  flushDestroyed();
}

// ---------------------------------------------------------------- scenes
void World::registerScene(std::string name, SceneBuilder builder) { registry()[std::move(name)] = std::move(builder); }

bool World::hasScene(std::string_view name) { return registry().count(std::string(name)) > 0; }

// Only notes the request for endOfFrame(). The last valid name wins, and an unknown one leaves an
// earlier request standing.
void World::loadScene(std::string name) {
  if (!hasScene(name)) {
    log::error("Scene not found: " + name);
    return;
  }
  pendingScene_ = std::move(name);
  hasPendingScene_ = true;
}

// Loads at once and flushes destroyed nodes, which shrinks the lists the phases walk by a fixed
// count. Component callbacks therefore need loadScene() instead.
void World::loadSceneNow(const std::string& name) {
  if (!hasScene(name)) {
    log::error("Scene not found: " + name);
    return;
  }
  performSceneLoad(name);
}

void World::performSceneLoad(const std::string& name) {
  pauseRequested_ = false;
  for (auto* s : systems_) s->sceneUnloading();
  // Only roots are asked whether they survive: a surviving root keeps its whole tree, and a child
  // marked to survive still goes with its root.
  for (const auto& n : nodes_)
    if (!n->parent_ && !n->survivesLoads() && !n->destroyPending()) n->destroy();
  flushDestroyed();
  // Changed after the flush, so onDestroy code of the old scene still sees the old name.
  sceneName_ = name;
  ++sceneGeneration_;
  log::info("Loading scene " + name + " at " + std::to_string(Time::time()) + " s");
  const SceneBuilder builder = registry().at(name);  // copy: a builder may register scenes
  builder(*this);
  for (auto* s : systems_) s->sceneLoaded(name);
}

void World::addSystem(EngineSystem* s) {
  // Adding a system twice has no effect. The world keeps a bare pointer, so a system must be
  // removed before it dies.
  if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void World::removeSystem(EngineSystem* s) { std::erase(systems_, s); }

}  // namespace eg
