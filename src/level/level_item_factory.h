// Creation by type, shared by the snippet assembly and the classic loader:
// a record becomes an object from its template, with the fields its creator
// supplies set before the object's own set-up reads them. Placement and
// scale are the caller's (the two readers place items differently).
#pragma once
#include <optional>

#include "engine/core/world.h"
#include "level/color_scheme.h"
#include "level/level_item_records.h"
#include "level/level_templates.h"

// The object for `record`, or null for types that create nothing. `scheme`
// is the level's colour scheme, null when none is in force (always null in
// the classic mode).
eg::Node* createLevelItem(eg::World& world, const LevelTemplates& templates, const LevelItemRecord& record,
                          const ColorScheme* scheme);

// A block shape's colour in a scheme; nothing for types the scheme has no
// colour for (the template's own colour then stays).
std::optional<eg::Color> schemeBlockColor(const ColorScheme& scheme, LevelItemType type);
