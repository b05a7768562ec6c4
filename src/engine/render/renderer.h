// The renderer: draws a world's cameras at the end of each frame.
//
// For every active camera (by depth) it gathers the pieces of the active
// renderables on the camera's layers, culls them against the view, batches
// them by material and draws them: a level of hundreds of blocks is a few
// dozen draw calls. It draws to the window (endFrame, then swap) or into an
// offscreen picture (drawToImage: screenshots and tests).
//
// It needs an open GraphicsContext and lives inside it. While alive it is
// one of its world's engine systems.
#pragma once
#include <memory>

#include "engine/core/world.h"
#include "engine/render/frame_plan.h"
#include "engine/render/image.h"

namespace eg {

class Camera;
class GraphicsContext;
struct DrawBatch;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int triangles = 0;
  int pieces = 0;  // things drawn after culling
};

class Renderer : public EngineSystem {
public:
  Renderer(World& world, GraphicsContext& context);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws to the window and shows the frame (when drawing to the window is on).
  void endFrame() override;
  // The old scene's meshes leave the GPU with it; the new scene's go up as
  // they are first drawn.
  void sceneUnloading() override;
  // ...and what the old scene freed goes back to the system.
  void sceneLoaded(const std::string& name) override;
  void setDrawsToWindow(bool on) { drawsToWindow_ = on; }

  // The context was lost and is back, empty: makes every GPU object anew.
  void rebuildAfterContextLoss();

  // Draws the world's cameras into the window's framebuffer (no swap).
  void drawToWindow();
  // Draws the world's cameras into a width x height picture.
  Image drawToImage(int width, int height);

  // Figures of the last drawing.
  const RenderStats& stats() const { return stats_; }
  World& world() const { return world_; }

private:
  struct Gpu;
  struct CameraPass;
  // The frame gathered, then each camera that shows: its clear, its
  // vertices uploaded, its batches drawn.
  void drawCameras(int width, int height);
  void clearFor(const Camera& camera);
  void clearTo(Color color);
  void clearDepth();
  void uploadStream(const DrawList& list);
  void drawBatch(const DrawBatch& batch, CameraPass& pass);
  World& world_;
  GraphicsContext& context_;
  std::unique_ptr<Gpu> gpu_;
  FramePlan plan_;
  RenderStats stats_;
  bool drawsToWindow_ = true;
};

}  // namespace eg
