// Gun models: colouring of their parts.
#include "actors/generic_gun.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "fx/mesh_colouring.h"

void GenericGun::ColorGun() {
  if (GunParts.size() != GunColors.size())
    eg::log::warn("Gun model " + std::to_string(int(GunType)) + " has " + std::to_string(GunParts.size()) +
                  " parts and " + std::to_string(GunColors.size()) + " colours; the extra ones stay as they are");
  // Pairs up only as far as the shorter list reaches: 3 parts with 2 colours paint parts 0 and 1
  // and leave part 2 alone.
  const std::size_t n = std::min(GunParts.size(), GunColors.size());
  for (std::size_t i = 0; i < n; ++i) VertexColorUtil::ColorMeshSingleColor(GunParts[i], GunColors[i]);
}

eg::Color GenericGun::bodyColor() const { return GunColors.empty() ? eg::Color::grey() : GunColors[0]; }

// With one colour the barrel takes the body's, and with none both are grey, through bodyColor.
eg::Color GenericGun::barrelColor() const { return GunColors.size() < 2 ? bodyColor() : GunColors[1]; }
