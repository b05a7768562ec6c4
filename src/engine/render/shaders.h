// The GPU programs: one per shading, built from one vertex and one fragment
// source with defines. Written in the GLSL subset that both 3.30 core and
// ES 3.00 accept, so the same text serves desktops and phones.
//
// Lighting is per vertex (one directional light plus ambient): the meshes
// are low-poly and flat-coloured, and software rendering pays per fragment.
// Fog is per fragment from the view depth.
#pragma once
#include <epoxy/gl.h>

#include <string>

#include "engine/render/material.h"

namespace eg::shaders {

struct Program {
  GLuint id = 0;
  GLint viewProjection = -1, model = -1, normalMatrix = -1;
  GLint cameraPosition = -1, cameraForward = -1;
  GLint color = -1, lightDirection = -1, lightColor = -1, ambient = -1;
  GLint fogColor = -1, fogRange = -1, fogOn = -1, atlas = -1;
};

// Compiles the program for a shading; id 0 (and a log line) on failure.
Program build(Shading shading);
// The full-view quad: one triangle over the whole target in one colour.
Program buildFullView();
void destroy(Program& p);

}  // namespace eg::shaders
