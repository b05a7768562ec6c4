// The world holds every node of the running scene (and the nodes that
// survive scene loads), the scene registry, the routine scheduler and the
// engine systems (physics, drawing, audio, input) that plug into the frame.
//
// Scenes are builders registered by name. Loading one replaces the current
// scene at the end of the frame: every node that does not survive loads is
// destroyed, then the builder runs.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/routine.h"

namespace eg {

class Component;

// A function that builds a node tree and returns its root.
using Template = std::function<Node&(World&)>;
using SceneBuilder = std::function<void(World&)>;

// An engine layer that takes part in the frame. Systems are not owned.
class EngineSystem {
public:
  virtual ~EngineSystem() = default;
  // Start of the frame: input.
  virtual void beginFrame() {}
  // After every component's onPhysicsStep: step the world, deliver events.
  virtual void physicsStep(float /*stepSeconds*/) {}
  // After deferred destroys and scene loads: drawing, audio.
  virtual void endFrame() {}
  // Before the nodes of the old scene are destroyed, and after the new one is built.
  virtual void sceneUnloading() {}
  virtual void sceneLoaded(const std::string& /*name*/) {}
  // The app was paused (true) or resumed (false), after the components heard it.
  virtual void pauseChanged(bool /*paused*/) {}
};

class World {
public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world the engine runs (the last one made and not yet gone).
  static World& current();
  static bool exists();

  // ---- nodes
  Node& createNode(std::string name = "Node", Node* parent = nullptr);
  Node& instantiate(const Template& t) { return t(*this); }
  Node& instantiate(const Template& t, Vec3 position, Quat rotation, Node* parent = nullptr);
  // First active node with that name, in creation order.
  Node* find(std::string_view name) const;
  // Every live node in creation order (what the editor export walks).
  std::vector<Node*> nodes() const;
  // The live node with that id, or null.
  Node* findById(uint64_t id) const;
  std::size_t nodeCount() const { return nodes_.size(); }
  template <class T>
  T* findComponent() const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && isLive(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents() const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && isLive(c)) out.push_back(t);
    return out;
  }

  // ---- scenes
  static void registerScene(std::string name, SceneBuilder builder);
  static bool hasScene(std::string_view name);
  // Deferred to the end of the frame. Unknown names are logged and ignored.
  void loadScene(std::string name);
  // Builds a scene right now (engine start, tests).
  void loadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  // Increases with every scene load; lets holders of old handles notice.
  uint64_t sceneGeneration() const { return sceneGeneration_; }

  // ---- the game's own pause (a pause screen): the engine stops time while
  // it is asked, as when the app is away; presses and drawing go on. A
  // scene load ends it: a new scene starts running.
  void requestPause(bool paused) { pauseRequested_ = paused; }
  bool pauseRequested() const { return pauseRequested_; }

  // ---- frame phases (driven by Engine)
  void startPending();
  void physicsStepComponents();
  void frameComponents();
  void endOfFrame();
  void pauseChanged(bool paused);
  void destroyAll();

  RoutineScheduler& routines() { return routines_; }
  // Adding a system that is already there changes nothing.
  void addSystem(EngineSystem* s);
  void removeSystem(EngineSystem* s);
  const std::vector<EngineSystem*>& systems() const { return systems_; }

private:
  friend class Node;
  friend class Component;
  bool isLive(const Component* c) const;
  void registerComponent(Component* c, bool ownPhysicsStep, bool ownFrame);
  void queueStart(Component* c);
  void deleteNodeTree(Node* n);
  void flushDestroyed();
  void performSceneLoad(const std::string& name);

  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<Component*> components_;
  // The components with their own onPhysicsStep / onFrame, in creation order.
  std::vector<Component*> physicsStepped_;
  std::vector<Component*> framed_;
  std::vector<Component*> pendingStart_;
  bool startDue_ = false;  // a queued component may be ready to start
  std::vector<Node*> destroyQueue_;
  // Reused by flushDestroyed, so destroying nodes in play allocates nothing.
  std::vector<Node*> destroyBatch_;
  std::vector<Node*> deleteStack_;
  RoutineScheduler routines_;
  std::vector<EngineSystem*> systems_;
  std::string sceneName_;
  std::string pendingScene_;
  uint64_t sceneGeneration_ = 0;
  uint64_t nextNodeId_ = 1;
  bool hasPendingScene_ = false;
  bool pauseRequested_ = false;
  World* previous_ = nullptr;
};

}  // namespace eg
