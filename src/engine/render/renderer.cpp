// Drawing the cameras: gather, batch, upload, draw.
#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/platform/process_memory.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/graphics_context.h"
#include "engine/render/light.h"
#include "engine/render/renderable.h"
#include "engine/render/screen.h"
#include "engine/render/shaders.h"

namespace eg {

namespace {

constexpr int kShadingCount = 4;
// Standalone meshes not drawn for this many frames give their buffers back.
constexpr uint64_t kEvictAfterFrames = 300;
// Round a view capped to a portrait shape: dark, so the eye stays on the view.
constexpr Color kBorder{0.08f, 0.09f, 0.11f, 1};

// Vertex buffers of one standalone mesh.
// Fills the bound buffer at `target`, keeping its storage while the data
// fits: the driver then reuses one store instead of a new one per upload,
// which in a software driver is heap churn that only ever grows.
void upload(GLenum target, std::size_t bytes, const void* data, GLenum usage, std::size_t& capacity) {
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, usage);
  }
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

struct CachedMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::size_t vertexCapacity = 0, indexCapacity = 0;  // bytes
  uint64_t version = 0;
  uint64_t lastUsed = 0;
  GLsizei indexCount = 0;
};

void describeVertexLayout() {
  const auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, uv)));
}

void makeBuffers(GLuint& vao, GLuint& vbo, GLuint& ibo) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  describeVertexLayout();
}

void freeBuffers(GLuint& vao, GLuint& vbo, GLuint& ibo) {
  glDeleteVertexArrays(1, &vao);
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ibo);
  vao = vbo = ibo = 0;
}

std::vector<DrawVertex> meshVertices(const Mesh& m) {
  std::vector<DrawVertex> out(m.vertexCount());
  const bool hasUv = !m.uvs().empty();
  for (int i = 0; i < m.vertexCount(); ++i)
    out[i] = {m.positions()[i], m.normals()[i], packColor(m.colors()[i]), hasUv ? m.uvs()[i] : Vec2{0}};
  return out;
}

void applyMaterialState(const Material& m, bool mirrored) {
  if (m.blend == Blend::opaque) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    // The target's alpha stays opaque, so read-back pictures are too.
    if (m.blend == Blend::alpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  }
  if (m.depthTest) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  glDepthMask(m.depthWrite ? GL_TRUE : GL_FALSE);
  if (m.cullBackFaces) glEnable(GL_CULL_FACE);
  else glDisable(GL_CULL_FACE);
  // Our meshes' fronts wind clockwise on screen under the left-handed view.
  glFrontFace(mirrored ? GL_CCW : GL_CW);
}

}  // namespace

// ---------------------------------------------------------------- GPU state
struct Renderer::Gpu {
  std::array<shaders::Program, kShadingCount> programs;
  shaders::Program fullView;
  GLuint streamVao = 0, streamVbo = 0, streamIbo = 0;
  std::size_t streamVertexCapacity = 0, streamIndexCapacity = 0;  // bytes
  GLuint emptyVao = 0;
  GLuint atlas = 0;
  uint32_t atlasVersion = 0;  // of the font atlas last uploaded
  GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
  int fboWidth = 0, fboHeight = 0;
  std::unordered_map<uint64_t, CachedMesh> meshes;
  uint64_t frame = 0;
  DrawList list;

  Gpu() {
    for (int i = 0; i < kShadingCount; ++i) programs[i] = shaders::build(static_cast<Shading>(i));
    fullView = shaders::buildFullView();
    makeBuffers(streamVao, streamVbo, streamIbo);
    glGenVertexArrays(1, &emptyVao);
    glBindVertexArray(0);
  }

  ~Gpu() {
    for (auto& p : programs) shaders::destroy(p);
    shaders::destroy(fullView);
    freeBuffers(streamVao, streamVbo, streamIbo);
    glDeleteVertexArrays(1, &emptyVao);
    for (auto& [uid, m] : meshes) freeBuffers(m.vao, m.vbo, m.ibo);
    if (atlas) glDeleteTextures(1, &atlas);
    freeTarget();
  }

  // The context these objects lived in is gone: their names mean nothing
  // now, so the destructor must not hand them to the new one.
  void forget() {
    programs = {};
    fullView = {};
    streamVao = streamVbo = streamIbo = emptyVao = atlas = 0;
    fbo = colorBuffer = depthBuffer = 0;
    meshes.clear();
  }

  void freeTarget() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
    fbo = colorBuffer = depthBuffer = 0;
    fboWidth = fboHeight = 0;
  }

  // An offscreen colour and depth target of this size, bound for drawing.
  bool bindTarget(int width, int height) {
    if (fbo && (fboWidth != width || fboHeight != height)) freeTarget();
    if (!fbo) {
      glGenFramebuffers(1, &fbo);
      glGenRenderbuffers(1, &colorBuffer);
      glGenRenderbuffers(1, &depthBuffer);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo);
      glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
      glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
      fboWidth = width;
      fboHeight = height;
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::error("Offscreen target " + std::to_string(width) + "x" + std::to_string(height) + " is not usable");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        freeTarget();
        return false;
      }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    return true;
  }

  // The font atlas texture, uploaded the first time text is drawn and again
  // whenever the font packed new characters into it.
  GLuint fontAtlas() {
    const Font& font = Font::standard();
    if (!font.valid()) return 0;
    if (atlas && atlasVersion == font.atlasVersion()) return atlas;
    if (!atlas) {
      glGenTextures(1, &atlas);
      glBindTexture(GL_TEXTURE_2D, atlas);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.atlas().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    atlasVersion = font.atlasVersion();
    return atlas;
  }

  // The buffers of a standalone mesh, re-uploaded when the mesh changed.
  CachedMesh& cached(const Mesh& m) {
    CachedMesh& c = meshes[m.uid()];
    if (!c.vao) makeBuffers(c.vao, c.vbo, c.ibo);
    if (c.version != m.version()) {
      const auto vertices = meshVertices(m);
      glBindVertexArray(c.vao);
      glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
      upload(GL_ARRAY_BUFFER, vertices.size() * sizeof(DrawVertex), vertices.data(), GL_STATIC_DRAW, c.vertexCapacity);
      upload(GL_ELEMENT_ARRAY_BUFFER, m.indices().size() * sizeof(uint32_t), m.indices().data(), GL_STATIC_DRAW,
             c.indexCapacity);
      c.version = m.version();
      c.indexCount = static_cast<GLsizei>(m.indices().size());
    }
    c.lastUsed = frame;
    return c;
  }

  void freeMeshes() {
    for (auto& [uid, c] : meshes) freeBuffers(c.vao, c.vbo, c.ibo);
    meshes.clear();
  }

  void evictUnused() {
    for (auto it = meshes.begin(); it != meshes.end();) {
      CachedMesh& c = it->second;
      if (frame - c.lastUsed < kEvictAfterFrames) {
        ++it;
        continue;
      }
      freeBuffers(c.vao, c.vbo, c.ibo);
      it = meshes.erase(it);
    }
  }
};

// ---------------------------------------------------------------- renderer
Renderer::Renderer(World& world, GraphicsContext& context)
    : world_(world), context_(context), gpu_(std::make_unique<Gpu>()) {
  world_.addSystem(this);
}

Renderer::~Renderer() { world_.removeSystem(this); }

void Renderer::rebuildAfterContextLoss() {
  gpu_->forget();
  gpu_ = std::make_unique<Gpu>();  // meshes upload again as they are drawn
}

void Renderer::sceneUnloading() { gpu_->freeMeshes(); }
void Renderer::sceneLoaded(const std::string&) { returnFreedMemory(); }

void Renderer::endFrame() {
  if (!drawsToWindow_) return;
  drawToWindow();
  context_.swap();
}

void Renderer::drawToWindow() {
  int width = 0, height = 0;
  context_.drawableSize(width, height);
  if (width <= 0 || height <= 0) return;  // minimised
  Screen::setSize(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  drawCameras(width, height);
}

Image Renderer::drawToImage(int width, int height) {
  Image image;
  if (width <= 0 || height <= 0 || !gpu_->bindTarget(width, height)) return image;
  drawCameras(width, height);
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL reads bottom row first; pictures are top row first.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(image.rgba.begin() + y * row, image.rgba.begin() + (y + 1) * row,
                     image.rgba.begin() + (height - 1 - y) * row);
  return image;
}

// ---------------------------------------------------------------- cameras
namespace {
// The border round a view capped to its shape (the whole target when there
// is no camera), then drawing kept inside the view. GL counts rows from the bottom.
Screen::ViewRect beginView(int width, int height, bool anyCamera) {
  glViewport(0, 0, width, height);
  const Screen::ViewRect rect = Screen::viewIn(width, height);
  if (!anyCamera || rect.width != width || rect.height != height) {
    glClearColor(kBorder.r, kBorder.g, kBorder.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  const int glY = height - rect.y - rect.height;
  glViewport(rect.x, glY, rect.width, rect.height);
  glScissor(rect.x, glY, rect.width, rect.height);
  glEnable(GL_SCISSOR_TEST);
  return rect;
}

void clearFor(const Camera& camera) {
  glDepthMask(GL_TRUE);
  if (camera.clear == Camera::Clear::color) {
    const Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clear == Camera::Clear::depthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
}
}  // namespace

// One camera's drawing: its view, the light, and which programs have had
// the camera's uniforms (each gets them once, when it is first used).
struct Renderer::CameraPass {
  const Camera& camera;
  ViewInfo view;
  const Lighting& lighting;
  std::array<bool, kShadingCount> prepared{};

  const shaders::Program& use(const std::array<shaders::Program, kShadingCount>& programs, Shading shading) {
    const auto i = static_cast<std::size_t>(shading);
    const shaders::Program& p = programs[i];
    glUseProgram(p.id);
    if (prepared[i]) return p;
    prepared[i] = true;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(view.position));
    glUniform3fv(p.cameraForward, 1, glm::value_ptr(view.forward));
    glUniform3fv(p.lightDirection, 1, glm::value_ptr(lighting.direction));
    glUniform3f(p.lightColor, lighting.color.r, lighting.color.g, lighting.color.b);
    glUniform3f(p.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    glUniform2f(p.fogRange, camera.fog.start, camera.fog.end);
    glUniform1i(p.atlas, 0);
    return p;
  }
};

void Renderer::drawCameras(int width, int height) {
  Gpu& g = *gpu_;
  ++g.frame;
  Font::standard().lookForArrivals();  // text waiting for a fallback lays out again as it is collected
  stats_ = {};
  const auto cameras = Camera::inDrawingOrder(world_);
  const Screen::ViewRect rect = beginView(width, height, !cameras.empty());
  const Lighting lighting = Light::of(world_);
  for (const Camera* camera : cameras) {
    CameraPass pass{*camera, ViewInfo::make(*camera, rect.width, rect.height), lighting};
    setUpCamera(pass);
    for (const DrawBatch& b : g.list.batches()) drawBatch(b, pass);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  if (g.frame % 60 == 0) g.evictUnused();
}

// The camera's clear, then what it sees gathered, batched and uploaded.
void Renderer::setUpCamera(const CameraPass& pass) {
  Gpu& g = *gpu_;
  ++stats_.cameras;
  clearFor(pass.camera);
  DrawList& list = g.list;
  list.clear();
  for (Renderable* r : Renderable::activeIn(world_))
    if (pass.camera.drawsLayer(r->node().layer())) r->collect(pass.view, list);
  list.build();
  stats_.pieces += static_cast<int>(list.pieces().size());
  stats_.triangles += list.triangleCount();

  glBindVertexArray(g.streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.streamVbo);
  upload(GL_ARRAY_BUFFER, list.vertices().size() * sizeof(DrawVertex), list.vertices().data(), GL_STREAM_DRAW,
         g.streamVertexCapacity);
  upload(GL_ELEMENT_ARRAY_BUFFER, list.indices().size() * sizeof(uint32_t), list.indices().data(), GL_STREAM_DRAW,
         g.streamIndexCapacity);
}

void Renderer::drawBatch(const DrawBatch& b, CameraPass& pass) {
  Gpu& g = *gpu_;
  const Material& m = *b.material;
  if (b.kind == DrawPiece::Kind::fullView) {
    applyMaterialState(m, false);
    glUseProgram(g.fullView.id);
    glUniform4f(g.fullView.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glBindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    return;
  }
  const bool mirrored = b.standalone && glm::determinant(glm::mat3(b.world)) < 0;
  applyMaterialState(m, mirrored);
  const shaders::Program& p = pass.use(g.programs, m.shading);
  glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
  const Fog& fog = pass.camera.fog;
  glUniform1f(p.fogOn, m.fog && fog.enabled ? 1.0f : 0.0f);
  // Additive light fades to nothing in fog rather than to the fog colour.
  const Color fogColor = m.blend == Blend::additive ? Color::black() : fog.color;
  glUniform3f(p.fogColor, fogColor.r, fogColor.g, fogColor.b);
  if (m.shading == Shading::text) {
    const GLuint atlas = g.fontAtlas();
    if (!atlas) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
  }
  const Mat4 model = b.standalone ? b.world : Mat4{1};
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  if (b.standalone) {
    const CachedMesh& c = g.cached(*b.standalone);
    glBindVertexArray(c.vao);
    glDrawElements(GL_TRIANGLES, c.indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(g.streamVao);
  } else {
    glBindVertexArray(g.streamVao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(uint32_t)));
  }
  ++stats_.drawCalls;
}

}  // namespace eg
