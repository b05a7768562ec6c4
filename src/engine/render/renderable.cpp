// The list of active renderables.
#include "engine/render/renderable.h"

namespace eg {

namespace {
std::vector<Renderable*>& activeList() {
  static std::vector<Renderable*> list;
  return list;
}
}  // namespace

const std::vector<Renderable*>& Renderable::active() { return activeList(); }

void Renderable::onEnable() {
  slot_ = activeList().size();
  activeList().push_back(this);
}

void Renderable::onDisable() {
  // Swap-remove: the last one takes this one's slot.
  auto& list = activeList();
  Renderable* last = list.back();
  list[slot_] = last;
  last->slot_ = slot_;
  list.pop_back();
}

}  // namespace eg
