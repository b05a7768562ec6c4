// The start-up scene's controller: after a short wait it initialises the
// install-attribution service, loads the stored progress, gives returning
// players from level 3 on the repeated-failure shot help, and replaces the
// start-up scene with the play scene.
#pragma once
#include "engine/core/component.h"

class LoadingSceneController : public eg::Component {
public:
  void onStart() override;
  void onPause(bool paused) override;

private:
  eg::Routine waitThenStart();
};
