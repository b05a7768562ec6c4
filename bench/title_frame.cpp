// The title screen's frame under software rendering (llvmpipe, offscreen,
// 540x960) against a bare GL probe that draws the same frame: the same
// cameras, clears, programs, vertex and index uploads, state changes and
// draw calls, from arrays captured once, with no scene, no engine and no
// sorting in its loop. Each iteration draws the frame both ways in turn and
// times each on its own clock, so both meet the machine at the same moment
// and the ratio holds from run to run. Goal: at most 1.15.
//
// Before timing, the probe's picture must equal the renderer's and its draw
// calls and triangles must match, or the benchmark stops with an error.
// Counters: draw calls, triangles, and fragments per pixel of the view
// (all, and those blended over what was already there: the overdraw).
//
//   SDL_VIDEODRIVER=offscreen build/bench_title_frame
//   EG_TITLE_LAYERS=1 ...   also lists each draw call with its fragments
//   EG_BENCH_PNG=out.png    also writes the renderer's picture
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <vector>

#include "content/collision_layers.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/key_value_store.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/frame_plan.h"
#include "engine/render/graphics_context.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/shaders.h"
#include "state/app_state.h"
#include "state/scene_names.h"
#include "support/allocation_counter.h"

namespace {

// Shared by the offscreen context, the screen setup, the probe's viewport and the pixel read-back,
// so the two pictures can be compared byte for byte.
constexpr int kWidth = 540, kHeight = 960;
constexpr int kSettleFrames = 30;  // the title screen's panels are in place

// The play scene as a fresh launch shows it: the title screen over level 1.
struct TitleScene {
  // Members are built before this body runs, so the world already has its engine, physics and
  // input. Global state is reset before anything reads it, the store is made current before
  // progress is loaded from it, and layers and scenes are registered before the scene loads.
  TitleScene() {
    eg::Time::reset();
    eg::Random::seed(1);
    eg::Screen::reset();
    eg::Screen::setSize(kWidth, kHeight);
    AppState::resetForNewProcess();
    eg::KeyValueStore::setCurrent(store.get());
    AppState::LoadStoredProgress();
    AppState::gameState = AppState::GameState::introScreen;
    content::applyCollisionLayers();
    content::registerScenes();
    world.loadSceneNow(GameScenes::kPlay);
    // Fixed steps and a fixed seed bring the scene to its resting picture. Nothing steps the world
    // after this, so renderer and probe draw the same moment however many iterations run.
    for (int i = 0; i < kSettleFrames; ++i) engine.frame(eg::Engine::kHeadlessFrame);
  }
  // The nodes go while the store is still current and the systems still exist. The global store
  // pointer is then cleared, because the store itself is freed with the members right after and
  // the pointer would dangle.
  ~TitleScene() {
    world.destroyAll();
    eg::KeyValueStore::setCurrent(nullptr);
  }
  // Declared first, so destroyed last. The world likewise precedes the engine, physics and input,
  // which are built from it.
  std::unique_ptr<eg::KeyValueStore> store = eg::KeyValueStore::inMemory();
  eg::World world;
  eg::Engine engine{world};
  eg::PhysicsSystem physics{world};
  eg::Input input{world};
};

// ---------------------------------------------------------------- the probe
constexpr int kFullView = 4;  // program index after the four shadings

// The fixed-function state of one draw. mirrored marks a world transform that flips triangle
// winding, which applyState answers by swapping the front face.
struct RasterState {
  eg::Blend blend = eg::Blend::opaque;
  bool depthTest = true, depthWrite = true, cull = true, mirrored = false;
  bool operator==(const RasterState&) const = default;
};

// The values that may differ between draws of one program. What belongs to a whole camera goes
// through sendCamera instead.
struct Uniforms {
  glm::vec4 color{1};
  float fogOn = 0;
  glm::vec3 fogColor{0};
  // Stays identity for draws from the stream, whose vertices are used as they stand; only
  // standalone meshes bring a transform.
  glm::mat4 model{1};
  glm::mat3 normalMatrix{1};
  bool operator==(const Uniforms&) const = default;
};

// One draw call, ready to issue: count is in indices, or in vertices for a full-view draw, and
// firstIndex is in indices, not bytes.
struct ProbeDraw {
  int program = 0;
  RasterState state;
  Uniforms uniforms;
  int mesh = -1;  // an uploaded mesh of its own, or -1 for the frame's stream
  GLsizei count = 0;
  std::size_t firstIndex = 0;
  int triangles = 0;
};

// Holds its own vertices, indices and draws, so the frame plan they were captured from can be gone
// by the time the probe draws.
struct ProbeCamera {
  eg::Camera::Clear clear = eg::Camera::Clear::color;
  eg::Color background;
  glm::mat4 viewProjection{1};
  glm::vec3 position{0}, forward{0};
  glm::vec2 fogRange{0};
  std::vector<eg::DrawVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<ProbeDraw> draws;
};

// Bare GL names with no destructor: copying one copies the names only, and Probe's destructor
// deletes the objects.
struct MeshBuffers {
  GLuint vao = 0, vbo = 0, ibo = 0;
};

// Needs the target vertex array and vertex buffer bound: each glVertexAttribPointer call records
// the current GL_ARRAY_BUFFER in the bound vertex array.
void describeVertices() {
  const auto stride = static_cast<GLsizei>(sizeof(eg::DrawVertex));
  auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(eg::DrawVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(eg::DrawVertex, normal)));
  glEnableVertexAttribArray(2);
  // Colours are four packed bytes, normalized on the way in: 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(eg::DrawVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(eg::DrawVertex, uv)));
}

MeshBuffers makeBuffers(const std::vector<eg::DrawVertex>& vertices, const std::vector<uint32_t>& indices,
                        GLenum usage) {
  MeshBuffers b;
  glGenVertexArrays(1, &b.vao);
  glGenBuffers(1, &b.vbo);
  glGenBuffers(1, &b.ibo);
  // Bound before the buffers because the index buffer binding is stored in the vertex array; bound
  // later, the array would have no indices to draw from.
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(eg::DrawVertex)), vertices.data(),
               usage);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               usage);
  describeVertices();
  // Ends the recording, but GL_ARRAY_BUFFER stays on b.vbo, as that binding is not part of the
  // vertex array. The Probe constructor relies on this when it sizes the stream.
  glBindVertexArray(0);
  return b;
}

// The frame as plain arrays and GL objects, drawn with the fewest calls a
// hand-written program would make: state and uniforms only when they change.
class Probe {
public:
  // Captures what the renderer draws of `world` this frame.
  explicit Probe(const eg::World& world) {
    for (int i = 0; i < 4; ++i) programs_[i] = eg::shaders::build(static_cast<eg::Shading>(i));
    programs_[kFullView] = eg::shaders::buildFullView();
    // The full-view draw takes nothing from buffers, yet a core profile still wants some vertex
    // array bound for it.
    glGenVertexArrays(1, &emptyVao_);
    makeAtlas();
    view_ = eg::Screen::viewIn(kWidth, kHeight);
    lighting_ = eg::Lighting(eg::Light::of(world));
    eg::FramePlan plan;
    plan.gather(world, view_.width, view_.height);
    // Cameras before firstCamera() are left out of the probe's frame altogether.
    for (std::size_t i = plan.firstCamera(); i < plan.cameras().size(); ++i) capture(plan, i);
    // Each camera overwrites the stream from offset 0, so it needs room for the largest camera,
    // not the sum: with 3,000 and 500 vertices, 3,000 are enough. Vertices and indices are sized
    // apart, as their maxima may come from different cameras.
    std::size_t vertexBytes = 0, indexBytes = 0;
    for (const ProbeCamera& c : cameras_) {
      vertexBytes = std::max(vertexBytes, c.vertices.size() * sizeof(eg::DrawVertex));
      indexBytes = std::max(indexBytes, c.indices.size() * sizeof(uint32_t));
    }
    stream_ = makeBuffers({}, {}, GL_STREAM_DRAW);
    // Brings back the stream's index buffer binding; the vertex buffer is still bound from
    // makeBuffers. The null data below reserves room without filling it.
    glBindVertexArray(stream_.vao);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), nullptr, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), nullptr, GL_STREAM_DRAW);
    glBindVertexArray(0);
  }
  // Needs the GL context still current, so a Probe must be destroyed before the context it was
  // made in.
  ~Probe() {
    for (auto& p : programs_) eg::shaders::destroy(p);
    for (MeshBuffers* b : allBuffers()) {
      glDeleteVertexArrays(1, &b->vao);
      glDeleteBuffers(1, &b->vbo);
      glDeleteBuffers(1, &b->ibo);
    }
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteTextures(1, &atlas_);
  }
  // A copy would hold the same GL names and delete them a second time.
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  // Draws the frame into the bound framebuffer; `each` (if given) runs
  // around every draw call: before(true) and after(false).
  template <class Around>
  void draw(Around&& each) {
    glViewport(0, 0, kWidth, kHeight);
    // The view's y counts down from the top and GL's up from the bottom: a view at y 100 with
    // height 800 starts at 960 - 100 - 800 = 60 in GL.
    const int glY = kHeight - view_.y - view_.height;
    glViewport(view_.x, glY, view_.width, view_.height);
    glScissor(view_.x, glY, view_.width, view_.height);
    // glClear ignores the viewport but obeys the scissor box, so this is what keeps each camera's
    // clear inside the view.
    glEnable(GL_SCISSOR_TEST);
    for (const ProbeCamera& c : cameras_) {
      drawCamera(c, each);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    // The renderer draws between two probe frames and changes GL state behind this record, so it
    // is forgotten and the next frame sends everything anew. Keeping it would skip calls that are
    // needed.
    current_ = {};
  }
  void draw() {
    draw([](bool) {});
  }

  // Equals the number of before/after pairs draw() makes, which fragmentsPerDraw counts on for its
  // queries.
  int drawCalls() const {
    int n = 0;
    for (const ProbeCamera& c : cameras_) n += static_cast<int>(c.draws.size());
    return n;
  }
  int triangles() const {
    int n = 0;
    for (const ProbeCamera& c : cameras_)
      for (const ProbeDraw& d : c.draws) n += d.triangles;
    return n;
  }
  const std::vector<ProbeCamera>& cameras() const { return cameras_; }

private:
  // What the GL holds now, so that only changes are sent.
  struct Current {
    // False until the first applyState of a frame, which then sends every state whatever the
    // defaults here say.
    bool known = false;
    RasterState state;
    // Matches no program index, so the first useProgram always reaches the GL. The 0 below does
    // the same for vertex arrays, since generated names are never 0.
    int program = -1;
    GLuint vao = 0;
    // Kept per program because the GL stores uniform values in the program object: they are still
    // there when a draw switches back to it.
    std::array<Uniforms, 5> uniforms{};
    std::array<bool, 5> uniformsKnown{};
  };

  void makeAtlas() {
    const eg::Font& font = eg::Font::standard();
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // This filter samples the mip chain, so the texture is incomplete until glGenerateMipmap has
    // run below.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Atlas rows are tightly packed single bytes; the default alignment of 4 would expect padding
    // for widths that are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font.valid())
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, eg::Font::kAtlasSize, eg::Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                   font.atlas().data());
    glGenerateMipmap(GL_TEXTURE_2D);
  }

  // Copies camera i of the plan, with its view and draw list, into a ProbeCamera. The references
  // into the plan are used only during this call.
  void capture(const eg::FramePlan& plan, std::size_t i) {
    const eg::Camera& camera = *plan.cameras()[i];
    const eg::ViewInfo& view = plan.view(i);
    const eg::DrawList& list = plan.list(i);
    ProbeCamera& c = cameras_.emplace_back();
    c.clear = camera.clear;
    c.background = camera.backgroundColor;
    // A start colour in the plan turns the first drawn camera's clear into a colour clear,
    // whatever the camera itself asks for.
    if (i == plan.firstCamera() && plan.startColor()) {
      c.clear = eg::Camera::Clear::color;
      c.background = *plan.startColor();
    }
    c.viewProjection = view.viewProjection;
    c.position = view.position;
    c.forward = view.forward;
    c.fogRange = {camera.fog.start, camera.fog.end};
    c.vertices = list.vertices();
    c.indices = list.indices();
    // Batch order is kept: blended draws give another picture in another order.
    for (const eg::DrawBatch& b : list.batches()) c.draws.push_back(drawOf(b, camera));
  }

  // Flattens a batch into one of three forms: a full-view triangle, a standalone mesh with its own
  // buffers and transform, or an index range of the camera's stream.
  ProbeDraw drawOf(const eg::DrawBatch& b, const eg::Camera& camera) {
    const eg::Material& m = *b.material;
    ProbeDraw d;
    d.state = {m.blend, m.depthTest, m.depthWrite, m.cullBackFaces, false};
    d.uniforms.color = {m.color.r, m.color.g, m.color.b, m.color.a};
    // Returns early with fog off and no mesh; the material's shading is not looked at, as the
    // program is fixed.
    if (b.kind == eg::DrawPiece::Kind::fullView) {
      d.program = kFullView;
      d.count = 3;
      d.triangles = 1;
      return d;
    }
    d.program = static_cast<int>(m.shading);
    d.uniforms.fogOn = m.fog && camera.fog.enabled ? 1.0f : 0.0f;
    // An additive draw adds its colour to what is there, so it has to fade to black, which adds
    // nothing; the camera's fog colour would brighten the picture.
    const eg::Color fog = m.blend == eg::Blend::additive ? eg::Color::black() : camera.fog.color;
    d.uniforms.fogColor = {fog.r, fog.g, fog.b};
    if (b.standalone) {
      // A negative determinant means the transform mirrors: scale (-1, 1, 1) gives -1 and reverses
      // the winding, so culling would drop the wrong faces.
      d.state.mirrored = glm::determinant(glm::mat3(b.world)) < 0;
      d.uniforms.model = b.world;
      // The inverse transpose keeps normals perpendicular under uneven scale: for scale (2, 1, 1)
      // it is (0.5, 1, 1).
      d.uniforms.normalMatrix = glm::transpose(glm::inverse(glm::mat3(b.world)));
      d.mesh = addMesh(*b.standalone);
      d.count = static_cast<GLsizei>(b.standalone->indices().size());
    } else {
      d.count = static_cast<GLsizei>(b.indexCount);
      d.firstIndex = b.firstIndex;
    }
    d.triangles = d.count / 3;
    return d;
  }

  // Uploads once per standalone batch, so a mesh drawn by two batches gets two uploads. Returns an
  // index because meshes_ may move its elements as it grows.
  int addMesh(const eg::Mesh& m) {
    std::vector<eg::DrawVertex> vertices(m.vertexCount());
    // Texture coordinates are optional and become (0, 0) when absent; positions, normals and
    // colours are read for every vertex and must be that long.
    const bool hasUv = !m.uvs().empty();
    for (int i = 0; i < m.vertexCount(); ++i)
      vertices[i] = {m.positions()[i], m.normals()[i], eg::packColor(m.colors()[i]), hasUv ? m.uvs()[i] : eg::Vec2{0}};
    meshes_.push_back(makeBuffers(vertices, m.indices(), GL_STATIC_DRAW));
    return static_cast<int>(meshes_.size()) - 1;
  }

  // The pointers lead into meshes_ and hold only until it grows.
  std::vector<MeshBuffers*> allBuffers() {
    std::vector<MeshBuffers*> all{&stream_};
    for (MeshBuffers& m : meshes_) all.push_back(&m);
    return all;
  }

  template <class Around>
  void drawCamera(const ProbeCamera& c, Around& each) {
    // glClear writes depth only while the depth mask is on, and the previous camera's last draw
    // may have turned it off. The record is updated too, so applyState knows to turn it off again.
    glDepthMask(GL_TRUE);
    current_.state.depthWrite = true;
    if (c.clear == eg::Camera::Clear::color) {
      glClearColor(c.background.r, c.background.g, c.background.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (c.clear == eg::Camera::Clear::depthOnly) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Comes after the clear: a camera with nothing to draw still clears.
    if (c.draws.empty()) return;
    bindVao(stream_.vao);
    // Bound separately because the vertex array restores only the index buffer. Without it the
    // upload could go into whichever vertex buffer was bound last.
    glBindBuffer(GL_ARRAY_BUFFER, stream_.vbo);
    // Replaces the previous camera's data in place. GL commands take effect in order, so the draws
    // already issued still use the old contents.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(c.vertices.size() * sizeof(eg::DrawVertex)),
                    c.vertices.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(c.indices.size() * sizeof(uint32_t)),
                    c.indices.data());
    // Starts empty for each camera, since programs keep the last camera's values. Draws using
    // programs 0, 2, 0 send the camera twice, once to each program.
    std::array<bool, 5> cameraSent{};
    for (const ProbeDraw& d : c.draws) {
      applyState(d.state);
      useProgram(d.program);
      const eg::shaders::Program& p = programs_[d.program];
      if (d.program != kFullView && !cameraSent[d.program]) {
        cameraSent[d.program] = true;
        sendCamera(p, c);
      }
      sendUniforms(d);
      // The texture binding is not tracked in current_, so each text draw binds the atlas itself.
      if (d.program == static_cast<int>(eg::Shading::text)) glBindTexture(GL_TEXTURE_2D, atlas_);
      // Called once state and uniforms are set, so a query begun here spans little but the draw
      // call.
      each(true);
      if (d.program == kFullView) {
        bindVao(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
      } else {
        bindVao(d.mesh >= 0 ? meshes_[d.mesh].vao : stream_.vao);
        // With an index buffer bound, the last argument is a byte offset, not an address:
        // firstIndex 300 becomes 1200.
        glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(d.firstIndex * sizeof(uint32_t)));
      }
      each(false);
    }
  }

  // glUniform calls act on the program in use, so useProgram(d.program) has to come first. The
  // light is the same for all cameras and simply travels along.
  void sendCamera(const eg::shaders::Program& p, const ProbeCamera& c) {
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(c.viewProjection));
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(c.position));
    glUniform3fv(p.cameraForward, 1, glm::value_ptr(c.forward));
    glUniform3fv(p.lightDirection, 1, glm::value_ptr(lighting_.direction));
    glUniform3f(p.lightColor, lighting_.color.r, lighting_.color.g, lighting_.color.b);
    glUniform3f(p.ambient, lighting_.ambient.r, lighting_.ambient.g, lighting_.ambient.b);
    glUniform2fv(p.fogRange, 1, glm::value_ptr(c.fogRange));
    // The sampler reads texture unit 0, the unit the atlas is bound on as long as the active unit
    // is left at its default.
    glUniform1i(p.atlas, 0);
  }

  // Compares with the values last sent to this same program and sends what differs. The first use
  // in a frame sends all the program takes, since the record then holds only defaults.
  void sendUniforms(const ProbeDraw& d) {
    const eg::shaders::Program& p = programs_[d.program];
    Uniforms& now = current_.uniforms[d.program];
    const bool known = current_.uniformsKnown[d.program];
    current_.uniformsKnown[d.program] = true;
    const Uniforms& u = d.uniforms;
    if (!known || now.color != u.color) glUniform4fv(p.color, 1, glm::value_ptr(u.color));
    // The full-view program gets its colour and nothing else.
    if (d.program == kFullView) {
      now = u;
      return;
    }
    if (!known || now.fogOn != u.fogOn) glUniform1f(p.fogOn, u.fogOn);
    if (!known || now.fogColor != u.fogColor) glUniform3fv(p.fogColor, 1, glm::value_ptr(u.fogColor));
    // The normal matrix is derived from the model, so comparing the model covers both. Stream
    // draws in a row all carry identity and send neither again.
    if (!known || now.model != u.model) {
      glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(u.model));
      glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(u.normalMatrix));
    }
    now = u;
  }

  // was refers to current_.state itself, so the record may be overwritten only after the last
  // comparison.
  void applyState(const RasterState& s) {
    const RasterState& was = current_.state;
    const bool all = !current_.known;
    if (all || s.blend != was.blend) {
      if (s.blend == eg::Blend::opaque) {
        glDisable(GL_BLEND);
      } else {
        // Going from alpha to additive changes just the blend function; blending is already on.
        if (all || was.blend == eg::Blend::opaque) glEnable(GL_BLEND);
        // Colour is mixed by source alpha (0.25 gives a quarter new, three quarters old), while
        // the factors zero and one leave the framebuffer's alpha untouched in both modes.
        if (s.blend == eg::Blend::alpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      }
    }
    if (all || s.depthTest != was.depthTest) s.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    if (all || s.depthWrite != was.depthWrite) glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (all || s.cull != was.cull) s.cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    // Clockwise triangles face front here, and mirrored ones counter-clockwise.
    if (all || s.mirrored != was.mirrored) glFrontFace(s.mirrored ? GL_CCW : GL_CW);
    current_.state = s;
    current_.known = true;
  }

  void useProgram(int program) {
    if (current_.program == program) return;
    glUseProgram(programs_[program].id);
    current_.program = program;
  }

  // Vertex array binds inside a frame must go through here; a direct bind would leave the record
  // stale and a later one would be skipped.
  void bindVao(GLuint vao) {
    if (current_.vao == vao) return;
    glBindVertexArray(vao);
    current_.vao = vao;
  }

  std::array<eg::shaders::Program, 5> programs_{};
  GLuint emptyVao_ = 0, atlas_ = 0;
  MeshBuffers stream_;
  std::vector<MeshBuffers> meshes_;
  eg::Screen::ViewRect view_;
  eg::Lighting lighting_;
  std::vector<ProbeCamera> cameras_;
  Current current_;
};

// Reads the bound framebuffer, four bytes a pixel: 540 x 960 x 4 = 2,073,600 bytes.
std::vector<uint8_t> readPixels() {
  std::vector<uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

// Fragments drawn by each draw call of the probe's frame (one query each).
std::vector<GLuint> fragmentsPerDraw(Probe& probe) {
  std::vector<GLuint> queries(static_cast<std::size_t>(probe.drawCalls()));
  glGenQueries(static_cast<GLsizei>(queries.size()), queries.data());
  std::size_t next = 0;
  probe.draw([&](bool before) {
    // Counts samples that pass the depth test, so hidden fragments are left out. next moves on
    // only when a query ends, which needs strictly paired before and after calls.
    if (before) glBeginQuery(GL_SAMPLES_PASSED, queries[next]);
    else glEndQuery(GL_SAMPLES_PASSED), ++next;
  });
  std::vector<GLuint> counts(queries.size());
  // Asking for the result waits until the GL has it, so no polling is needed.
  for (std::size_t i = 0; i < queries.size(); ++i) glGetQueryObjectuiv(queries[i], GL_QUERY_RESULT, &counts[i]);
  glDeleteQueries(static_cast<GLsizei>(queries.size()), queries.data());
  return counts;
}

const char* blendName(eg::Blend b) {
  return b == eg::Blend::opaque ? "opaque" : b == eg::Blend::alpha ? "alpha" : "additive";
}

// Fragments per pixel of the view (all, and blended ones); with
// EG_TITLE_LAYERS set, one line per draw call.
void countFragments(benchmark::State& state, Probe& probe) {
  const std::vector<GLuint> counts = fragmentsPerDraw(probe);
  // Being set is enough: even an empty value turns the list on.
  const bool list = std::getenv("EG_TITLE_LAYERS") != nullptr;
  double all = 0, blended = 0;
  std::size_t i = 0;
  int cameraIndex = 0;
  for (const ProbeCamera& c : probe.cameras()) {
    for (const ProbeDraw& d : c.draws) {
      // Cameras and draws are walked in the order draw() issued them, which pairs each count with
      // its draw. The increment comes before the print, so listed draws are numbered from 1.
      const GLuint n = counts[i++];
      all += n;
      if (d.state.blend != eg::Blend::opaque) blended += n;
      if (list)
        std::printf("camera %d draw %3zu program %d %-8s depth %d/%d tris %6d fragments %8u (%.2f of the view)\n",
                    cameraIndex, i, d.program, blendName(d.state.blend), d.state.depthTest, d.state.depthWrite,
                    d.triangles, n, static_cast<double>(n) / (kWidth * kHeight));
    }
    ++cameraIndex;
  }
  // Divided by the 518,400 pixels of the picture: 1,036,800 fragments would read as 2.0.
  state.counters["fragments_per_pixel"] = all / (kWidth * kHeight);
  state.counters["blended_per_pixel"] = blended / (kWidth * kHeight);
}

void BM_TitleFrame(benchmark::State& state) {
  // The final 0 keeps a driver the caller has already chosen.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // Declared ahead of the scene, renderer and probe, so it outlives them and their GL objects can
  // still be deleted.
  auto context = eg::GraphicsContext::openOffscreen(kWidth, kHeight);
  if (!context) {
    state.SkipWithError("no offscreen OpenGL 3.3 context");
    return;
  }
  TitleScene scene;
  eg::Renderer renderer(scene.world, *context);
  renderer.setDrawsToWindow(false);
  renderer.drawToWindow();  // programs, atlas and meshes made
  glFinish();
  if (const char* png = std::getenv("EG_BENCH_PNG")) renderer.drawToImage(kWidth, kHeight).writePng(png);
  // Drawn again so that the pixels and stats read next come from a plain frame, whether or not a
  // PNG was written in between.
  renderer.drawToWindow();
  const std::vector<uint8_t> ours = readPixels();
  const eg::RenderStats stats = renderer.stats();

  // The world has not moved since the renderer's frame, so the capture describes the picture just
  // read.
  Probe probe(scene.world);
  probe.draw();
  // An exact comparison: one differing byte stops the benchmark, since a probe drawing something
  // else would make the ratio meaningless.
  if (readPixels() != ours) return state.SkipWithError("the probe's picture differs from the renderer's");
  if (probe.drawCalls() != stats.drawCalls || probe.triangles() != stats.triangles)
    return state.SkipWithError("the probe draws other calls or triangles than the renderer");
  // The queries run in a probe frame of their own, outside the timed loop, and the glFinish after
  // it keeps leftover work out of the first iteration.
  countFragments(state, probe);
  glFinish();

  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0, probeSeconds = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    // The allocation count spans only the renderer's half of the iteration.
    const uint64_t before = bench::heapAllocations();
    const auto t0 = Clock::now();
    renderer.drawToWindow();
    // GL calls may return before the drawing is done; waiting here puts the renderer's work on its
    // own clock and not on the probe's.
    glFinish();
    const auto t1 = Clock::now();
    allocations += bench::heapAllocations() - before;
    probe.draw();
    glFinish();
    const auto t2 = Clock::now();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    probeSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  // At least 1, so the averages never divide by zero.
  const double n = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["ours_us"] = oursSeconds / n * 1e6;
  state.counters["probe_us"] = probeSeconds / n * 1e6;
  // 4.6 ms against 4.0 ms gives 1.15, the most the goal allows.
  state.counters["ratio"] = probeSeconds > 0 ? oursSeconds / probeSeconds : 0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
}
// The time reported for the benchmark covers both drawings, so the separate figures are in the
// counters. Real time is used because llvmpipe rasterizes on worker threads, which the main
// thread's CPU time leaves out.
BENCHMARK(BM_TitleFrame)->Name("title_frame")->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
