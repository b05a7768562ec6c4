// The first level's hint: a finger that presses, holds and slides from side
// to side, and one line, "HOLD TO FIRE, SLIDE TO AIM". It shows on level 1
// once the intro's white has cleared, and goes for good at the first shot.
#pragma once
#include "engine/core/component.h"

class FirstRunHint : public eg::Component {
public:
  static constexpr const char* kText = "HOLD TO FIRE, SLIDE TO AIM";
  // How far (local units) and how fast (a full swing in seconds) the finger slides.
  float slideReach = 1.1f;
  float slideSeconds = 2.4f;

  eg::Node* art = nullptr;     // what shows; this node stays active to keep watching
  eg::Node* finger = nullptr;  // slides along X
  eg::Node* press = nullptr;   // the ring under the fingertip, pulsing while held

  // On level 1, in play, the view clear, before any shot.
  static bool wanted();

  void onStart() override;
  void onFrame() override;

private:
  float clock_ = 0;
};
