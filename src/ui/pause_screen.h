// Pausing play: the small pause button of the HUD and the buttons of the
// pause overlay (resume, sound on or off, quit to the title screen). Each
// asks the play scene controller, which owns the pause (controller_pause.cpp).
#pragma once
#include "engine/core/component.h"

namespace eg {
class TextMesh;
}

class PauseButton : public eg::Component {
public:
  void onPress() override;
};

class PauseMenuButton : public eg::Component {
public:
  enum class Action { resume, sound, quitToTitle };
  Action action = Action::resume;
  // The sound button's line, "SOUND: ON" or "SOUND: OFF" (scene content).
  eg::TextMesh* label = nullptr;

  void refresh();
  void onStart() override { refresh(); }
  void onPress() override;
};
