// The lists of active renderables, one per world.
#include "engine/render/renderable.h"

#include <unordered_map>

namespace eg {

namespace {
// A world's list goes when its last renderable does.
std::unordered_map<const World*, std::vector<Renderable*>>& activeLists() {
  static std::unordered_map<const World*, std::vector<Renderable*>> lists;
  return lists;
}
}  // namespace

const std::vector<Renderable*>& Renderable::activeIn(const World& world) {
  static const std::vector<Renderable*> none;
  const auto found = activeLists().find(&world);
  return found == activeLists().end() ? none : found->second;
}

void Renderable::onEnable() {
  auto& list = activeLists()[&world()];
  slot_ = list.size();
  list.push_back(this);
}

void Renderable::onDisable() {
  // Swap-remove: the last one takes this one's slot.
  const auto found = activeLists().find(&world());
  auto& list = found->second;
  Renderable* last = list.back();
  list[slot_] = last;
  last->slot_ = slot_;
  list.pop_back();
  if (list.empty()) activeLists().erase(found);
}

}  // namespace eg
