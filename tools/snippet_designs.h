// The game's snippet set as designs: for every snippet number the game can
// ask for, the items of that snippet in its own coordinates. Deterministic:
// the same number always gives the same layout.
#pragma once
#include <vector>

#include "snippet_layout.h"

namespace tools {

// Every snippet number of the set, in ascending order.
std::vector<int> allSnippetNumbers();

// The items of one snippet; empty for a number outside the set.
std::vector<PlacedItem> designSnippet(int number);

}  // namespace tools
