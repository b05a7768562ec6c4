// The catch volume below the track: every block that falls into it is
// counted and switched off. The count against the blocks built feeds the
// block meter.
#pragma once
#include "engine/core/component.h"

class FallingBlockTrigger : public eg::Component {
public:
  // Blocks caught in the current level; reset when a catch volume sets up.
  static inline int catchCount = 0;

  void onStart() override { catchCount = 0; }
  // A block counts once whether its own collider or a child's arrives first;
  // anything that is not a block falls through uncounted.
  void onTriggerBegin(eg::Collider& other) override;
};
