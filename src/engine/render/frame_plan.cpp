// Gathering a frame and finding where its visible part starts.
#include "engine/render/frame_plan.h"

#include "engine/render/camera.h"
#include "engine/render/renderable.h"

namespace eg {

void FramePlan::gather(const World& world, int width, int height) {
  Camera::inDrawingOrder(world, cameras_);
  views_.resize(cameras_.size());
  if (lists_.size() < cameras_.size()) lists_.resize(cameras_.size());
  const std::vector<Renderable*>& renderables = Renderable::activeIn(world);
  for (std::size_t i = 0; i < cameras_.size(); ++i) {
    const Camera& camera = *cameras_[i];
    views_[i] = ViewInfo::make(camera, width, height);
    DrawList& list = lists_[i];
    list.clear();
    for (Renderable* r : renderables)
      if (camera.drawsLayer(r->node().layer())) r->collect(views_[i], list);
    list.sort();
  }
  findStart();
  for (std::size_t i = firstCamera_; i < cameras_.size(); ++i) lists_[i].pack(i == firstCamera_ ? firstPiece_ : 0);
}

// From the last camera back: the latest point that hides all before it. A
// covering quad counts only while every later camera clears depth, since
// the depth of what it hides is not drawn.
void FramePlan::findStart() {
  firstCamera_ = firstPiece_ = 0;
  startColor_.reset();
  bool laterClearDepth = true;
  for (std::size_t i = cameras_.size(); i-- > 0;) {
    const DrawList& list = lists_[i];
    const std::size_t cover = laterClearDepth ? list.lastCoveringPiece() : DrawList::npos;
    if (cover != DrawList::npos) {
      firstCamera_ = i;
      firstPiece_ = cover + 1;
      startColor_ = list.pieces()[cover].material->coverColor();
      return;
    }
    const Camera::Clear clear = cameras_[i]->clear;
    if (clear == Camera::Clear::color) {
      firstCamera_ = i;
      return;
    }
    laterClearDepth = laterClearDepth && clear == Camera::Clear::depthOnly;
  }
}

}  // namespace eg
