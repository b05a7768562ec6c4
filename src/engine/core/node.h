// A node of the scene tree: a transform, a place in the hierarchy, an active
// flag, a layer and a tag, and the components that give it behaviour.
// Nodes are made and owned by their World; pointers to them stay valid until
// the end of the frame in which they are destroyed.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"

namespace eg {

class Component;
class World;

class Node {
public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  World& world() const { return *world_; }
  // Unique within the process; stays the same for the node's life.
  uint64_t id() const { return id_; }

  // ---- hierarchy
  Node* parent() const { return parent_; }
  const std::vector<Node*>& children() const { return children_; }
  // keepWorldPose: the node stays where it is in the world (its local values
  // change); otherwise its local values stay and it moves with the new parent.
  void setParent(Node* newParent, bool keepWorldPose = true);
  // Room for `count` children, for a node that takes children in play
  // (reparenting onto it then allocates nothing).
  void reserveChildren(std::size_t count) { children_.reserve(count); }
  // A direct child by name, or a path of names separated by '/'.
  Node* find(std::string_view path) const;
  bool isDescendantOf(const Node& ancestor) const;

  // ---- local transform (relative to the parent)
  Vec3 localPosition() const { return localPos_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRot_; }
  void setLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return toEuler(localRot_); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(fromEuler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  void setLocalScale(float s) { setLocalScale(Vec3{s}); }

  // ---- world transform
  Vec3 position() const {
    refresh();
    return worldPos_;
  }
  void setPosition(Vec3 p);
  Quat rotation() const {
    refresh();
    return worldRot_;
  }
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return toEuler(rotation()); }
  void setEulerAngles(Vec3 degrees) { setRotation(fromEuler(degrees)); }
  // World scale: own scale times the parents' (exact without rotated, non-uniform parents).
  Vec3 lossyScale() const {
    refresh();
    return worldScale_;
  }
  const Mat4& worldMatrix() const {
    refresh();
    return worldMatrix_;
  }
  void setPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  // Moves by `delta` in world space.
  void translate(Vec3 delta) { setPosition(position() + delta); }
  // Rotates about the world axis through `point` by `degrees`.
  void rotateAround(Vec3 point, Vec3 axis, float degrees);

  // Bumped whenever this node's world pose changes (its own or a parent's).
  // Physics reads it to tell code-driven moves from its own.
  uint64_t poseVersion() const { return poseVersion_; }
  // Rises with every pose or layer change of any node, so a system that
  // mirrors nodes (physics) can skip its scan when nothing changed.
  static uint64_t changeCount();

  // ---- activity
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  int layer() const { return layer_; }
  void setLayer(int layer);
  // Sets the layer of this node and all its descendants.
  void setLayerRecursive(int layer);
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }

  // A root node that survives scene loads (it and its subtree move on).
  void setSurvivesLoads(bool s) { survivesLoads_ = s; }
  bool survivesLoads() const { return survivesLoads_; }

  // ---- components
  // Creates a component; its onCreate (and onEnable, when active) run at once,
  // its onStart before its first frame or physics step.
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    // The per-step and per-frame passes visit only the components whose
    // class has its own callback (the default does nothing); the overrides
    // must be public, as they are in Component.
    constexpr bool ownPhysicsStep = !std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>;
    constexpr bool ownFrame = !std::is_same_v<decltype(&T::onFrame), void (Component::*)()>;
    attach(std::move(owned), ownPhysicsStep, ownFrame);
    return ref;
  }
  template <class T>
  T* get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(*c)) return t;
    return nullptr;
  }
  // Searches this node, then its descendants depth first.
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = get<T>()) return t;
    for (Node* c : children_)
      if (T* t = c->getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(*c)) out.push_back(t);
    for (Node* c : children_) c->getAllInChildren<T>(out, includeInactive);
  }
  // Searches this node, then its ancestors.
  template <class T>
  T* getInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (T* t = n->get<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Destroys the node and its subtree at the end of the frame.
  void destroy();
  bool destroyPending() const { return destroyPending_; }

private:
  friend class World;
  friend class Component;
  Node(World& world, std::string name, uint64_t id);
  void attach(std::unique_ptr<Component> c, bool ownPhysicsStep, bool ownFrame);
  static bool isGone(const Component& c);
  void refresh() const;
  void markPoseChanged();
  void updateActiveInHierarchy();
  void markDestroyPending();

  World* world_;
  std::string name_;
  uint64_t id_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  std::vector<std::unique_ptr<Component>> components_;

  Vec3 localPos_{0};
  Quat localRot_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable Vec3 worldPos_{0};
  mutable Quat worldRot_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1};
  mutable Mat4 worldMatrix_{1};
  mutable bool dirty_ = false;
  uint64_t poseVersion_ = 1;

  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool survivesLoads_ = false;
  bool destroyPending_ = false;
  bool deleted_ = false;  // destroyed at this frame's end; deleted with its batch
  int layer_ = 0;
  std::string tag_;
};

}  // namespace eg
