// Bar meter templates. The fill is a strip whose node sits at its left end,
// so scaling the node along X grows the strip to the right; the round cap
// at that end is its own node, hidden while the fill is empty.
#include "content/ui_meters.h"

#include "content/template_parts.h"
#include "content/ui_shapes.h"

namespace content {

namespace {
constexpr float kBarHeight = 0.42f;
constexpr float kFillHeight = 0.3f;
constexpr float kFillInset = (kBarHeight - kFillHeight) / 2;
constexpr float kTextSize = 0.21f;
constexpr float kMeterSpacing = 0.62f;
}  // namespace

GenericMeter& makeGenericMeter(eg::Node& parent, const char* name, eg::Vec3 position, float width) {
  eg::World& world = parent.world();
  eg::Node& root = ui::node(world, &parent, name, position);
  auto& meter = root.add<GenericMeter>();

  // Flat, without the panels' shadow: over the dimmed level a shadow reads
  // as a faint grey copy of the bar.
  eg::Node& bg = ui::node(world, &root, "BG");
  ui::flat(bg, ui::roundedRect({width, kBarHeight}, kBarHeight / 2));
  meter.BG = &bg;
  meter.bgMesh = bg.get<eg::MeshRenderer>();

  // The cap's centre, and the strip from there to just short of the bar's
  // right end, where the bar is still taller than the strip.
  const float capRadius = kFillHeight / 2;
  const float start = -width / 2 + kFillInset + capRadius;
  const float length = width / 2 - kBarHeight * 0.32f - start;
  eg::Node& cap = ui::node(world, &root, "FGLeftEdge", {start, 0, -ui::kLift});
  meter.FGLeftEdge = &cap;
  meter.leftEdgeMesh =
      &ui::flat(cap, parts::shared("Meter.Cap", [] { return ui::arcBand(0, kFillHeight / 2, 90, 270, 10); }));
  eg::Node& fill = ui::node(world, &root, "FG", {start, 0, -ui::kLift});
  meter.FG = &fill;
  meter.fillMesh = &ui::flat(fill, ui::merge({{ui::roundedRect({length, kFillHeight}, 0), {length / 2, 0, 0}}}));

  meter.MeterText = &ui::label(root, "MeterText", "", kTextSize, eg::Color::white(), {0, 0.01f, -2 * ui::kLift});
  meter.MeterTextBelow =
      &ui::label(root, "MeterTextBelow", "", kTextSize, eg::Color::white(), {0, -0.37f, -2 * ui::kLift});
  return meter;
}

MeterHolder makeMetersWrapper(eg::Node& parent, eg::Vec3 position) {
  eg::Node& wrapper = ui::node(parent.world(), &parent, "MetersWrapper", position);
  return {wrapper, makeGenericMeter(wrapper, "GunsUnlockedMeter", {0, kMeterSpacing, 0}),
          makeGenericMeter(wrapper, "WorldProgressMeter", eg::Vec3{0}),
          makeGenericMeter(wrapper, "KnockedBlocksMeter", {0, -kMeterSpacing, 0})};
}

}  // namespace content
