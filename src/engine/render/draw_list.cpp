// Sorting and packing one camera's pieces into batches.
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"

namespace eg {

// ---------------------------------------------------------------- view
bool ViewInfo::sees(Vec3 center, float radius) const {
  // The planes have unit normals, so this is a signed distance. With radius 2, a centre at -1.5
  // still passes and one at -2.5 is rejected. A sphere just past a corner may pass although it is
  // out of view.
  for (const Vec4& plane : frustum)
    if (glm::dot(Vec3(plane), center) + plane.w < -radius) return false;
  return true;
}

ViewInfo ViewInfo::make(const Camera& camera, int width, int height) {
  ViewInfo v;
  v.camera = &camera;
  v.width = std::max(width, 1);
  v.height = std::max(height, 1);
  v.view = camera.viewMatrix();
  v.projection = camera.projectionMatrix(static_cast<float>(v.width) / v.height);
  v.viewProjection = v.projection * v.view;
  const Node& n = camera.node();
  v.position = n.position();
  v.forward = n.forward();
  v.right = n.right();
  v.up = n.up();
  // Planes from the combined matrix (rows of the clip transform).
  const Mat4 m = glm::transpose(v.viewProjection);
  // A clip-space point is inside while -w <= x <= w, and likewise for y and z. Row 3 plus row 0
  // gives w + x, which is negative past the left edge; the others follow as right, bottom, top,
  // near and far.
  const Vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (int i = 0; i < 6; ++i) {
    // Dividing all four parts turns the plane's w into a world distance too, which sees() needs to
    // compare with a radius.
    const float len = glm::length(Vec3(planes[i]));
    v.frustum[i] = len > 0 ? planes[i] / len : planes[i];
  }
  return v;
}

uint32_t packColor(Color c) {
  // Out-of-range channels are clamped so they cannot spill into a neighbour's bits. Colour (1,
  // 0.5, 0, 1) packs to 0xFF0080FF, as 127.5 rounds to 128.
  auto byte = [](float f) { return static_cast<uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// ---------------------------------------------------------------- filling
void DrawList::clear() {
  // Pieces hold offsets into the scratch arrays, so both must be emptied together. The vectors
  // keep their capacity for the next frame.
  pieces_.clear();
  scratchVertices_.clear();
  scratchIndices_.clear();
  batches_.clear();
  packedVertices_.clear();
  packedIndices_.clear();
  triangles_ = 0;
}

void DrawList::push(DrawPiece p) {
  p.order = static_cast<uint32_t>(pieces_.size());
  // A NaN would leave the sort without a consistent order.
  if (!std::isfinite(p.depth)) p.depth = 0;
  pieces_.push_back(p);
}

void DrawList::addMesh(const Mesh& mesh, const Mat4& world, const Material& material, float depth) {
  if (mesh.indices().empty() || material.showsNothing()) return;
  // Scaled to nothing: invisible, and its normals would not invert.
  if (std::abs(glm::determinant(glm::mat3(world))) < 1e-18f) return;
  DrawPiece p;
  p.kind = DrawPiece::Kind::mesh;
  p.material = &material;
  p.depth = depth;
  p.mesh = &mesh;
  p.world = world;
  push(p);
}

void DrawList::addVisibleMesh(const ViewInfo& view, const Mesh& mesh, const Mat4& world, const Material& material) {
  if (mesh.empty()) return;
  const Vec3 center = Vec3(world * Vec4(mesh.boundsCenter(), 1));
  // The longest transformed axis scales the bounding sphere: axis scales 1, 3 and 2 turn radius
  // 0.5 into 1.5, enough for the most stretched direction.
  const float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
  if (!view.sees(center, mesh.boundsRadius() * scale)) return;
  addMesh(mesh, world, material, view.depthOf(center));
}

void DrawList::addFullView(const Material& material) {
  if (material.showsNothing()) return;
  DrawPiece p;
  p.kind = DrawPiece::Kind::fullView;
  p.material = &material;
  push(p);
}

DrawList::Geometry DrawList::beginGeometry(uint32_t vertexCount, uint32_t indexCount) {
  // Starts are kept as offsets because a resize may move the arrays. For the same reason the
  // returned pointers hold only until the next beginGeometry(), and just one geometry can be
  // pending: fill and commit it before beginning another.
  pendingVertex_ = static_cast<uint32_t>(scratchVertices_.size());
  pendingIndex_ = static_cast<uint32_t>(scratchIndices_.size());
  pendingVertexCount_ = vertexCount;
  pendingIndexCount_ = indexCount;
  scratchVertices_.resize(pendingVertex_ + vertexCount);
  scratchIndices_.resize(pendingIndex_ + indexCount);
  return {scratchVertices_.data() + pendingVertex_, scratchIndices_.data() + pendingIndex_};
}

void DrawList::commitGeometry(const Material& material, float depth) {
  if (pendingIndexCount_ == 0) return;
  if (material.showsNothing()) {
    // Nothing will be drawn, so the reserved tail is given back for the next geometry to reuse.
    scratchVertices_.resize(pendingVertex_);
    scratchIndices_.resize(pendingIndex_);
    pendingIndexCount_ = 0;
    return;
  }
  DrawPiece p;
  p.kind = DrawPiece::Kind::worldGeometry;
  p.material = &material;
  p.depth = depth;
  p.firstVertex = pendingVertex_;
  p.vertexCount = pendingVertexCount_;
  p.firstIndex = pendingIndex_;
  p.indexCount = pendingIndexCount_;
  push(p);
  // With the count at zero, a repeated commit returns early instead of adding the same range
  // twice.
  pendingIndexCount_ = 0;
}

// ---------------------------------------------------------------- building
namespace {
// The limit itself still streams: 1024 vertices are copied into the packed arrays, 1025 are drawn
// alone.
bool isStandalone(const DrawPiece& p) {
  return p.kind == DrawPiece::Kind::mesh && p.mesh->vertexCount() > DrawList::kStandaloneVertices;
}

// Opaque pieces group by material (big meshes after the streamed ones);
// depth-sorted blended pieces go back to front so nearer ones cover farther
// ones. The flag is part of the key, so mixed queues still sort consistently.
bool drawsBefore(const DrawPiece& a, const DrawPiece& b) {
  if (a.material->queue != b.material->queue) return a.material->queue < b.material->queue;
  auto sorted = [](const DrawPiece& p) { return p.material->blend != Blend::opaque && p.material->depthSorted; };
  // Within a queue, the pieces that need no depth order come first, so blended ones land on top of
  // them.
  if (sorted(a) != sorted(b)) return sorted(b);
  if (sorted(a) && a.depth != b.depth) return a.depth > b.depth;
  // Equal materials end up side by side, which is what lets pack() merge them into one batch.
  if (a.material->uid() != b.material->uid()) return a.material->uid() < b.material->uid();
  if (isStandalone(a) != isStandalone(b)) return isStandalone(b);
  return a.order < b.order;
}
}  // namespace

// A total order (ties by order of adding), so a plain sort is stable without scratch memory.
void DrawList::sort() { std::sort(pieces_.begin(), pieces_.end(), drawsBefore); }

std::size_t DrawList::lastCoveringPiece() const {
  for (std::size_t i = pieces_.size(); i-- > 0;) {
    const DrawPiece& p = pieces_[i];
    // This test comes before the depth test below, so a covering quad is accepted whatever its own
    // material's depthTest says.
    if (p.kind == DrawPiece::Kind::fullView && p.material->coverColor()) return i;
    if (p.material->depthTest) return npos;  // it reads the depth of what came before
  }
  return npos;
}

namespace {
// Room for a whole frame at once, with a little to spare: frames vary a
// little, and growing by doubling would keep up to twice what is needed.
template <class T>
void makeRoom(std::vector<T>& v, std::size_t needed) {
  // A need of 800 reserves 900, so a slightly fuller next frame fits without reallocating.
  if (v.capacity() < needed) v.reserve(needed + needed / 8);
}
}  // namespace

void DrawList::pack(std::size_t firstPiece) {
  // The first pass only counts what will be copied. Full views and standalone meshes take no room
  // in the packed arrays. Results are appended to whatever is there, so a new frame needs clear()
  // first.
  std::size_t vertices = 0, indices = 0;
  for (std::size_t i = firstPiece; i < pieces_.size(); ++i) {
    const DrawPiece& p = pieces_[i];
    if (p.kind == DrawPiece::Kind::fullView || isStandalone(p)) continue;
    vertices += p.kind == DrawPiece::Kind::mesh ? p.mesh->positions().size() : p.vertexCount;
    indices += p.kind == DrawPiece::Kind::mesh ? p.mesh->indices().size() : p.indexCount;
  }
  makeRoom(packedVertices_, vertices);
  makeRoom(packedIndices_, indices);
  for (std::size_t i = firstPiece; i < pieces_.size(); ++i) {
    const DrawPiece& p = pieces_[i];
    const bool streamed = p.kind != DrawPiece::Kind::fullView && !isStandalone(p);
    if (streamed) {
      // Only the latest batch can grow, because joining an earlier one would change the drawing
      // order. A full view or standalone mesh in between ends the run even when the material is
      // the same.
      const bool extends = !batches_.empty() && batches_.back().material == p.material &&
                           batches_.back().kind != DrawPiece::Kind::fullView && !batches_.back().standalone;
      if (!extends) {
        DrawBatch b;
        b.material = p.material;
        b.firstIndex = static_cast<uint32_t>(packedIndices_.size());
        batches_.push_back(b);
      }
      const auto before = packedIndices_.size();
      if (p.kind == DrawPiece::Kind::mesh) packMesh(p);
      else packGeometry(p);
      // Both packers append at the end, so the batch's indices stay one unbroken range and the
      // growth in size is this piece's share.
      batches_.back().indexCount += static_cast<uint32_t>(packedIndices_.size() - before);
      triangles_ += static_cast<int>((packedIndices_.size() - before) / 3);
      continue;
    }
    DrawBatch b;
    b.material = p.material;
    b.kind = p.kind;
    if (p.kind == DrawPiece::Kind::mesh) {
      b.standalone = p.mesh;
      b.world = p.world;
      triangles_ += p.mesh->triangleCount();
    } else {
      triangles_ += 1;
    }
    batches_.push_back(b);
  }
}

void DrawList::packMesh(const DrawPiece& p) {
  const Mesh& m = *p.mesh;
  const auto base = static_cast<uint32_t>(packedVertices_.size());
  // The inverse transpose keeps normals perpendicular to the surface under uneven scale. addMesh()
  // has already turned away matrices too flat to invert. The results are not brought back to unit
  // length.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(p.world)));
  const auto& pos = m.positions();
  const auto& nrm = m.normals();
  const auto& col = m.colors();
  const auto& uv = m.uvs();
  const bool hasUv = !uv.empty();
  for (std::size_t i = 0; i < pos.size(); ++i) {
    DrawVertex v;
    v.position = Vec3(p.world * Vec4(pos[i], 1));
    // Normals and colours are read at every position's index, so a mesh needs as many of each as
    // it has positions; only uvs may be absent.
    v.normal = normalMatrix * nrm[i];
    v.color = packColor(col[i]);
    v.uv = hasUv ? uv[i] : Vec2{0};
    packedVertices_.push_back(v);
  }
  // A mirroring matrix turns the triangles inside out; swap them back.
  const bool mirrored = glm::determinant(glm::mat3(p.world)) < 0;
  const auto& idx = m.indices();
  // Leftover indices that make no full triangle are dropped: 7 indices give two triangles. When
  // mirrored, corners 0, 1, 2 are written as 0, 2, 1.
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    packedIndices_.push_back(base + idx[t]);
    packedIndices_.push_back(base + idx[t + (mirrored ? 2 : 1)]);
    packedIndices_.push_back(base + idx[t + (mirrored ? 1 : 2)]);
  }
}

void DrawList::packGeometry(const DrawPiece& p) {
  const auto base = static_cast<uint32_t>(packedVertices_.size());
  packedVertices_.insert(packedVertices_.end(), scratchVertices_.begin() + p.firstVertex,
                         scratchVertices_.begin() + p.firstVertex + p.vertexCount);
  // Indices count from the geometry's own first vertex, so they shift to where its copy begins:
  // with 100 vertices already packed, index 2 becomes 102.
  for (uint32_t i = 0; i < p.indexCount; ++i) packedIndices_.push_back(base + scratchIndices_[p.firstIndex + i]);
}

}  // namespace eg
