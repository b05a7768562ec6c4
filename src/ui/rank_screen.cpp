// The rank screen's lines, the player's rank text and the press that swaps
// the board for the name entry screen.
#include "ui/rank_screen.h"

#include <cstdlib>

#include <glm/geometric.hpp>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "fx/mesh_colouring.h"
#include "play/controller.h"
#include "ui/button_support.h"

namespace {
// The scale the line's model is given on its holder.
constexpr float kModelScale = 0.004f;

// The three fixed leaders above the player.
struct Leader {
  const char* number;
  const char* name;
  GunTypes gun;
};
constexpr Leader kLeaders[3] = {
    {"1", "Rudbeck77", GunTypes::GUN6}, {"2", "Pomelo", GunTypes::GUN5}, {"3", "zzzOrlazzz", GunTypes::GUN4}};
}  // namespace

bool screenAtFullSize(const eg::Node& screen) { return glm::length(screen.localScale()) >= glm::length(eg::Vec3{1}); }

// ---------------------------------------------------------------- RankPlayer
void RankPlayer::Init(const std::string& number, const std::string& username, GunTypes gunType) {
  EG_ASSERT(NumberText && PlayerText);
  NumberText->setText(number);
  PlayerText->setText(username);
  fitName();
  showModel(gunType);
}

void RankPlayer::fitName() {
  if (nameSize_ == 0) nameSize_ = PlayerText->size();
  PlayerText->setSize(nameSize_);
  const float width = PlayerText->extent().x;
  if (maxNameWidth > 0 && width > maxNameWidth) PlayerText->setSize(nameSize_ * maxNameWidth / width);
}

// The line shows one model: the one before is taken away, so a gun changed
// between two showings does not stand inside the old one.
void RankPlayer::showModel(GunTypes gunType) {
  EG_ASSERT(GunHolder);
  int index = static_cast<int>(gunType) - 1;
  if (index < 0 || index >= static_cast<int>(gunModels.size())) {
    eg::log::warn("No rank line model for gun " + std::to_string(index + 1) + "; showing GUN1");
    index = 0;
  }
  EG_ASSERT(!gunModels.empty() && gunModels[index]);
  if (shownModel_) shownModel_->destroy();
  eg::Node& model = world().instantiate(gunModels[index]);
  model.setParent(GunHolder, false);
  model.setLocalPosition(eg::Vec3{0});
  model.setLocalRotation(eg::Quat{1, 0, 0, 0});
  model.setLocalScale(kModelScale);
  shownModel_ = &model;
}

// ---------------------------------------------------------------- RankScreen
std::string RankScreen::formatRank(int rankNumber) {
  std::string digits = std::to_string(std::abs(static_cast<long long>(rankNumber)));
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return rankNumber < 0 ? "-" + out : out;
}

void RankScreen::SetYourRank(int rankNumber, GunTypes gun) {
  const std::string& name = AppState::Username();
  EG_ASSERT(RankYou);
  RankYou->Init(formatRank(rankNumber), name.empty() ? "You" : name, gun);
}

void RankScreen::onStart() {
  ui_support::colour(bgMesh, BGColor);
  RankPlayer* const lines[3] = {Rank1, Rank2, Rank3};
  for (int i = 0; i < 3; ++i) {
    EG_ASSERT(lines[i]);
    lines[i]->Init(kLeaders[i].number, kLeaders[i].name, kLeaders[i].gun);
  }
}

void RankScreen::onPress() {
  eg::log::info("RANK SCREEN PRESSED");
  if (!AppState::controlsEnabled) {
    eg::log::info("Controls disabled");
    return;
  }
  ShooterPlaySceneController* const c = ShooterPlaySceneController::staticRef;
  if (!c || !screenAtFullSize(node()) || c->isUsernameScreenActive()) return;
  c->hideRankScreen();
  c->showUsernameScreen();
}
