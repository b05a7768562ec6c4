// Drawing the cameras: gather, batch, upload, draw.
#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <optional>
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

// Fills the bound buffer at `target`, keeping its storage while the data
// fits: the driver then reuses one store instead of a new one per upload,
// which in a software driver is heap churn that only ever grows. It grows
// to what is needed and a little more (doubling would keep up to twice that).
void upload(GLenum target, std::size_t bytes, const void* data, GLenum usage, std::size_t& capacity) {
  if (bytes > capacity) {
    capacity = bytes + bytes / 8;
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, usage);
  }
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Vertex buffers of one standalone mesh.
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

// What the GL holds, so that a frame sends only what changes from one draw
// call to the next: the software driver validates state on every change,
// and most batches in a row share their state. Forgotten at each frame's
// start (anything may have touched the GL in between).
struct GlState {
  struct Raster {
    Blend blend = Blend::opaque;
    bool depthTest = true, depthWrite = true, cull = true, mirrored = false;
    bool operator==(const Raster&) const = default;
  };
  // The per-draw uniforms of one program as last sent (unset: not yet).
  struct DrawUniforms {
    std::optional<Color> color;
    std::optional<float> fogOn;
    std::optional<Color> fogColor;
    std::optional<Mat4> model;
  };

  bool rasterKnown = false;
  Raster raster;
  GLuint program = ~0u, vao = ~0u, texture = ~0u;
  std::array<DrawUniforms, kShadingCount + 1> uniforms{};  // the shadings', then the full view's

  void forget() { *this = {}; }

  void apply(const Material& m, bool mirrored) {
    const Raster r{m.blend, m.depthTest, m.depthWrite, m.cullBackFaces, mirrored};
    const bool all = !rasterKnown;
    if (all || r.blend != raster.blend) {
      if (r.blend == Blend::opaque) glDisable(GL_BLEND);
      else if (all || raster.blend == Blend::opaque) glEnable(GL_BLEND);
      // The target's alpha stays opaque, so read-back pictures are too.
      if (r.blend == Blend::alpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      else if (r.blend == Blend::additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }
    if (all || r.depthTest != raster.depthTest) r.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    if (all || r.depthWrite != raster.depthWrite) glDepthMask(r.depthWrite ? GL_TRUE : GL_FALSE);
    if (all || r.cull != raster.cull) r.cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    // Our meshes' fronts wind clockwise on screen under the left-handed view.
    if (all || r.mirrored != raster.mirrored) glFrontFace(r.mirrored ? GL_CCW : GL_CW);
    raster = r;
    rasterKnown = true;
  }
  // Clears write depth only while the mask is on.
  void depthWriteOn() {
    if (rasterKnown && raster.depthWrite) return;
    glDepthMask(GL_TRUE);
    if (rasterKnown) raster.depthWrite = true;
  }
  void useProgram(GLuint id) {
    if (program != id) glUseProgram(id);
    program = id;
  }
  void bindVertexArray(GLuint id) {
    if (vao != id) glBindVertexArray(id);
    vao = id;
  }
  void bindTexture(GLuint id) {
    if (texture == id) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, id);
    texture = id;
  }
};

// Calls `send` when `value` differs from what was sent last.
template <class T, class Send>
void sendChanged(std::optional<T>& sent, const T& value, Send&& send) {
  if (sent && *sent == value) return;
  send();
  sent = value;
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
  GlState state;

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
    state.texture = ~0u;  // bound below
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
    if (!c.vao) {
      makeBuffers(c.vao, c.vbo, c.ibo);
      state.vao = ~0u;
    }
    if (c.version != m.version()) {
      const auto vertices = meshVertices(m);
      state.vao = ~0u;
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

}  // namespace

// One camera's drawing: its view, the light, and which programs have had
// the camera's uniforms (each gets them once, when it is first used).
struct Renderer::CameraPass {
  const Camera& camera;
  const ViewInfo& view;
  const Lighting& lighting;
  std::array<bool, kShadingCount> prepared{};

  const shaders::Program& use(Gpu& g, Shading shading);
};

const shaders::Program& Renderer::CameraPass::use(Gpu& g, Shading shading) {
  const auto i = static_cast<std::size_t>(shading);
  const shaders::Program& p = g.programs[i];
  g.state.useProgram(p.id);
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

void Renderer::drawCameras(int width, int height) {
  Gpu& g = *gpu_;
  ++g.frame;
  Font::standard().lookForArrivals();  // text waiting for a fallback lays out again as it is collected
  stats_ = {};
  g.state.forget();
  const Screen::ViewRect rect = Screen::viewIn(width, height);
  plan_.gather(world_, rect.width, rect.height);
  beginView(width, height, !plan_.cameras().empty());
  const Lighting lighting = Light::of(world_);
  for (std::size_t i = plan_.firstCamera(); i < plan_.cameras().size(); ++i) {
    CameraPass pass{*plan_.cameras()[i], plan_.view(i), lighting};
    const bool first = i == plan_.firstCamera();
    if (first && plan_.startColor()) clearTo(*plan_.startColor());
    else clearFor(pass.camera);
    const DrawList& list = plan_.list(i);
    ++stats_.cameras;
    stats_.pieces += static_cast<int>(list.pieces().size() - (first ? plan_.firstPiece() : 0));
    stats_.triangles += list.triangleCount();
    if (list.batches().empty()) continue;
    uploadStream(list);
    for (const DrawBatch& b : list.batches()) drawBatch(b, pass);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  if (g.frame % 60 == 0) g.evictUnused();
}

void Renderer::clearFor(const Camera& camera) {
  if (camera.clear == Camera::Clear::color) clearTo(camera.backgroundColor);
  else if (camera.clear == Camera::Clear::depthOnly) clearDepth();
}

void Renderer::clearTo(Color color) {
  gpu_->state.depthWriteOn();
  glClearColor(color.r, color.g, color.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::clearDepth() {
  gpu_->state.depthWriteOn();
  glClear(GL_DEPTH_BUFFER_BIT);
}

// The camera's packed vertices and indices, into the stream buffers.
void Renderer::uploadStream(const DrawList& list) {
  Gpu& g = *gpu_;
  g.state.bindVertexArray(g.streamVao);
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
    g.state.apply(m, false);
    g.state.useProgram(g.fullView.id);
    sendChanged(g.state.uniforms[kShadingCount].color, m.color,
                [&] { glUniform4f(g.fullView.color, m.color.r, m.color.g, m.color.b, m.color.a); });
    g.state.bindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    return;
  }
  GLuint atlas = 0;
  if (m.shading == Shading::text && !(atlas = g.fontAtlas())) return;
  const CachedMesh* standalone = b.standalone ? &g.cached(*b.standalone) : nullptr;
  const bool mirrored = b.standalone && glm::determinant(glm::mat3(b.world)) < 0;
  g.state.apply(m, mirrored);
  const shaders::Program& p = pass.use(g, m.shading);
  GlState::DrawUniforms& sent = g.state.uniforms[static_cast<std::size_t>(m.shading)];
  sendChanged(sent.color, m.color, [&] { glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a); });
  const Fog& fog = pass.camera.fog;
  const float fogOn = m.fog && fog.enabled ? 1.0f : 0.0f;
  sendChanged(sent.fogOn, fogOn, [&] { glUniform1f(p.fogOn, fogOn); });
  // Additive light fades to nothing in fog rather than to the fog colour.
  const Color fogColor = m.blend == Blend::additive ? Color::black() : fog.color;
  sendChanged(sent.fogColor, fogColor, [&] { glUniform3f(p.fogColor, fogColor.r, fogColor.g, fogColor.b); });
  const Mat4 model = b.standalone ? b.world : Mat4{1};
  sendChanged(sent.model, model, [&] {
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  });
  if (atlas) g.state.bindTexture(atlas);
  if (standalone) {
    g.state.bindVertexArray(standalone->vao);
    glDrawElements(GL_TRIANGLES, standalone->indexCount, GL_UNSIGNED_INT, nullptr);
  } else {
    g.state.bindVertexArray(g.streamVao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(b.firstIndex) * sizeof(uint32_t)));
  }
  ++stats_.drawCalls;
}

}  // namespace eg
