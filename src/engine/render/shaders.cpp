// Shader sources and their compilation.
#include "engine/render/shaders.h"

#include <vector>

#include "engine/core/log.h"

namespace eg::shaders {

namespace {

// Turns shader text into linked GPU programs and records where their uniforms live. A build goes
// from a shading to a define, then through link, which compiles a vertex and a fragment stage and
// looks the uniforms up by name, so the names in the sources and in link must change together. A
// compile or link failure is logged and yields a Program with id 0. The calls need a current GL
// context, and a finished program lives until destroy.
const char* const kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
out vec2 vUv;
out float vDepth;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
#ifdef LIT
  vec3 n = normalize(uNormalMatrix * aNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vColor = vec4(aColor.rgb * (uAmbient + uLightColor * diffuse), aColor.a);
#else
  vColor = aColor;
#endif
  vUv = aUv;
  vDepth = dot(world.xyz - uCameraPosition, uCameraForward);
  gl_Position = uViewProjection * world;
}
)";

// TEXT takes its coverage from the atlas's red channel. SPRITE draws a soft disc: alpha is full up
// to half the quad's radius, half at 0.75 and zero from 1 on, so the corners vanish. Fog grows
// linearly with depth: for a range of 10 to 30, depth 20 mixes in half the fog colour. The floor
// of 0.001 avoids a division by zero when both ends of the range are equal.
const char* const kFragment = R"(
in vec4 vColor;
in vec2 vUv;
in float vDepth;
uniform vec4 uColor;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogOn;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  vec4 c = vColor * uColor;
#ifdef TEXT
  c.a *= texture(uAtlas, vUv).r;
#endif
#ifdef SPRITE
  float r = length(vUv * 2.0 - 1.0);
  c.a *= 1.0 - smoothstep(0.5, 1.0, r);
#endif
  float fog = uFogOn * clamp((vDepth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  c.rgb = mix(c.rgb, uFogColor, fog);
  fragColor = c;
}
)";

// Needs no vertex buffer: vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3),
// which enclose the whole clip square. The draw must therefore cover three vertices starting at id
// 0.
const char* const kFullViewVertex = R"(
void main() {
  // One triangle that covers the whole target.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFullViewFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// GLSL wants #version ahead of everything else, so link puts this before the defines. ES has no
// default float precision in fragment shaders, hence the extra line.
std::string header() {
  return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

GLuint compile(GLenum stage, const std::string& source) {
  const GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The extra zeroed byte keeps the text terminated even when the driver reports a log length of
    // 0.
    std::vector<char> logText(static_cast<std::size_t>(len) + 1, '\0');
    glGetShaderInfoLog(s, len, nullptr, logText.data());
    log::error(std::string("Shader does not compile: ") + logText.data());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

Program link(const std::string& defines, const char* vertex, const char* fragment) {
  Program p;
  const GLuint vs = compile(GL_VERTEX_SHADER, header() + defines + vertex);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, header() + defines + fragment);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return p;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetProgramInfoLog(p.id, sizeof text - 1, nullptr, text);
    log::error(std::string("Shader does not link: ") + text);
    glDeleteProgram(p.id);
    p.id = 0;
    return p;
  }
  // A uniform that the chosen defines leave unused gets location -1, which GL ignores when it is
  // set, so callers need not know which shading uses what.
  auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.viewProjection = at("uViewProjection");
  p.model = at("uModel");
  p.normalMatrix = at("uNormalMatrix");
  p.cameraPosition = at("uCameraPosition");
  p.cameraForward = at("uCameraForward");
  p.color = at("uColor");
  p.lightDirection = at("uLightDirection");
  p.lightColor = at("uLightColor");
  p.ambient = at("uAmbient");
  p.fogColor = at("uFogColor");
  p.fogRange = at("uFogRange");
  p.fogOn = at("uFogOn");
  p.atlas = at("uAtlas");
  return p;
}

}  // namespace

Program build(Shading shading) {
  std::string defines;
  switch (shading) {
    case Shading::lit: defines = "#define LIT\n"; break;
    case Shading::unlit: break;
    case Shading::text: defines = "#define TEXT\n"; break;
    case Shading::sprite: defines = "#define SPRITE\n"; break;
  }
  return link(defines, kVertex, kFragment);
}

Program buildFullView() { return link("", kFullViewVertex, kFullViewFragment); }

// Clearing the id makes a second call harmless; the uniform locations keep their old values.
void destroy(Program& p) {
  if (p.id) glDeleteProgram(p.id);
  p.id = 0;
}

}  // namespace eg::shaders
