// The snippet validator catches the faults that would break a level: a gap
// under the gun's path, a turn without a bridge, markers that disagree with
// the path, missing markers and broken records.
#include <gtest/gtest.h>

#include <string>

#include "snippet_designs.h"
#include "snippet_validator.h"

namespace {

// One line of a snippet file. Cut at its commas it gives 19 values and an empty last piece before
// the semicolon, 20 in all, which is the least that the short record case below allows.
std::string record(int type, float x, float z, float rotY = 0, float sx = 1, float sz = 1) {
  return std::to_string(type) + "," + std::to_string(sx) + ",1," + std::to_string(sz) + ",0," + std::to_string(rotY) +
         ",0," + std::to_string(x) + ",0," + std::to_string(z) + ",1,1,1,0,0,0,0,0,0,;\n";
}

// Centred on x = 0 and 7 wide; a piece from 17 to 40 gets z = 28.5 and a z scale of 23.
std::string floorPiece(float fromZ, float toZ) { return record(0, 0, (fromZ + toZ) / 2, 0, 7, toZ - fromZ); }

// A match on part of one message is enough, so a text may raise further problems without failing
// its case.
bool mentions(const std::vector<std::string>& problems, const std::string& text) {
  for (const auto& p : problems)
    if (p.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(SnippetValidator, AStraightSnippetOverFloorPasses) {
  const std::string text = floorPiece(0, 40) + record(37, 0, 0) + record(38, 0, 40);
  EXPECT_TRUE(tools::validateSnippetText(text).empty());
}

TEST(SnippetValidator, ReportsEachKindOfFault) {
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  // Each text departs from the passing straight snippet in one respect. In the gap case the floor
  // stops at 15 and resumes at 17; in the length case the start moves to z = 5, leaving 35 units
  // to the end.
  const std::vector<Case> cases{
      {"gap", floorPiece(0, 15) + floorPiece(17, 40) + record(37, 0, 0) + record(38, 0, 40), "leaves the floor"},
      {"turn without a bridge", floorPiece(0, 40) + record(37, 0, 0) + record(38, 0, 40, 55), "arrives heading"},
      {"end off the path", floorPiece(0, 40) + record(37, 0, 0) + record(38, 2, 40), "not on the gun's path"},
      {"length", floorPiece(0, 40) + record(37, 0, 5) + record(38, 0, 40), "length"},
      {"no markers", floorPiece(0, 40), "no snippetStart"},
      {"short record", floorPiece(0, 40) + record(37, 0, 0) + record(38, 0, 40) + "4,1,1;\n", "fewer than 20"},
      {"bridge off the path", floorPiece(0, 40) + record(43, 3, 20) + record(37, 0, 0) + record(38, 0, 40),
       "off the gun's path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(mentions(tools::validateSnippetText(c.text), c.says));
  }
}

TEST(SnippetValidator, FollowsTurnsOverBridges) {
  // A right turn at z = 30: the end marker sits on the bridge centre, turned.
  const std::string text = floorPiece(0, 27) + record(44, 0, 30) + record(37, 0, 0) + record(38, 0, 30, 55);
  // The heading of 55 that is refused without a bridge passes here, because the type 44 piece
  // turns the path.
  EXPECT_TRUE(tools::validateSnippetText(text).empty());
}

TEST(SnippetDesigns, TheSetIsCompleteAndRepeatable) {
  const std::vector<int> numbers = tools::allSnippetNumbers();
  EXPECT_EQ(numbers.size(), 1u + 97 + 36 + 23 + 4 + 5 + 7 + 5);
  for (int n : {0, 1001, 1096, 1097, 2036, 3023, 10004, 11005, 12007, 13005})
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), n), numbers.end()) << n;
  const auto a = tools::designSnippet(2017), b = tools::designSnippet(2017);
  // Equal sizes are asserted first, as the loop indexes both lists by the length of one.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].type, b[i].type);
    EXPECT_EQ(a[i].position, b[i].position);
  }
  // A number with no design gives an empty list.
  EXPECT_TRUE(tools::designSnippet(4000).empty());
}
