// A small physics scene for one test: a fresh world and engine (time reset,
// fixed seed), its physics system, the default layer table, and helpers to
// put floors, boxes and event recorders in it.
#pragma once
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "support/headless.h"

namespace eg::test {

// Records every begin event its node hears.
struct EventLog : Component {
  std::vector<Contact> contacts;
  std::vector<Collider*> triggers;
  std::vector<std::string> contactNames() const {
    std::vector<std::string> out;
    for (const Contact& c : contacts) out.push_back(c.otherNode().name());
    return out;
  }
  std::vector<std::string> triggerNames() const {
    std::vector<std::string> out;
    for (const Collider* c : triggers) out.push_back(c->node().name());
    return out;
  }
  void onContactBegin(const Contact& c) override { contacts.push_back(c); }
  void onTriggerBegin(Collider& other) override { triggers.push_back(&other); }
};

struct PhysicsScene {
  PhysicsScene() { CollisionLayers::setAll(true); }
  ~PhysicsScene() { CollisionLayers::setAll(true); }

  Headless h;
  PhysicsSystem physics{h.world};

  World& world() { return h.world; }
  float step() const { return Time::fixedDeltaTime(); }
  // Exactly n physics steps: one frame per step (frames are in real time).
  void steps(int n) {
    for (int i = 0; i < n; ++i) h.engine.frame(Time::fixedDeltaTime() / Time::timeScale());
  }
  // A static box; by default a wide floor whose top face is y = 0.
  Node& floor(Vec3 center = {0, -0.5f, 0}, Vec3 size = {40, 1, 40}, int layer = 0, const std::string& name = "floor") {
    Node& n = h.world.createNode(name);
    n.setPosition(center);
    n.setLayer(layer);
    n.add<BoxCollider>().setSize(size);
    return n;
  }
  // A dynamic box of the given size on its own node.
  RigidBody& box(const std::string& name, Vec3 position, Vec3 size = Vec3{1}, int layer = 0, float mass = 1) {
    Node& n = h.world.createNode(name);
    n.setPosition(position);
    n.setLayer(layer);
    n.add<BoxCollider>().setSize(size);
    auto& body = n.add<RigidBody>();
    body.setMass(mass);
    return body;
  }
  // A small fast ball with continuous collision, flying straight (no gravity).
  RigidBody& shot(Vec3 position, Vec3 velocity, float radius = 0.1f, float mass = 1) {
    Node& n = h.world.createNode("shot");
    n.setPosition(position);
    n.add<SphereCollider>().setRadius(radius);
    auto& body = n.add<RigidBody>();
    body.setMass(mass);
    body.setUseGravity(false);
    body.setContinuousCollision(true);
    body.setVelocity(velocity);
    return body;
  }
  // A static trigger box.
  Collider& triggerBox(const std::string& name, Vec3 center, Vec3 size, int layer = 0) {
    Node& n = h.world.createNode(name);
    n.setPosition(center);
    n.setLayer(layer);
    auto& c = n.add<BoxCollider>();
    c.setSize(size);
    c.setTrigger(true);
    return c;
  }
};

}  // namespace eg::test
