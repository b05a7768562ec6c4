// Colour schemes: each level is drawn in one of 16 schemes (sky, floor and a
// colour per block shape). Loader components in the scene carry the colours
// and register them in one static table when they start; the level assembly
// picks the entry by level number, cycling through the 16.
#pragma once
#include <array>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

// One scheme's colours. A new record is all (0, 0, 0, 0). Only the base
// colours are filled and read; the light and dark variants belong to the
// scheme record's layout and stay at their initial value.
struct ColorScheme {
  static constexpr eg::Color kUnset{0, 0, 0, 0};

  // ---- base colours
  eg::Color bgColor = kUnset, floorColor = kUnset, cubeColor = kUnset, coneColor = kUnset, rectangleColor = kUnset,
            torusColor = kUnset, pyramidColor = kUnset, cylinderColor = kUnset, tallCylinderColor = kUnset,
            jengaBlockColor = kUnset, domeColor = kUnset, rodColor = kUnset, longRodColor = kUnset,
            flatSquareColor = kUnset, diskColor = kUnset, longJengaColor = kUnset, archPieceColor = kUnset;
  // ---- light variants
  eg::Color bgColor_light = kUnset, floorColor_light = kUnset, cubeColor_light = kUnset, coneColor_light = kUnset,
            rectangleColor_light = kUnset, torusColor_light = kUnset, pyramidColor_light = kUnset,
            cylinderColor_light = kUnset, tallCylinderColor_light = kUnset, jengaBlockColor_light = kUnset,
            domeColor_light = kUnset, rodColor_light = kUnset, longRodColor_light = kUnset,
            flatSquareColor_light = kUnset, diskColor_light = kUnset, longJengaColor_light = kUnset,
            archPieceColor_light = kUnset;
  // ---- dark variants
  eg::Color bgColor_dark = kUnset, floorColor_dark = kUnset, cubeColor_dark = kUnset, coneColor_dark = kUnset,
            rectangleColor_dark = kUnset, torusColor_dark = kUnset, pyramidColor_darkt = kUnset,
            cylinderColor_dark = kUnset, tallCylinderColor_dark = kUnset, jengaBlockColor_dark = kUnset,
            domeColor_dark = kUnset, rodColor_dark = kUnset, longRodColor_dark = kUnset, flatSquareColor_dark = kUnset,
            diskColor_dark = kUnset, longJengaColor_dark = kUnset, archPieceColor_dark = kUnset;
};

// Carries one scheme's colours in the scene and registers them on start.
class ColorSchemeLoader : public eg::Component {
public:
  static constexpr int kSchemeCount = 16;
  // Entry n - 1 holds scheme number n; empty until a loader registers it.
  // Static: outlives scene changes; a later registration replaces the entry.
  static inline std::array<std::optional<ColorScheme>, kSchemeCount> colorSchemes{};

  // The scheme for a level: number ((level - 1) mod 16) + 1, or nothing
  // when that entry has not been registered.
  static const ColorScheme* schemeForLevel(int levelNumber);

  int colorSchemeNumber = 0;  // 1 to 16; any other number registers nothing
  eg::Color bgColor, floorColor, cubeColor, coneColor, rectangleColor, torusColor, pyramidColor, cylinderColor,
      tallCylinderColor, jengaBlockColor, domeColor, rodColor, longRodColor, flatSquareColor, diskColor, longJengaColor,
      archPieceColor;

  // Copies the colours into a new scheme record and stores it in its entry.
  void registerScheme() const;
  void onStart() override { registerScheme(); }
};
