// Triangle meshes with per-vertex colours.
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace eg {

// Holds a triangle mesh as parallel vertex arrays and an index list, and builds, joins and
// transforms it. Positions, normals and colours grow together; uvs_ is either empty or as long as
// they are. Changes to the contents raise version_, by which a holder of an older copy can tell,
// and those that may move vertices also mark the bounds, which ensureBounds() works out when next
// needed.
uint64_t Mesh::nextUid() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

Mesh::Mesh(const Mesh& other)
    : positions_(other.positions_),
      normals_(other.normals_),
      colors_(other.colors_),
      uvs_(other.uvs_),
      indices_(other.indices_),
      boundsDirty_(true) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  positions_ = other.positions_;
  normals_ = other.normals_;
  colors_ = other.colors_;
  uvs_ = other.uvs_;
  indices_ = other.indices_;
  // The mesh's own version moves on instead of taking the other's, so the new contents count as a
  // change.
  touched();
  return *this;
}

// For changes that can affect positions; edits to colours or indices alone raise only version_ and
// keep the bounds.
void Mesh::touched() {
  ++version_;
  boundsDirty_ = true;
}

void Mesh::ensureBounds() const {
  if (!boundsDirty_) return;
  boundsDirty_ = false;
  if (positions_.empty()) {
    boundsMin_ = boundsMax_ = boundsCenter_ = Vec3{0};
    boundsRadius_ = 0;
    return;
  }
  boundsMin_ = boundsMax_ = positions_.front();
  for (const Vec3& p : positions_) {
    boundsMin_ = glm::min(boundsMin_, p);
    boundsMax_ = glm::max(boundsMax_, p);
  }
  // The middle of the box, not the average of the vertices. For points at x = 0, 0 and 2 it is x =
  // 1, with radius 1.
  boundsCenter_ = (boundsMin_ + boundsMax_) * 0.5f;
  float r2 = 0;
  for (const Vec3& p : positions_) {
    const Vec3 d = p - boundsCenter_;
    // Squared lengths are compared, so one square root at the end is enough.
    r2 = std::max(r2, glm::dot(d, d));
  }
  boundsRadius_ = std::sqrt(r2);
}

bool Mesh::setColors(const std::vector<Color>& colors) {
  if (!colorCountFits(colors.size())) return false;
  colors_.assign(colors.begin(), colors.end());
  ++version_;
  return true;
}

// The count is checked before the move, so a refused vector stays whole with the caller.
bool Mesh::setColors(std::vector<Color>&& colors) {
  if (!colorCountFits(colors.size())) return false;
  colors_ = std::move(colors);
  ++version_;
  return true;
}

bool Mesh::colorCountFits(std::size_t count) const {
  if (count == positions_.size()) return true;
  log::warn("Mesh colours not set: " + std::to_string(count) + " colours for " + std::to_string(positions_.size()) +
            " vertices");
  return false;
}

void Mesh::setColor(Color c) {
  std::fill(colors_.begin(), colors_.end(), c);
  ++version_;
}

uint32_t Mesh::addVertex(Vec3 position, Vec3 normal, Color color, Vec2 uv) {
  // Texture coordinates are kept only once someone gives one that is not zero.
  const bool keepUv = !uvs_.empty() || uv != Vec2{0};
  // Gives the earlier vertices zero coordinates before this one is added: if the fourth vertex is
  // the first with a uv, the array grows to 3 here and to 4 below.
  if (keepUv) uvs_.resize(positions_.size(), Vec2{0});
  positions_.push_back(position);
  normals_.push_back(normal);
  colors_.push_back(color);
  if (keepUv) uvs_.push_back(uv);
  touched();
  return static_cast<uint32_t>(positions_.size() - 1);
}

void Mesh::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices_.insert(indices_.end(), {a, b, c});
  ++version_;
}

// The corners go round the edge in order, and the quad is split along a to c. It gets four
// vertices of its own, so its normal and colour stay flat.
void Mesh::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Color color) {
  const uint32_t ia = addVertex(a, normal, color);
  const uint32_t ib = addVertex(b, normal, color);
  const uint32_t ic = addVertex(c, normal, color);
  const uint32_t id = addVertex(d, normal, color);
  addTriangle(ia, ib, ic);
  addTriangle(ia, ic, id);
}

void Mesh::append(const Mesh& other, const Mat4& transform) {
  // Taken before vertices are added: with 4 already here, the other mesh's index 0 becomes 4.
  const auto base = static_cast<uint32_t>(positions_.size());
  // The inverse transpose keeps normals at right angles to their surface under uneven scaling. It
  // needs a transform that can be inverted.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  const bool withUvs = !uvs_.empty() || !other.uvs_.empty();
  if (withUvs) uvs_.resize(positions_.size(), Vec2{0});
  for (int i = 0; i < other.vertexCount(); ++i) {
    positions_.push_back(Vec3(transform * Vec4(other.positions_[i], 1)));
    const Vec3 n = normalMatrix * other.normals_[i];
    // A zero normal stays zero, since normalising it would divide by zero.
    normals_.push_back(glm::length(n) > 0 ? glm::normalize(n) : n);
    colors_.push_back(other.colors_[i]);
    if (withUvs) uvs_.push_back(other.uvs_.empty() ? Vec2{0} : other.uvs_[i]);
  }
  // Marks where the new triangles begin, so a mirroring transform flips only those.
  const std::size_t firstIndex = indices_.size();
  for (uint32_t i : other.indices_) indices_.push_back(base + i);
  // A mirroring transform turns every triangle inside out.
  if (glm::determinant(glm::mat3(transform)) < 0)
    for (std::size_t t = firstIndex; t + 2 < indices_.size(); t += 3) std::swap(indices_[t + 1], indices_[t + 2]);
  touched();
}

void Mesh::orientToNormals() {
  for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const Vec3 a = positions_[indices_[t]], b = positions_[indices_[t + 1]], c = positions_[indices_[t + 2]];
    const Vec3 n = normals_[indices_[t]] + normals_[indices_[t + 1]] + normals_[indices_[t + 2]];
    // The winding's own normal is compared with the sum of the corner normals. For (0,0,0),
    // (0,1,0), (1,0,0) the cross product points to -Z, so with normals along +Z the last two
    // corners are swapped. A dot product of exactly zero changes nothing.
    if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(indices_[t + 1], indices_[t + 2]);
  }
  ++version_;
}

void Mesh::transform(const Mat4& m) {
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
  for (Vec3& p : positions_) p = Vec3(m * Vec4(p, 1));
  for (Vec3& n : normals_) {
    n = normalMatrix * n;
    if (glm::length(n) > 0) n = glm::normalize(n);
  }
  if (glm::determinant(glm::mat3(m)) < 0)
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) std::swap(indices_[t + 1], indices_[t + 2]);
  touched();
}

void Mesh::clear() {
  positions_.clear();
  normals_.clear();
  colors_.clear();
  uvs_.clear();
  indices_.clear();
  touched();
}

// Sets room aside for everything but uvs_, which stays empty until a coordinate that is not zero
// arrives.
void Mesh::reserve(int vertices, int indices) {
  positions_.reserve(vertices);
  normals_.reserve(vertices);
  colors_.reserve(vertices);
  indices_.reserve(indices);
}

// Gives back spare room only; the contents are the same, so version_ stays as it is.
void Mesh::shrinkToFit() {
  positions_.shrink_to_fit();
  normals_.shrink_to_fit();
  colors_.shrink_to_fit();
  uvs_.shrink_to_fit();
  indices_.shrink_to_fit();
}

}  // namespace eg
