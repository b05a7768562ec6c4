// Triangle meshes with per-vertex colours: what every visible thing is made of.
//
// A mesh is plain data on the CPU: positions, normals, one colour per vertex,
// optional texture coordinates (text, particles) and triangle indices. The
// renderer uploads it when its version changes. Meshes are shared between
// nodes through shared_ptr; a node that recolours its mesh takes its own copy
// first (MeshRenderer::mutableMesh).
//
// Winding: the front of a triangle (a, b, c) is the side that the plain cross
// product (b - a) x (c - a) points to. Procedural meshes keep that rule with
// orientToNormals().
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace eg {

class Mesh;
using MeshRef = std::shared_ptr<Mesh>;
using ConstMeshRef = std::shared_ptr<const Mesh>;

class Mesh {
public:
  Mesh() = default;
  // Copies carry the data, never the identity: a copy starts its own versions.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  static MeshRef make() { return std::make_shared<Mesh>(); }
  MeshRef clone() const { return std::make_shared<Mesh>(*this); }

  // ---- reading
  int vertexCount() const { return static_cast<int>(positions_.size()); }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  bool empty() const { return positions_.empty(); }
  const std::vector<Vec3>& positions() const { return positions_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Color>& colors() const { return colors_; }
  // Empty, or one per vertex.
  const std::vector<Vec2>& uvs() const { return uvs_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  // Bounding sphere in the mesh's own space (for culling).
  Vec3 boundsCenter() const {
    ensureBounds();
    return boundsCenter_;
  }
  float boundsRadius() const {
    ensureBounds();
    return boundsRadius_;
  }
  Vec3 boundsMin() const {
    ensureBounds();
    return boundsMin_;
  }
  Vec3 boundsMax() const {
    ensureBounds();
    return boundsMax_;
  }

  // Bumped at every change; the renderer re-uploads when it differs.
  uint64_t version() const { return version_; }
  // Unique per mesh object for the life of the process.
  uint64_t uid() const { return uid_; }

  // ---- colours
  // Replaces every vertex colour at once. A list of the wrong length is
  // refused with a log line (the mesh keeps its colours).
  // A list passed by reference is copied into the colours' own room, so
  // recolouring a mesh over and over does not allocate.
  bool setColors(const std::vector<Color>& colors);
  bool setColors(std::vector<Color>&& colors);
  // Every vertex the same colour.
  void setColor(Color c);

  // ---- building
  // Adds a vertex and returns its index.
  uint32_t addVertex(Vec3 position, Vec3 normal, Color color = Color::white(), Vec2 uv = Vec2{0});
  void addTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Adds a flat quad (two triangles) facing `normal`; corners in order around the rim.
  void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Color color = Color::white());
  // Appends another mesh moved by `transform` (normals follow, colours kept).
  void append(const Mesh& other, const Mat4& transform = Mat4{1});
  // Swaps triangles whose front faces away from their vertices' normals.
  void orientToNormals();
  // Every vertex moved by `transform`.
  void transform(const Mat4& transform);
  void clear();
  void reserve(int vertices, int indices);
  // Gives back the room left over from building (a mesh built vertex by
  // vertex holds up to twice what it needs); for meshes that are done.
  void shrinkToFit();

private:
  // Logs and refuses a colour list that does not match the vertices.
  bool colorCountFits(std::size_t count) const;
  void touched();
  void ensureBounds() const;

  std::vector<Vec3> positions_;
  std::vector<Vec3> normals_;
  std::vector<Color> colors_;
  std::vector<Vec2> uvs_;
  std::vector<uint32_t> indices_;
  // Bounds follow the data lazily: building adds vertices one at a time.
  mutable Vec3 boundsCenter_{0};
  mutable float boundsRadius_ = 0;
  mutable Vec3 boundsMin_{0}, boundsMax_{0};
  mutable bool boundsDirty_ = false;
  uint64_t version_ = 1;
  uint64_t uid_ = nextUid();

  static uint64_t nextUid();
};

}  // namespace eg
