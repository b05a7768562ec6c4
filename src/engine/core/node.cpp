/*
 * Keeps a tree of nodes whose world pose is worked out lazily from local values. Setters change
 * the local values and call markPoseChanged, which marks the whole subtree dirty; the next read of
 * a world value runs refresh, which pulls the parent's pose first. Activity works the other way:
 * updateActiveInHierarchy pushes changes down at once, to components and then children.
 * Destruction only marks the subtree and queues its top node with the World.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eg {

namespace {
// Starts above the poseVersion_ of 1 that a new node has, so a node's first change already gives
// it a different version.
uint64_t nextPoseVersion = 2;
uint64_t layerChanges = 0;
// A zero divisor gives 0 instead of infinity, so a parent flattened on one axis leaves finite
// local scales. World scale 6 under a parent scale of 2 gives 3.
Vec3 safeDivide(Vec3 a, Vec3 b) {
  auto d = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
  return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

Node::Node(World& world, std::string name, uint64_t id) : world_(&world), name_(std::move(name)), id_(id) {}

Node::~Node() = default;

// ---------------------------------------------------------------- hierarchy
void Node::setParent(Node* newParent, bool keepWorldPose) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->isDescendantOf(*this)) {
    log::warn("setParent refused: " + newParent->name_ + " is below " + name_);
    return;
  }
  // Read before the relinking below: a dirty node computes its world pose through parent_, which
  // must still be the old parent here.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    if (parent_) {
      localPos_ = parent_->inverseTransformPoint(wp);
      localRot_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
      localScale_ = safeDivide(ws, parent_->lossyScale());
    } else {
      localPos_ = wp;
      localRot_ = wr;
      localScale_ = ws;
    }
  }
  markPoseChanged();
  updateActiveInHierarchy();
}

// Each pass takes one name and steps down one level: "Body/Arm" looks for Body here, then Arm
// below it. Among children of the same name the first wins, with no backtracking, and an empty
// path returns this node.
Node* Node::find(std::string_view path) const {
  const Node* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (Node* c : at->children_)
      if (c->name_ == part && !c->destroyPending_) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(at);
}

bool Node::isDescendantOf(const Node& ancestor) const {
  for (const Node* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

// ---------------------------------------------------------------- transform
void Node::markPoseChanged() {
  dirty_ = true;
  poseVersion_ = nextPoseVersion++;
  // Goes on even into children that are already dirty, because each descendant needs a new
  // poseVersion_ as well.
  for (Node* c : children_) c->markPoseChanged();
}

void Node::refresh() const {
  // A clean node has clean ancestors, since a change to one of them would have marked this node
  // too; so the early return is enough.
  if (!dirty_) return;
  Mat4 local = glm::translate(Mat4{1}, localPos_) * glm::mat4_cast(localRot_) * glm::scale(Mat4{1}, localScale_);
  if (parent_) {
    worldMatrix_ = parent_->worldMatrix() * local;
    worldRot_ = glm::normalize(parent_->rotation() * localRot_);
    worldScale_ = parent_->lossyScale() * localScale_;
  } else {
    worldMatrix_ = local;
    worldRot_ = localRot_;
    worldScale_ = localScale_;
  }
  worldPos_ = Vec3(worldMatrix_[3]);
  dirty_ = false;
}

void Node::setLocalPosition(Vec3 p) {
  localPos_ = p;
  markPoseChanged();
}

void Node::setLocalRotation(Quat q) {
  localRot_ = glm::normalize(q);
  markPoseChanged();
}

void Node::setLocalScale(Vec3 s) {
  localScale_ = s;
  markPoseChanged();
}

void Node::setPosition(Vec3 p) {
  localPos_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  markPoseChanged();
}

void Node::setRotation(Quat q) {
  q = glm::normalize(q);
  // World rotation is parent * local, so the local one is the parent's inverse times the wanted
  // world rotation.
  localRot_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
  markPoseChanged();
}

void Node::setPositionAndRotation(Vec3 p, Quat q) {
  localPos_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  q = glm::normalize(q);
  localRot_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
  markPoseChanged();
}

Vec3 Node::transformPoint(Vec3 local) const { return Vec3(worldMatrix() * Vec4(local, 1)); }

Vec3 Node::inverseTransformPoint(Vec3 world) const { return Vec3(glm::inverse(worldMatrix()) * Vec4(world, 1)); }

void Node::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Both arguments are computed from the old pose before either is stored. A node at (0, 0, 1)
  // turned 90 degrees about kUp through the origin ends at (1, 0, 0).
  setPositionAndRotation(point + q * (position() - point), q * rotation());
}

// ---------------------------------------------------------------- activity
void Node::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  updateActiveInHierarchy();
}

void Node::updateActiveInHierarchy() {
  const bool now = activeSelf_ && !destroyPending_ && (!parent_ || parent_->activeInHierarchy_);
  // Children depend on this node only through activeInHierarchy_, so when it stays the same the
  // subtree needs no visit.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loop: a callback may add components to this node.
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->updateActive();
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->updateActiveInHierarchy();
}

void Node::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    log::warn("Layer " + std::to_string(layer) + " out of range 0..31 on " + name_ + "; using 0");
    layer = 0;
  }
  if (layer != layer_) ++layerChanges;
  layer_ = layer;
}

// Both counters only rise, so the sum differs after any pose or layer change.
uint64_t Node::changeCount() { return nextPoseVersion + layerChanges; }

void Node::setLayerRecursive(int layer) {
  setLayer(layer);
  for (Node* c : children_) c->setLayerRecursive(layer);
}

// ---------------------------------------------------------------- components
void Node::attach(std::unique_ptr<Component> c, bool ownPhysicsStep, bool ownFrame) {
  Component* raw = c.get();
  // The node link, ownership and registration are all in place before onCreate runs, so the
  // callback can already reach its node and world.
  raw->node_ = this;
  components_.push_back(std::move(c));
  world_->registerComponent(raw, ownPhysicsStep, ownFrame);
  raw->onCreate();
  raw->updateActive();
}

bool Node::isGone(const Component& c) { return c.destroyed_; }

void Node::destroy() {
  // Also returns for a node below one already being destroyed, as marking covers the whole
  // subtree.
  if (destroyPending_) return;
  markDestroyPending();
  world_->destroyQueue_.push_back(this);
}

void Node::markDestroyPending() {
  // Set before the update, which then turns the node inactive; while it is set, setActive(true)
  // cannot make the node active in the hierarchy again.
  destroyPending_ = true;
  updateActiveInHierarchy();
  for (Node* c : children_) c->markDestroyPending();
}

}  // namespace eg
