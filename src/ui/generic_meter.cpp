// Drawing a bar meter from its record.
#include "ui/generic_meter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "ui/button_support.h"

namespace {
using ui_support::colour;

void setText(eg::TextMesh* t, std::string text) {
  EG_ASSERT(t);
  t->setText(std::move(text));
}

void setTextColour(eg::TextMesh* t, eg::Color c) {
  EG_ASSERT(t);
  t->setColor(c);
}

std::string amountText(const GenericMeterData& d) {
  if (d.ShowAsPercentage) {
    // Nearest whole percent, halves to the even neighbour (12.5 shows as 12).
    const float percent = static_cast<float>(d.CurrentAmount) / static_cast<float>(d.TotalAmount) * 100.0f;
    return std::to_string(static_cast<long>(std::nearbyint(percent))) + "%";
  }
  return std::to_string(d.CurrentAmount) + "/" + std::to_string(d.TotalAmount);
}
}  // namespace

void GenericMeter::onStart() {
  // Before the first draw the meter shows no text; a record handed in before
  // this set-up has drawn already and keeps its texts.
  if (meterData) return;
  setText(MeterText, "");
  setText(MeterTextBelow, "");
}

std::string GenericMeter::meterText(const GenericMeterData& data) {
  return data.TextPrefix + " " + amountText(data) + " " + data.TextPostfix;
}

void GenericMeter::UpdateMeterData(std::shared_ptr<GenericMeterData> data) {
  if (!data || data->TotalAmount < 1) return;
  meterData = std::move(data);
  const GenericMeterData& d = *meterData;

  colour(bgMesh, d.BGColor);
  colour(fillMesh, d.FGColor);
  setTextColour(MeterText, d.TextColor);
  setTextColour(MeterTextBelow, d.TextBelowColor);

  const float fill = std::min(static_cast<float>(d.CurrentAmount) / static_cast<float>(d.TotalAmount), 1.0f);
  EG_ASSERT(FGLeftEdge && FG);
  FGLeftEdge->setActive(fill > 0);
  if (fill > 0) colour(leftEdgeMesh, d.FGColor);
  FG->setLocalScale({fill, 1, 1});

  setText(MeterText, meterText(d));
  setText(MeterTextBelow, d.TextBelow);
}
