// Templates of the bar meters: one meter, and the holder of the three that
// pop in between levels (guns unlocked, world progress, blocks knocked off).
#pragma once
#include "content/ui_layout.h"
#include "ui/generic_meter.h"

namespace content {

inline constexpr float kMeterWidth = 4.7f;

// A pill-shaped bar `width` wide centred on `position`: the fill grows from
// the left inside it, the main text sits on the bar, the second line below.
GenericMeter& makeGenericMeter(eg::Node& parent, const char* name, eg::Vec3 position, float width = kMeterWidth);

struct MeterHolder {
  eg::Node& wrapper;
  GenericMeter& gunsUnlocked;
  GenericMeter& worldProgress;
  GenericMeter& knockedBlocks;
};
// The three meters stacked in their holder, top to bottom.
MeterHolder makeMetersWrapper(eg::Node& parent, eg::Vec3 position = ui::kMetersPosition);

}  // namespace content
