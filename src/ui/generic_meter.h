// A bar meter: a background, a fill growing from the left with a round end
// cap, a text line on the bar and a second line below it. GenericMeterData
// says what to draw; GenericMeter draws it and keeps the record, so a caller
// that changes the record and hands it in again redraws from the new values.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eg {
class MeshRenderer;
class TextMesh;
}  // namespace eg

class GenericMeterData {
public:
  int32_t TotalAmount = 0;  // below 1: the meter draws nothing
  int32_t CurrentAmount = 0;
  eg::Color BGColor{0, 0, 0, 0};
  eg::Color FGColor{0, 0, 0, 0};  // the fill and its end cap
  eg::Color TextColor{0, 0, 0, 0};
  eg::Color TextBelowColor{0, 0, 0, 0};
  std::string TextPrefix;
  std::string TextPostfix;
  bool ShowAsPercentage = false;
  std::string TextBelow;
};

class GenericMeter : public eg::Component {
public:
  eg::Node* FG = nullptr;          // the fill, pivot at its left end
  eg::Node* FGLeftEdge = nullptr;  // its round end cap
  eg::Node* BG = nullptr;
  eg::TextMesh* MeterText = nullptr;
  eg::TextMesh* MeterTextBelow = nullptr;
  eg::MeshRenderer* leftEdgeMesh = nullptr;
  eg::MeshRenderer* fillMesh = nullptr;
  eg::MeshRenderer* bgMesh = nullptr;

  void Init(std::shared_ptr<GenericMeterData> data) { UpdateMeterData(std::move(data)); }
  void UpdateMeterData(std::shared_ptr<GenericMeterData> data);
  // The record of the last draw; null before the first.
  const std::shared_ptr<GenericMeterData>& GetMeterData() const { return meterData; }

  // The main line for a record: prefix, amount, postfix, one space between each.
  static std::string meterText(const GenericMeterData& data);

  void onStart() override;

private:
  std::shared_ptr<GenericMeterData> meterData;
};
