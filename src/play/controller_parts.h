// Small helpers shared by the controller's files. The scene content sets
// nearly every reference: those are asserted. The few the title and
// level-complete screens may go without (rankText, playButton, titlePanel,
// titleText, starHolder, introScreenGunGraphic, the menu row on a reload,
// the progress bar) go through the IfPresent forms and are skipped quietly.
#pragma once
#include <string>

#include "engine/core/assert.h"
#include "engine/core/node.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "fx/mesh_colouring.h"

namespace play_detail {

inline void showIfPresent(eg::Node* n, bool shown) {
  if (n) n->setActive(shown);
}

inline void setShown(eg::Node* n, bool shown) {
  EG_ASSERT(n);
  n->setActive(shown);
}

inline void setTextIfPresent(eg::TextMesh* t, std::string text) {
  if (t) t->setText(std::move(text));
}

inline void setText(eg::TextMesh* t, std::string text) {
  EG_ASSERT(t);
  t->setText(std::move(text));
}

inline void colorMesh(eg::MeshRenderer* m, eg::Color c) {
  EG_ASSERT(m);
  Tolvane::Util::Utilities::SetMeshColor(*m, c);
}

}  // namespace play_detail
