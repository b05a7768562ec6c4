// The browser's OpenGL is WebGL 2, which emscripten offers as OpenGL ES 3.0
// with its functions linked directly: this stands in for libepoxy's header
// so the renderer's GL calls build unchanged.
#pragma once
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }  // WebGL 2 is OpenGL ES 3.0
