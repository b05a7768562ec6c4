/*
 * Paints the housing, opening and barrel once at start and sets the lights black; after that only
 * the lights change, all three together through colorLights.
 */
#include "actors/boss_gun.h"

#include "engine/render/mesh_renderer.h"
#include "fx/mesh_colouring.h"

void BossGun::onStart() {
  VertexColorUtil::ColorMeshSingleColor(body, eg::Color::grey() / 2);
  VertexColorUtil::ColorMeshSingleColor(hole, eg::Color::black());
  VertexColorUtil::ColorMeshSingleColor(shaft, eg::Color::grey());
  colorLights(eg::Color::black());
}

void BossGun::flashLightsColor(eg::Color newColor) {
  colorLights(newColor);
  startRoutine(waitThenHalfLightsColor(newColor));
}

// A third, not a half: the glow left between hits stays faint.
eg::Routine BossGun::waitThenHalfLightsColor(eg::Color newColor) {
  // The colour was passed by value, so the coroutine still holds its own copy after the wait.
  co_await eg::WaitSeconds{0.1f};
  colorLights(newColor / 3);
}

void BossGun::colorLights(eg::Color c) {
  for (eg::MeshRenderer* light : {light1, light2, light3}) VertexColorUtil::ColorMeshSingleColor(light, c);
}
