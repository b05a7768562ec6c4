// What one camera draws in one frame, before it reaches the GPU.
//
// Each visible thing adds pieces to the list: a mesh with its world matrix,
// geometry it built in world space (trails, particles), or a full-view quad.
// The list is then sorted (opaque pieces by material, transparent ones back to
// front) and packed into batches: consecutive pieces with the same material
// become one draw call of world-space vertices. Meshes too big to be worth
// copying each frame are drawn on their own from their uploaded buffers.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace eg {

class Camera;

// The camera's view of the frame, as the pieces need it.
struct ViewInfo {
  const Camera* camera = nullptr;
  Mat4 view{1}, projection{1}, viewProjection{1};
  Vec3 position{0}, forward{kForward}, right{kRight}, up{kUp};
  int width = 1, height = 1;  // pixels of the target
  Vec4 frustum[6]{};          // planes (normal, distance); inside is positive

  // A sphere in world space that may be seen.
  bool sees(Vec3 center, float radius) const;
  // Distance along the view direction (sorting transparent pieces).
  float depthOf(Vec3 p) const { return glm::dot(p - position, forward); }
  static ViewInfo make(const Camera& camera, int width, int height);
};

// One vertex of a batch, as the GPU reads it.
struct DrawVertex {
  Vec3 position;
  Vec3 normal;
  uint32_t color;  // RGBA, 8 bits each, red in the lowest byte
  Vec2 uv;
};
uint32_t packColor(Color c);

struct DrawPiece {
  enum class Kind : uint8_t { mesh, worldGeometry, fullView };
  Kind kind = Kind::mesh;
  const Material* material = nullptr;
  float depth = 0;
  uint32_t order = 0;  // of adding: ties keep it
  // mesh: drawn with `world`. The mesh outlives the frame's drawing (its
  // holder keeps it), so a plain pointer does.
  const Mesh* mesh = nullptr;
  Mat4 world{1};
  // worldGeometry: a range of the list's scratch arrays.
  uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
};

// One draw call.
struct DrawBatch {
  const Material* material = nullptr;
  // Streamed: a range of the packed arrays. Standalone: a mesh on its own.
  uint32_t firstIndex = 0, indexCount = 0;
  const Mesh* standalone = nullptr;
  Mat4 world{1};
  DrawPiece::Kind kind = DrawPiece::Kind::mesh;
};

class DrawList {
public:
  // Meshes with more vertices than this are drawn on their own.
  static constexpr int kStandaloneVertices = 1024;

  void clear();
  void addMesh(const Mesh& mesh, const Mat4& world, const Material& material, float depth);
  // The same, unless the mesh's bounds are out of the view.
  void addVisibleMesh(const ViewInfo& view, const Mesh& mesh, const Mat4& world, const Material& material);
  void addFullView(const Material& material);
  // World-space geometry built by the caller: reserve, fill, then commit.
  struct Geometry {
    DrawVertex* vertices;
    uint32_t* indices;  // relative to the first vertex of this geometry
  };
  Geometry beginGeometry(uint32_t vertexCount, uint32_t indexCount);
  void commitGeometry(const Material& material, float depth);

  // Sorts the pieces and packs them into batches.
  void build() {
    sort();
    pack(0);
  }
  // The same in two steps: sort into drawing order, then pack the pieces
  // from `firstPiece` on (those before it are hidden and not drawn).
  void sort();
  void pack(std::size_t firstPiece);
  // After sort(): the last full-view piece that hides everything drawn
  // before it, with nothing after it that reads the depth those left, or
  // npos. Its colour is its material's coverColor().
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::size_t lastCoveringPiece() const;

  const std::vector<DrawPiece>& pieces() const { return pieces_; }
  const std::vector<DrawBatch>& batches() const { return batches_; }
  const std::vector<DrawVertex>& vertices() const { return packedVertices_; }
  const std::vector<uint32_t>& indices() const { return packedIndices_; }
  int triangleCount() const { return triangles_; }

private:
  void push(DrawPiece p);
  void packMesh(const DrawPiece& p);
  void packGeometry(const DrawPiece& p);

  std::vector<DrawPiece> pieces_;
  std::vector<DrawVertex> scratchVertices_;
  std::vector<uint32_t> scratchIndices_;
  uint32_t pendingVertex_ = 0, pendingIndex_ = 0, pendingVertexCount_ = 0, pendingIndexCount_ = 0;
  std::vector<DrawBatch> batches_;
  std::vector<DrawVertex> packedVertices_;
  std::vector<uint32_t> packedIndices_;
  int triangles_ = 0;
};

}  // namespace eg
