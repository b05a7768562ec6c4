// Title panel, star panel and title-screen gun picture templates.
#include "content/ui_panels.h"

#include "content/template_parts.h"
#include "content/ui_shapes.h"
#include "engine/render/primitives.h"

namespace content {

namespace {
namespace prim = eg::primitives;

constexpr eg::Vec2 kTitlePanelSize{4.9f, 1.95f};
constexpr eg::Vec2 kStarPanelSize{3.1f, 0.98f};
constexpr eg::Color kSocketColor{0, 0, 0, 0.25f};
constexpr eg::Color kTrackColor{0.16f, 0.16f, 0.17f, 1};

// The star and its socket are siblings under the holder, so scaling the star leaves the socket at
// full size. The menu camera looks along +Z, so the more negative z puts the star two lifts in
// front of its socket.
LevelEndStar& star(eg::Node& holder, const char* name, eg::Vec3 at, float size) {
  eg::World& world = holder.world();
  // The mesh builders capture nothing, so both outlines have a fixed radius of 0.5 and a star's
  // size comes from its node's scale.
  const eg::MeshRef socketMesh = parts::shared("Star.Socket", [] { return ui::star(0.5f, 0.22f, 0); });
  eg::Node& socket = ui::node(world, &holder, "Socket", at + eg::Vec3{0, 0, -ui::kLift});
  // Eight percent larger than the star, so a rim stays visible round it: at size 0.7 the star's
  // points reach 0.35 and the socket's 0.378.
  socket.setLocalScale(size * 1.08f);
  socket.add<eg::MeshRenderer>(socketMesh, ui::shadowMaterial()).mutableMesh().setColor(kSocketColor);

  // The scale is set before the star's behaviour: each appearance grows to it.
  eg::Node& n = ui::node(world, &holder, name, at + eg::Vec3{0, 0, -3 * ui::kLift});
  n.setLocalScale(size);
  auto& renderer =
      n.add<eg::MeshRenderer>(parts::shared("Star", [] { return ui::star(0.5f, 0.22f, 0.14f); }), ui::shadedMaterial());
  auto& s = n.add<LevelEndStar>();
  s.mesh = &renderer;
  s.color = StarHolder::kStarYellow;
  return s;
}
}  // namespace

TitlePanelParts makeTitlePanel(eg::Node& parent, std::string title, eg::Vec3 position) {
  eg::Node& panel = ui::panel(parent, "TitlePanel", kTitlePanelSize, 0.42f, position);
  panel.add<TitlePanel>().theMesh = panel.get<eg::MeshRenderer>();
  eg::TextMesh& text =
      ui::label(panel, "TitleText", std::move(title), 0.72f, eg::Color::white(), {0, 0.02f, -ui::kLift});
  text.setLineSpacing(0.92f);
  // The wobble goes on the text's own node, so the panel behind it keeps still.
  text.node().add<JigglingLetter>();
  return {panel, text};
}

StarHolderParts makeStarHolder(eg::Node& parent, eg::Vec3 position) {
  eg::Node& holder = ui::panel(parent, "StarHolder", kStarPanelSize, 0.34f, position);
  auto& sh = holder.add<StarHolder>();
  sh.bg = holder.get<eg::MeshRenderer>();
  // z stays 0 here because star() adds the lifts itself. The side sockets reach about 0.95 + 0.36
  // = 1.31, inside the panel's half width of 1.55.
  LevelEndStar& left = star(holder, "Star1", {-0.95f, -0.04f, 0}, 0.7f);
  LevelEndStar& middle = star(holder, "Star2", {0, 0.04f, 0}, 0.9f);
  LevelEndStar& right = star(holder, "Star3", {0.95f, -0.04f, 0}, 0.7f);
  // The holder gets the renderers while the caller gets the star behaviours. Both run left to
  // right, so a change of order has to be made in both.
  sh.star1 = left.mesh;
  sh.star2 = middle.mesh;
  sh.star3 = right.mesh;
  return {holder, {&left, &middle, &right}};
}

IntroScreenGunGraphic& makeIntroScreenGunGraphic(eg::Node& parent, eg::Vec3 position) {
  eg::World& world = parent.world();
  // The root carries the position and the behaviour, the child the pose, so moving the root leaves
  // tilt and scale alone.
  eg::Node& root = ui::node(world, &parent, "IntroScreenGunGraphic", position);
  // Seen from the front left and a little above; the model's own size is
  // about two units long, so it fills the space between title and meters.
  eg::Node& model = ui::node(world, &root, "Model", {0, -0.45f, 0});
  model.setLocalEulerAngles({18, 215, 0});
  model.setLocalScale(0.85f);
  auto& graphic = root.add<IntroScreenGunGraphic>();
  // These two colours are handed to the graphic together with the renderers of body and barrel;
  // the tracks are not handed to it and are painted directly.
  graphic.cubeColor = {0.95f, 0.55f, 0.12f, 1};
  graphic.cylinderColor = {0.3f, 0.32f, 0.36f, 1};

  eg::Node& body = ui::node(world, &model, "Cube");
  graphic.cubeMesh = &body.add<eg::MeshRenderer>(
      parts::shared("IntroGun.Body",
                    [] {
                      return ui::merge({{prim::box({0.9f, 0.32f, 1.8f}), {0, 0.38f, 0}},
                                        {prim::box({1.5f, 0.12f, 1.84f}), {0, 0.58f, 0}},
                                        {prim::cylinder(0.44f, 0.28f, 16), {0, 0.78f, -0.1f}},
                                        {prim::dome(0.44f, 16, 3), {0, 0.92f, -0.1f}, {0, 0, 0}, {1, 0.45f, 1}}});
                    }),
      ui::shadedMaterial());
  eg::Node& barrel = ui::node(world, &model, "Cylinder");
  graphic.cylinderMesh = &barrel.add<eg::MeshRenderer>(
      parts::shared("IntroGun.Barrel",
                    [] {
                      return ui::merge({{prim::cylinder(0.09f, 1.4f, 12), {0, 0.95f, 0.8f}, {90, 0, 0}},
                                        {prim::cylinder(0.12f, 0.16f, 12), {0, 0.95f, 1.45f}, {90, 0, 0}},
                                        {prim::box({0.34f, 0.26f, 0.18f}), {0, 0.95f, 0.3f}}});
                    }),
      ui::shadedMaterial());
  eg::Node& tracks = ui::node(world, &model, "Tracks");
  tracks
      .add<eg::MeshRenderer>(parts::shared("IntroGun.Tracks",
                                           [] {
                                             // The rods sit at the box's two ends, 1.58 / 2 =
                                             // 0.79, and their radius of 0.21 is half its height
                                             // of 0.42. The ends therefore round off flush, and a
                                             // track is 1.58 + 0.42 = 2 long.
                                             const auto side = [](float x) {
                                               return ui::merge({{prim::box({0.34f, 0.42f, 1.58f}), {x, 0.21f, 0}},
                                                                 {prim::rod(0.34f, 0.21f, 10), {x, 0.21f, 0.79f}},
                                                                 {prim::rod(0.34f, 0.21f, 10), {x, 0.21f, -0.79f}}});
                                             };
                                             return ui::merge({{side(-0.6f)}, {side(0.6f)}});
                                           }),
                             ui::shadedMaterial())
      .mutableMesh()
      .setColor(kTrackColor);
  return graphic;
}

}  // namespace content
