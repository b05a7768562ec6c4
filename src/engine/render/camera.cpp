// Camera matrices, rays, and the list of active cameras.
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/render/screen.h"

namespace eg {

namespace {
// One list serves every world, so lookups must filter it by world. It holds plain pointers and
// owns no camera.
std::vector<Camera*>& activeCameras() {
  static std::vector<Camera*> list;
  return list;
}
}  // namespace

void Camera::onEnable() { activeCameras().push_back(this); }
void Camera::onDisable() { std::erase(activeCameras(), this); }

void Camera::inDrawingOrder(const World& world, std::vector<Camera*>& out) {
  out.clear();
  for (Camera* c : activeCameras())
    if (&c->world() == &world) out.push_back(c);
  // An insertion sort: stable like std::stable_sort, without its buffer, and
  // quick for the few cameras a scene has.
  for (std::size_t i = 1; i < out.size(); ++i)
    for (std::size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

std::vector<Camera*> Camera::inDrawingOrder(const World& world) {
  std::vector<Camera*> out;
  inDrawingOrder(world, out);
  return out;
}

Camera* Camera::main() {
  if (!World::exists()) return nullptr;
  const auto cameras = inDrawingOrder(World::current());
  for (Camera* c : cameras)
    if (c->node().compareTag("MainCamera")) return c;
  return cameras.empty() ? nullptr : cameras.front();
}

Mat4 Camera::viewMatrix() const {
  const Node& n = node();
  // The node's scale is left out of the pose, so it cannot stretch the view.
  const Mat4 pose = glm::translate(Mat4{1}, n.position()) * glm::mat4_cast(n.rotation());
  return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float aspect) const {
  // The depth mapping divides by far minus near, so far is kept beyond near: near 0.3 with far 0.1
  // gives far 0.3003.
  const float nearZ = std::max(nearClip, 1e-4f);
  const float farZ = std::max(farClip, nearZ * 1.001f);
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, nearZ, farZ);
  }
  // At 0 or 180 degrees the half-angle's tangent is zero or unbounded, and the matrix would be
  // useless.
  const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
  return glm::perspectiveLH_NO(fov, aspect, nearZ, farZ);
}

Ray Camera::viewportPointToRay(Vec2 pixel, int width, int height) const {
  width = std::max(width, 1);
  height = std::max(height, 1);
  const Mat4 inverse = glm::inverse(projectionMatrix(static_cast<float>(width) / height) * viewMatrix());
  // Pixels become -1..1, with y flipped because pixel rows count downward: in 800 x 600, pixel
  // (200, 150) gives (-0.5, 0.5).
  const float x = 2.0f * pixel.x / width - 1.0f;
  const float y = 1.0f - 2.0f * pixel.y / height;
  auto unproject = [&](float z) {
    const Vec4 p = inverse * Vec4{x, y, z, 1};
    return Vec3(p) / p.w;
  };
  // Depth runs from -1 to 1 in this projection. Joining both ends of the pixel's line suits
  // orthographic views too; the ray starts on the near plane, not at the node.
  const Vec3 nearPoint = unproject(-1), farPoint = unproject(1);
  return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::screenPointToRay(Vec2 pixel) const { return viewportPointToRay(pixel, Screen::width(), Screen::height()); }

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const Vec4 clip = projectionMatrix(Screen::aspect()) * viewMatrix() * Vec4(world, 1);
  const float distance = glm::dot(world - node().position(), node().forward());
  // In perspective, w nears zero for a point level with the camera, where the division would blow
  // up. Behind the camera w is negative and x and y come out mirrored, so check z before using
  // them.
  if (std::abs(clip.w) < 1e-9f) return {0, 0, distance};
  const Vec3 ndc = Vec3(clip) / clip.w;
  return {(ndc.x + 1) * 0.5f * Screen::width(), (1 - ndc.y) * 0.5f * Screen::height(), distance};
}

}  // namespace eg
