// Registration and lookup of the colour scheme table.
#include "level/color_scheme.h"

const ColorScheme* ColorSchemeLoader::schemeForLevel(int levelNumber) {
  // A positive remainder, so level 0 or below cannot index outside the table.
  const int entry = ((levelNumber - 1) % kSchemeCount + kSchemeCount) % kSchemeCount;
  const auto& scheme = colorSchemes[entry];
  return scheme ? &*scheme : nullptr;
}

void ColorSchemeLoader::registerScheme() const {
  ColorScheme s;
  s.bgColor = bgColor;
  s.floorColor = floorColor;
  s.cubeColor = cubeColor;
  s.coneColor = coneColor;
  s.rectangleColor = rectangleColor;
  s.torusColor = torusColor;
  s.pyramidColor = pyramidColor;
  s.cylinderColor = cylinderColor;
  s.tallCylinderColor = tallCylinderColor;
  s.jengaBlockColor = jengaBlockColor;
  s.domeColor = domeColor;
  s.rodColor = rodColor;
  s.longRodColor = longRodColor;
  s.flatSquareColor = flatSquareColor;
  s.diskColor = diskColor;
  s.longJengaColor = longJengaColor;
  s.archPieceColor = archPieceColor;
  if (colorSchemeNumber >= 1 && colorSchemeNumber <= kSchemeCount) colorSchemes[colorSchemeNumber - 1] = s;
}
