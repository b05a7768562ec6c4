// Colliders: every shape, compounds of child colliders, scale at run time,
// and the collision layer table.
#include <gtest/gtest.h>

#include <functional>

#include "physics_scene.h"

using namespace eg;
using test::PhysicsScene;

TEST(ColliderTest, EveryShapeRestsOnTheFloorAtItsSize) {
  struct Case {
    const char* name;
    std::function<void(Node&)> make;
    float restingY;  // of the node, on a floor whose top is y = 0
  };
  const std::vector<Case> cases{
      {"box",
       [](Node& n) {
         n.add<BoxCollider>().setSize({2, 0.6f, 1});
       },
       0.3f},
      {"sphere", [](Node& n) { n.add<SphereCollider>().setRadius(0.4f); }, 0.4f},
      {"capsule",  // lying along x: rests on its side
       [](Node& n) {
         auto& c = n.add<CapsuleCollider>();
         c.setRadius(0.3f);
         c.setHeight(2);
         c.setDirection(Axis::x);
       },
       0.3f},
      {"cylinder", [](Node& n) { n.add<CylinderCollider>().setHeight(1.4f); }, 0.7f},
      {"cone", [](Node& n) { n.add<ConeCollider>().setHeight(1.2f); }, 0.6f},
      {"hull",  // a pyramid with its apex up, origin at its base centre
       [](Node& n) {
         n.add<MeshCollider>().setPoints({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1.5f, 0}});
       },
       0.0f},
      {"offset box",  // centre above the node: the node rests 1 below the box's middle
       [](Node& n) {
         auto& c = n.add<BoxCollider>();
         c.setCenter({0, 1, 0});
       },
       -0.5f},
  };
  for (const Case& c : cases) {
    PhysicsScene s;
    s.floor();
    Node& n = s.world().createNode(c.name);
    n.setPosition({0, 2, 0});
    c.make(n);
    n.add<RigidBody>();
    s.steps(600);
    EXPECT_NEAR(n.position().y, c.restingY, 0.03f) << c.name;
    EXPECT_NEAR(n.position().x, 0, 0.1f) << c.name << " stays about where it fell";
  }
}

TEST(ColliderTest, ChildCollidersFormOneCompoundThatMovesAsOne) {
  PhysicsScene s;
  s.floor();
  // A table: a top and two legs on child nodes, one body at the root.
  Node& table = s.world().createNode("table");
  table.setPosition({0, 3, 0});
  auto addPart = [&](const char* name, Vec3 at, Vec3 size) -> Node& {
    Node& part = s.world().createNode(name, &table);
    part.setLocalPosition(at);
    part.add<BoxCollider>().setSize(size);
    return part;
  };
  Node& top = addPart("top", {0, 1, 0}, {3, 0.2f, 1});
  Node& left = addPart("left", {-1.4f, 0.45f, 0}, {0.2f, 0.9f, 1});
  Node& right = addPart("right", {1.4f, 0.45f, 0}, {0.2f, 0.9f, 1});
  auto& body = table.add<RigidBody>();
  body.setMass(3);
  s.steps(600);
  EXPECT_EQ(s.physics.bodyCount(), 1);
  EXPECT_NEAR(left.position().y, 0.45f, 0.03f) << "stands on its legs";
  EXPECT_NEAR(right.position().y, 0.45f, 0.03f);
  EXPECT_NEAR(top.position().y, 1.0f, 0.03f);
  EXPECT_NEAR(top.localPosition().y, 1.0f, 1e-5f) << "parts keep their places in the body";
  // Knock it along: the parts go together.
  body.addVelocity({0, 0, 2});
  s.steps(30);
  EXPECT_GT(table.position().z, 0.2f);
  EXPECT_NEAR(left.position().z, right.position().z, 1e-3f);
  EXPECT_NEAR(left.localPosition().x, -1.4f, 1e-5f);
}

TEST(ColliderTest, ScaleSetAtRunTimeIsHonoured) {
  PhysicsScene s;
  s.floor();
  RigidBody& box = s.box("box", {0, 0.5f, 0});
  s.steps(120);
  EXPECT_NEAR(box.node().position().y, 0.5f, 0.02f);
  box.node().setLocalScale(2);
  s.steps(240);
  EXPECT_NEAR(box.node().position().y, 1.0f, 0.02f) << "a box of scale 2 stands on its half height";
  box.node().setLocalScale(Vec3{1, 0.5f, 1});
  s.steps(240);
  EXPECT_NEAR(box.node().position().y, 0.25f, 0.02f);
}

TEST(ColliderTest, LayersThatDoNotCollidePassThrough) {
  PhysicsScene s;
  CollisionLayers::setCollides(3, 4, false);
  EXPECT_FALSE(CollisionLayers::collides(4, 3));
  s.floor({0, -0.5f, 0}, {40, 1, 40}, 4);
  RigidBody& ghost = s.box("ghost", {0, 1, 0}, Vec3{1}, 3);
  RigidBody& solid = s.box("solid", {3, 1, 0}, Vec3{1}, 5);
  s.steps(240);
  EXPECT_LT(ghost.node().position().y, -5.0f) << "layer 3 falls through the floor on layer 4";
  EXPECT_NEAR(solid.node().position().y, 0.5f, 0.02f);
  // A layer changed at run time takes effect before the next step.
  solid.node().setLayer(3);
  s.steps(120);
  EXPECT_LT(solid.node().position().y, -1.0f);
}

TEST(ColliderTest, ChildOnAnotherLayerInACompoundIsFilteredOnItsOwn) {
  PhysicsScene s;
  CollisionLayers::setCollides(6, 0, false);
  s.floor();
  // A body on layer 0 with a wide child plate on layer 6 that the floor ignores.
  Node& root = s.world().createNode("root");
  root.setPosition({0, 2, 0});
  root.add<BoxCollider>().setSize(Vec3{0.5f});
  Node& plate = s.world().createNode("plate", &root);
  plate.setLayer(6);
  plate.setLocalPosition({0, -0.5f, 0});
  plate.add<BoxCollider>().setSize({3, 0.1f, 3});
  root.add<RigidBody>();
  s.steps(480);
  EXPECT_NEAR(root.position().y, 0.25f, 0.03f) << "rests on the small box, the plate sunk in the floor";
}
