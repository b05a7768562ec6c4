// A busy indicator that jumps through 12 positions 30 degrees apart, one jump
// on the first frame after each 0.1 s of scaled time.
#pragma once
#include "engine/core/component.h"

class LoadingSpinner : public eg::Component {
public:
  int step = 0;
  float elapsedTime = 0;

  void onFrame() override;
};
