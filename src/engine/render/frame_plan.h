// What one frame draws, camera by camera, before any of it reaches the GPU.
//
// Every active camera's pieces are gathered and sorted first; then what
// nothing would show is dropped: the cameras before one that clears the
// view to its colour, and everything before a full-view quad that covers
// the view (the whiteout of the title screen and of a fade's peak). The
// frame then starts from that colour, and the rest is packed into batches.
// The picture is the same; the hidden layers cost nothing.
#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace eg {

class Camera;
class World;

class FramePlan {
public:
  // Gathers what the world's cameras see in a view of width x height pixels.
  void gather(const World& world, int width, int height);

  // The active cameras in drawing order, each with its view and its list
  // (sorted; packed from where it is drawn).
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const ViewInfo& view(std::size_t camera) const { return views_[camera]; }
  const DrawList& list(std::size_t camera) const { return lists_[camera]; }

  // Cameras before this one draw nothing that shows.
  std::size_t firstCamera() const { return firstCamera_; }
  // The first camera's pieces before this one are hidden.
  std::size_t firstPiece() const { return firstPiece_; }
  // Set: the first camera starts from this colour (and cleared depth)
  // instead of its own clear.
  const std::optional<Color>& startColor() const { return startColor_; }

private:
  void findStart();

  std::vector<Camera*> cameras_;
  std::vector<ViewInfo> views_;
  std::vector<DrawList> lists_;  // one per camera; they keep their room from frame to frame
  std::size_t firstCamera_ = 0, firstPiece_ = 0;
  std::optional<Color> startColor_;
};

}  // namespace eg
