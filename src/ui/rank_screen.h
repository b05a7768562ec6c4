// The rank screen: a small leaderboard of three fixed leaders and, below
// them, the player's own line with a made-up rank that improves as levels
// are completed. Nothing is sent anywhere; leaders and rank are local.
// A press on the screen, once it has fully popped in, swaps it for the
// name entry screen (through the play scene controller).
#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "state/app_state.h"

namespace eg {
class MeshRenderer;
class TextMesh;
}  // namespace eg

// One line of the board: rank number, a model of the gun, the name.
class RankPlayer : public eg::Component {
public:
  // ---- set in the scene content
  eg::TextMesh* NumberText = nullptr;
  eg::Node* GunHolder = nullptr;
  eg::TextMesh* PlayerText = nullptr;
  // One model per gun, index GunTypes value - 1.
  std::vector<eg::Template> gunModels;
  // Widest the name may be drawn (node units; 0: no limit). A longer name
  // is drawn smaller rather than running off the panel.
  float maxNameWidth = 0;

  void Init(const std::string& number, const std::string& username, GunTypes gunType);

  // The model last put on the line (null before the first Init).
  eg::Node* shownModel() const { return shownModel_; }

private:
  void fitName();
  void showModel(GunTypes gunType);
  eg::Node* shownModel_ = nullptr;
  float nameSize_ = 0;  // the name's size as the content made it
};

// Whether the rank or name screen takes presses: not while it is still
// growing or shrinking (its scale below full size).
bool screenAtFullSize(const eg::Node& screen);

class RankScreen : public eg::Component {
public:
  // ---- set in the scene content
  RankPlayer* Rank1 = nullptr;
  RankPlayer* Rank2 = nullptr;
  RankPlayer* Rank3 = nullptr;
  RankPlayer* RankYou = nullptr;
  eg::MeshRenderer* bgMesh = nullptr;
  eg::Color BGColor{0.1f, 0.12f, 0.2f, 1};

  // The player's line: the rank with thousands separators, the stored name
  // (or "You" when there is none) and the model of `gun`.
  void SetYourRank(int rankNumber, GunTypes gun);
  // 1212 -> "1,212", 40404 -> "40,404", 7 -> "07".
  static std::string formatRank(int rankNumber);

  void onStart() override;
  void onPress() override;
};
