// The play scene's controller: the one object through which everything in
// "ShooterLevelScene" reaches the flow of a level. It sets the scene up
// (title screen or straight into the intro), turns the finger into the gun's
// swing, keeps the camera behind the gun, fires the pooled bullets, runs the
// intro and level-complete sequences and shows the meters.
//
// One class, split over files by concern:
//   controller_setup.cpp      set-up, pools, start button, gun loading, pause
//   controller_input.cpp      the frame step: finger, swing, progress bar, coin icon
//   controller_firing.cpp     the physics step: camera follow, shot timer, fireBullet
//   controller_sequences.cpp  intro, fades, level complete, pop-ins, rank and name screens
//   controller_coins.cpp      coins, enemy shots, damage effects, the air strike
//   controller_screens.cpp    gun wall and settings slides, gun change event, banners
//   controller_menus.cpp      the menu row's layout and the replay button's grey
//   controller_meters.cpp     the three bar meters between levels
//   controller_pause.cpp      pausing play, the back key, quitting to the title
// The scene content (src/content/play_scene.cpp) sets every reference.
#pragma once
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "fx/mover.h"
#include "level/shooter_level_manager.h"

namespace eg {
class MeshRenderer;
class ParticleEffect;
class RigidBody;
class TextMesh;
class Trail;
}  // namespace eg
class Gun;
class GenericMeter;
class GunwallCoinUI;
class LowerButtons;
class ShakyLetter;

class ShooterPlaySceneController : public eg::Component {
public:
  // ---- single instance and shared flags
  static inline ShooterPlaySceneController* staticRef = nullptr;
  // The gun is going round a turn: the camera is carried by the turn, not
  // moved here, and shots leave faster.
  static inline bool doing_THE_TURN_sequence = false;
  // Forward speed summed over the steps the gun drove (reset at set-up).
  static inline float distancePlayerHasTravelled = 0;
  // Length of the level's track: the level assembly's own sum.
  static inline float& totalDistanceOfLevel = ShooterLevelManager::totalDistanceOfLevel;

  static constexpr int shotPoolSize = 100;
  static constexpr int coinPoolSize = 50;
  static constexpr int enemyShotPoolSize = 100;

  // ---- the gun and the camera
  eg::Node* gun = nullptr;
  Gun* gunScript = nullptr;
  // The camera that follows the gun at gunToCameraDist.
  eg::Node* mainCamera = nullptr;
  static constexpr eg::Vec3 kCameraOffset{0, 17.5f, -12.5f};
  eg::Vec3 gunToCameraDist = kCameraOffset;
  // Heading of the track (degrees about Y; turns add +-55) and the swing on top of it.
  float gunRotOffset = 0;
  float gunRotY = 0;

  // ---- touch
  bool mouseDown = false;
  float mouseDownX = 0;  // pixels, where the finger went down
  // Swing measured from where the finger went down instead of the screen centre.
  bool deviceIsIpad = false;

  // ---- player bullets
  eg::Template bulletTemplate;
  std::array<eg::Node*, shotPoolSize> bullets{};
  std::array<eg::RigidBody*, shotPoolSize> bulletRigidBodies{};
  std::array<eg::Trail*, shotPoolSize> bulletTrails{};
  int shotIndex = 0;
  float bulletStartingSpeed = 50;
  float timeSinceLastShot = 1;  // real seconds since the last shot, plus bonuses
  float maxTimeBetweenShots = 0.25f;
  bool waitingToTurnOnGun = false;
  bool firstShotFired = false;  // in this scene: ends the first-run hint
  eg::Node* bulletSpawnPoint = nullptr;
  eg::Node* sideCannonBulletSpawnPoint1 = nullptr;
  eg::Node* sideCannonBulletSpawnPoint2 = nullptr;
  bool sideCannonsEnabled = false;

  // ---- coins and enemy bullets (pools made at set-up; their use is the coin and enemy code's)
  eg::Template coinTemplate;
  std::array<eg::Node*, coinPoolSize> coins{};
  std::array<eg::RigidBody*, coinPoolSize> coinRigidBodies{};
  int coinIndex = 0;
  eg::Template enemyBulletTemplate;
  std::array<eg::Node*, enemyShotPoolSize> enemyBullets{};
  std::array<eg::RigidBody*, enemyShotPoolSize> enemyBulletRigidBodies{};
  int enemyShotIndex = 0;
  eg::ParticleEffect* damageEffect1 = nullptr;
  eg::ParticleEffect* damageEffect2 = nullptr;
  int damageEffectCount = 0;
  eg::Node* missile1 = nullptr;
  eg::Node* missile2 = nullptr;
  eg::Node* missile3 = nullptr;

  // ---- title screen and fades
  eg::TextMesh* titleText = nullptr;  // may be absent
  eg::Node* titlePanel = nullptr;     // may be absent
  eg::Vec3 titlePanelNormalPosition{0};
  eg::Node* introScreenGunGraphic = nullptr;  // may be absent
  eg::Node* whiteoutQuad = nullptr;
  eg::MaterialRef whiteoutMaterial;  // its colour is the fade value
  eg::Node* bgImage = nullptr;
  eg::TextMesh* rankText = nullptr;  // may be absent
  eg::Node* loadingSpinner = nullptr;

  // ---- menus and end screens
  LowerButtons* lowerButtons = nullptr;
  eg::Node* playButton = nullptr;
  eg::Node* nextLevelButton = nullptr;
  eg::Node* starHolder = nullptr;      // may be absent
  eg::Node* rankScreen = nullptr;      // the rank screen's node
  eg::Node* usernameScreen = nullptr;  // the name entry screen's node
  // The player's rank as last shown on the rank screen (0 before the first).
  int shownRank = 0;
  eg::Node* tripleShotPowerupButton = nullptr;
  eg::Node* missilePowerupButton = nullptr;
  eg::Node* tripleShotSideCannons = nullptr;
  eg::Node* cameraSideCannonPowerupHolder = nullptr;
  eg::Node* playerGunSideCannonPowerupHolder = nullptr;
  Tolvane::Util::Mover objMover;  // the rank and name screens' tweens

  // ---- side screens and banners
  eg::Node* screensHolder = nullptr;
  eg::Node* gunwallScreen = nullptr;
  eg::Node* settingsScreen = nullptr;
  bool gunwallOpen = false;
  bool settingsPageOpen = false;
  std::vector<std::function<void()>> selectedGunChanged;
  eg::Node* sideCannonLetterHolder = nullptr;
  std::vector<ShakyLetter*> sideCannonPowerupLetters;
  ShakyLetter* sideCannonLetterBgPanel = nullptr;
  eg::Node* bossFightLetterHolder = nullptr;
  std::vector<ShakyLetter*> bossFightLetters;
  ShakyLetter* bossFightLetterBgPanel = nullptr;

  // ---- pause (controller_pause.cpp)
  eg::Node* pauseButton = nullptr;  // the HUD's small button, shown while a level can be paused
  eg::Node* pauseScreen = nullptr;  // the overlay with resume, sound and quit
  // A finger that pressed a button neither aims nor fires until it lifts.
  bool fingerTakenByAButton = false;
  // Only a level in play pauses: not the title, a wreck or a finished level.
  bool canPause() const;
  bool gamePaused() const;
  // Stops time (nothing moves, nothing is stored) and shows the overlay.
  void pauseGame();
  void resumeGame();
  // Leaves the level for the title screen; progress stored so far stays.
  void quitToTitle();
  // Escape or a phone's back key: closes the name entry or a side screen,
  // else resumes a paused level or pauses one in play.
  void backPressed();
  // Whether a back press would be the game's now (else a phone may leave the app).
  bool backHasAUse() const;

  // ---- coin counter
  int localCoinCount = 0;
  eg::TextMesh* coinCountText = nullptr;
  eg::Node* coinCounterGraphic = nullptr;
  eg::MeshRenderer* coinCountBg = nullptr;
  eg::Color coinCountBgColor{0.22f, 0.5f, 0.16f, 1};
  eg::Vec3 coinGraphicOriginalScale{0};
  eg::Quat coinGraphicOriginalRot{1, 0, 0, 0};

  // ---- meters and the progress bar
  eg::Node* MetersWrapper = nullptr;
  GenericMeter* KnockedBlocksMeter = nullptr;
  GenericMeter* GunsUnlockedMeter = nullptr;
  GenericMeter* WorldProgressMeter = nullptr;
  eg::MeshRenderer* progressMeterOuter = nullptr;  // may be absent: no progress bar
  eg::MeshRenderer* progressMeterInner = nullptr;
  eg::Node* progresMeterInnerHolder = nullptr;  // scaled along X by the fill fraction
  eg::MeshRenderer* leftSphere = nullptr;
  eg::MeshRenderer* rightSphere = nullptr;
  eg::TextMesh* currentLevelNumberText = nullptr;
  eg::TextMesh* nextLevelNumberText = nullptr;

  // Dots per inch as the swing uses them: the screen's, times the player's
  // swing sensitivity (the bot aims through the same figure).
  static float swingDpi();

  // ---- called by others
  void startButtonTapped();
  void LoadSelectedGun();
  void nextLevelButtonTapped();
  void startLevelCompleteSequence();
  // Started by the gun when it enters the finish (on its own component).
  eg::Routine levelCompleteSequence();
  eg::Routine showRankScreen(float delayTime);
  void hideRankScreen();
  void showUsernameScreen();
  void hideUsernameScreen();
  bool isUsernameScreenActive() const;
  bool isRankScreenActive() const;
  // The hide routine of a launched bullet; enemy bullets pass no trail.
  eg::Routine waitThenHideBullet(eg::Node* bullet, eg::Trail* tr);
  void InitMeters();
  // Which world a stored progress count has reached, and how far into it.
  static constexpr int kLevelsPerWorld = 100;
  struct WorldReading {
    int world;
    int completed;  // 0..kLevelsPerWorld
  };
  static WorldReading worldReading(int progress);
  void ShowMeters(bool showBlockMeter);
  void HideMeters();
  void HideMeters2();
  void registerListenerForGunChange(std::function<void()> action);

  // ---- coins, enemy shots, effects (controller_coins.cpp)
  // Counts and stores one coin at once, then flies it from `pos` into the gun.
  void popCoinUpAndIntoPlayer(eg::Vec3 pos, bool largeSpread);
  eg::Routine popCoinUpAndIntoPlayerRoutine(eg::Vec3 pos, bool largeSpread);
  void fireEnemyBullet(eg::Vec3 pos, eg::Vec3 v);
  // The two damage effects take turns, so one still playing is not cut short.
  void showDamageEffect(eg::Vec3 pos, float sizeMin, float sizeMax);
  void activateAirStrike();
  eg::Routine airStrikeRoutine();

  // ---- side screens and coin counter (controller_screens.cpp)
  GunwallCoinUI* gunwallCoinUI = nullptr;
  void openGunwall();
  void closeGunwall();
  void closeGunwall2();
  void openSettingsPage();
  void closeSettingsPage();
  // Redraws the guns meter, then tells every listener the selected gun changed.
  void invokeGunChange();
  void showSideCannonText();
  void showBossFightText();
  eg::Routine sideCannonTextRoutine();
  eg::Routine BossFightTextRoutine();

  // ---- the rank formula: a draw from 60000..64999 over the levels completed
  static int rankFor(int draw, int highestLevelCompleted);

  // ---- engine callbacks
  void onCreate() override;
  void onDestroy() override;
  void onStart() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onPause(bool paused) override;

  // ---- sequences (public so tests and the bot can follow them)
  eg::Routine introSequence();
  eg::Routine fadeIn(float delayTime);
  eg::Routine fadeOutToSlightlyTransparent();
  eg::Routine showStarHolder();
  eg::Routine showNextButton(float delayTime);
  eg::Routine showLowerButtons();
  eg::Routine hideLowerButtons();
  eg::Routine waitThenEnableGunFiring();
  eg::Routine waitThenTurnOnBulletTrail(eg::Trail* tr);
  void fireBullet(eg::Node& spawnPoint, bool playSound);

private:
  // ---- set-up pieces
  void hideSideScreensAndPowerups();
  void setUpForNextLevel();
  void setUpTitleScreen();
  void setUpPools();
  void setUpProgressBarAndCoinCounter();
  void showTitleRank();
  // ---- the menu row (the gun wall, replay and settings buttons show)
  eg::Node* lowerButtonsNode() const;
  void layOutLowerButtons();
  void greyOutReplayButton();
  void colorReplayButtonNormally();
  // ---- frame and physics pieces
  void updateProgressBarAndCoinIcon();
  void readFinger();
  void swingGun(float fingerX);
  void followGunWithCamera();
  void advanceShotTimer();
  // ---- sequence pieces
  eg::Routine popIn(eg::Node& obj, eg::Vec3 normalScale, float growThreshold, float settleThreshold, bool snapAtEnd);
  eg::Routine dropTitlePanel();
  void setFade(float value);
  void startFade(eg::Routine fade);
  eg::RoutineId fadeRoutine_;
  void hideRankScreen2();
  void showUsernameScreen2();
  void hideUsernameScreen2();
};

// The controller, for actors and buttons that act through it. Outside the
// play scene there is none: null, with one log line naming what `forWhat`
// it was wanted for, so a press there is not lost without a word.
ShooterPlaySceneController* playController(std::string_view forWhat);
