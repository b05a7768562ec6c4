// A real GL context offscreen (SDL's offscreen driver, llvmpipe), one per
// test program, and a fresh world with a renderer for each test.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/graphics_context.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "support/headless.h"

namespace eg::test {

// Lets a test draw a small scene and read the picture back. Suite set-up opens the GL context if
// none is held yet, and SetUp then builds a renderer over the test's own world. The test fills
// that world through the add helpers, calls draw for an Image and compares pixels with near. The
// context sits in a function-local static and outlasts single tests, while world and renderer do
// not.
class RenderTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!context()) context() = GraphicsContext::openOffscreen();
  }
  static std::unique_ptr<GraphicsContext>& context() {
    static std::unique_ptr<GraphicsContext> c;
    return c;
  }

  void SetUp() override {
    Screen::reset();
    // A failed assert leaves SetUp here with renderer still null, and GoogleTest then skips the
    // test body.
    ASSERT_TRUE(context()) << "no offscreen OpenGL 3.3 context";
    renderer = std::make_unique<Renderer>(h.world, *context());
    renderer->setDrawsToWindow(false);
  }
  void TearDown() override { renderer.reset(); }

  // A camera at `position` looking along +Z.
  Camera& addCamera(Vec3 position = {0, 0, -5}, Color background = {0, 0, 1, 1}) {
    Node& n = h.world.createNode("Camera");
    n.setPosition(position);
    Camera& c = n.add<Camera>();
    c.backgroundColor = background;
    return c;
  }
  MeshRenderer& addMesh(MeshRef mesh, Vec3 position, Color color, MaterialRef material = Material::defaultUnlit()) {
    Node& n = h.world.createNode("Mesh");
    n.setPosition(position);
    auto& r = n.add<MeshRenderer>(std::move(mesh), std::move(material));
    // mutableMesh gives this renderer its own copy, so the colour does not spread to others
    // sharing the mesh.
    r.mutableMesh().setColor(color);
    return r;
  }
  Image draw(int width = 64, int height = 64) { return renderer->drawToImage(width, height); }

  // Declared before renderer, so the world is destroyed after it.
  Headless h;
  std::unique_ptr<Renderer> renderer;
};

// Colour channels each within `tolerance` (8-bit read-back, blending).
inline ::testing::AssertionResult near(Color actual, Color expected, float tolerance = 0.02f) {
  // Alpha is not compared. The default 0.02 is about five steps of an 8-bit channel.
  const bool ok = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
                  std::abs(actual.b - expected.b) <= tolerance;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
                                       << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

}  // namespace eg::test
