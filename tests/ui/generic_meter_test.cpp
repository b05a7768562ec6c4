// Bar meters built from their template: the text, the fill and its end cap,
// the colours, and the record kept by reference.
#include <gtest/gtest.h>

#include "content/ui_meters.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "menu_fixture.h"

namespace {

using Data = std::shared_ptr<GenericMeterData>;

// Makes a new record at each call, so a test can tell by pointer which record the meter has kept.
Data record(int total, int current, bool percentage = false, std::string prefix = "", std::string postfix = "") {
  auto d = std::make_shared<GenericMeterData>();
  d->TotalAmount = total;
  d->CurrentAmount = current;
  d->ShowAsPercentage = percentage;
  d->TextPrefix = std::move(prefix);
  d->TextPostfix = std::move(postfix);
  d->BGColor = {0.3529412f, 0.3529412f, 0.3529412f, 1};
  d->FGColor = {0.14901961f, 0.6313726f, 0, 1};
  d->TextColor = {1, 0.78431374f, 0, 1};
  d->TextBelowColor = {0.14901961f, 0.6313726f, 0, 1};
  d->TextBelow = "BLOCKS KNOCKED OFF THE EDGE!";
  return d;
}

// The colour is read from the mesh's vertices, where the meter paints it, and not from a material.
// front() needs a mesh that has at least one vertex colour.
eg::Color firstVertex(const eg::MeshRenderer* r) { return r->mesh()->colors().front(); }

class MeterTest : public eg::test::MenuTest {
protected:
  // Runs after the MenuTest base is built, because it needs root. Each test gets its own meter,
  // with no record yet.
  GenericMeter& meter = content::makeGenericMeter(root, "Meter", eg::Vec3{0});
  // The bar fills by scaling FG along x, so this scale is the filled fraction itself.
  float fill() const { return meter.FG->localScale().x; }
  bool capShown() const { return meter.FGLeftEdge->activeSelf(); }
};

struct TextCase {
  int total, current;
  bool percentage;
  const char *prefix, *postfix;
  const char* text;
  // Limited to 1 at the top but not at the bottom: 7 of 6 gives 1, while -1 of 5 gives -0.2.
  float fill;
  // The cap shows just for a fill above 0, so both 0/6 and -1/5 hide it.
  bool cap;
};

TEST_F(MeterTest, TextFillAndCapFollowTheRecord) {
  // The number brings its own space on each side, so a prefix ending in four spaces is followed by
  // five before 7/6.
  const TextCase cases[] = {
      {6, 2, false, "", "", " 2/6 ", 0.33333334f, true},
      {100, 45, true, "WORLD 1   ", "   COMPLETED", "WORLD 1    45%    COMPLETED", 0.45f, true},
      {6, 0, false, "", "", " 0/6 ", 0, false},
      {6, 7, false, "GUNS UNLOCKED    ", "", "GUNS UNLOCKED     7/6 ", 1, true},
      {100, 117, true, "", "", " 117% ", 1, true},
      {8, 1, true, "", "", " 12% ", 0.125f, true},  // 12.5 rounds to the even neighbour
      {8, 3, true, "", "", " 38% ", 0.375f, true},  // 37.5 likewise, upwards
      {5, -1, false, "", "", " -1/5 ", -0.2f, false},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    // One meter takes all the cases in turn without a reset, so the cap hidden by 0/6 must come
    // back for 7/6.
    meter.UpdateMeterData(record(c.total, c.current, c.percentage, c.prefix, c.postfix));
    EXPECT_EQ(meter.MeterText->text(), c.text);
    EXPECT_EQ(fill(), c.fill);
    EXPECT_EQ(meter.FG->localScale().y, 1);
    EXPECT_EQ(capShown(), c.cap);
    EXPECT_EQ(meter.MeterTextBelow->text(), "BLOCKS KNOCKED OFF THE EDGE!");
  }
}

TEST_F(MeterTest, ColoursComeFromTheRecordAndStayWithTheirMeter) {
  // This meter never gets a record, so any colour on it could only have leaked from the first one
  // through a shared mesh.
  GenericMeter& other = content::makeGenericMeter(root, "Other", {0, 1, 0});
  const Data d = record(40, 17);
  meter.Init(d);
  EXPECT_EQ(firstVertex(meter.bgMesh), d->BGColor);
  EXPECT_EQ(firstVertex(meter.fillMesh), d->FGColor);
  EXPECT_EQ(firstVertex(meter.leftEdgeMesh), d->FGColor);
  EXPECT_EQ(meter.MeterText->color(), d->TextColor);
  EXPECT_EQ(meter.MeterTextBelow->color(), d->TextBelowColor);
  // Both meters come from one template: drawing one leaves the other white.
  EXPECT_EQ(firstVertex(other.fillMesh), eg::Color::white());
  EXPECT_EQ(firstVertex(other.bgMesh), eg::Color::white());
}

TEST_F(MeterTest, ABelowOneTotalChangesNothing) {
  // A total of 0 would make the fill 3/0. The record is refused before it is stored, so the meter
  // still has none.
  meter.UpdateMeterData(record(0, 3));
  EXPECT_EQ(meter.GetMeterData(), nullptr);
  EXPECT_EQ(meter.MeterText->text(), "");

  const Data shown = record(40, 17);
  meter.UpdateMeterData(shown);
  // The amount 30 differs from the 17 on show, so a refused record that still reached the text or
  // the fill would be noticed.
  meter.UpdateMeterData(record(0, 30));
  meter.UpdateMeterData(record(-4, 30));
  // Compares pointers: the meter must hold the very same record, not an equal one.
  EXPECT_EQ(meter.GetMeterData(), shown);
  EXPECT_EQ(meter.MeterText->text(), " 17/40 ");
  EXPECT_FLOAT_EQ(fill(), 17.0f / 40);
}

TEST_F(MeterTest, TheKeptRecordRedrawsWithItsNewAmount) {
  const Data guns = record(6, 2, false, "GUNS UNLOCKED    ");
  meter.Init(guns);
  meter.GetMeterData()->CurrentAmount = 3;
  // Passing the meter its own record is the way to redraw after changing an amount in place.
  meter.UpdateMeterData(meter.GetMeterData());
  EXPECT_EQ(meter.MeterText->text(), "GUNS UNLOCKED     3/6 ");
  EXPECT_EQ(guns->CurrentAmount, 3);
}

TEST_F(MeterTest, TextsAreEmptyUntilTheFirstDrawAndADrawBeforeSetUpStays) {
  // One frame lets the set-up run without a record, and it must leave both texts blank.
  h.frames(1);
  EXPECT_EQ(meter.MeterText->text(), "");
  EXPECT_EQ(meter.MeterTextBelow->text(), "");
  // A meter drawn in the frame it was made keeps its texts through its set-up.
  GenericMeter& early = content::makeGenericMeter(root, "Early", {0, -1, 0});
  early.Init(record(6, 2));
  h.frames(1);
  EXPECT_EQ(early.MeterText->text(), " 2/6 ");
}

TEST_F(MeterTest, TheLongestTextsFitTheBar) {
  // The world meter's text with a three-digit percentage is the widest.
  meter.Init(record(100, 250, true, "WORLD 1   ", "   COMPLETED"));
  // The text does not cap the percentage, though the fill does, so 250 really draws three digits.
  // The line must leave 0.3 of the bar's width free.
  EXPECT_LT(meter.MeterText->extent().x, content::kMeterWidth - 0.3f);
  EXPECT_LT(meter.MeterTextBelow->extent().x, content::kMeterWidth);
}

}  // namespace
