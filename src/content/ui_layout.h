// The menu space and the few building blocks every menu template uses.
//
// Menus live on layer 20 and are drawn by the menu camera: orthographic,
// looking along +Z at the menu's plane (z = 0), showing at least the design
// rectangle of a portrait phone, 5.625 x 10 units, centred on the menu root.
// A wider screen shows more at the sides; a narrower one more above and
// below, so nothing laid out inside the rectangle ever leaves the screen.
// Pieces stack towards the camera: a smaller z is nearer.
//
// Recommended places of the screens' pieces (menu root space) are below, so
// the title, play and level-complete screens share one layout.
#pragma once
#include <string>

#include "content/collision_layers.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"

namespace content::ui {

inline constexpr int kMenuLayer = layer::menus;
inline constexpr float kDesignWidth = 5.625f;
inline constexpr float kDesignHeight = 10;
// How far the menu camera stands in front of the menu's plane.
inline constexpr float kMenuCameraDistance = 10;
// One step towards the camera, for pieces laid on top of each other.
inline constexpr float kLift = 0.02f;

// ---- where the screens' pieces go (menu root space), top to bottom. The
// level-complete screen shows all of them at once but the play button: the
// title panel, the stars, the rank screen, the three meters, the next-level
// button and the lower row.
inline constexpr eg::Vec3 kTitlePanelPosition{0, 3.25f, 0};
inline constexpr eg::Vec3 kStarHolderPosition{0, 1.72f, 0};
// The rank and name screens (about 2 units tall) fit between stars and meters.
inline constexpr eg::Vec3 kRankScreenPosition{0, 0.2f, 0};
inline constexpr eg::Vec3 kMetersPosition{0, -1.64f, 0};
inline constexpr eg::Vec3 kPlayButtonPosition{0, -3.3f, 0};
inline constexpr eg::Vec3 kNextLevelButtonPosition{0, -3.3f, 0};
inline constexpr eg::Vec3 kLowerButtonsPosition{0, -4.33f, 0};
inline constexpr eg::Vec3 kBannerPosition{0, 1.6f, -0.5f};

// ---- the menus' own colours (not the ones behaviours set)
inline constexpr eg::Color kShadowColor{0, 0, 0, 0.28f};

// ---- materials, shared so each is one batch
// Flat vertex colours, both sides, no fog: panels and icons.
const eg::MaterialRef& flatMaterial();
// Flat and see-through: the soft shadows under panels.
const eg::MaterialRef& shadowMaterial();
// Lit by the scene's light, no fog: the stars and the gun picture.
const eg::MaterialRef& shadedMaterial();

// ---- building blocks
// A menu node under `parent` (or a root on the menu layer when null).
eg::Node& node(eg::World& world, eg::Node* parent, const char* name, eg::Vec3 position = eg::Vec3{0});
// Shows `mesh` flat, in `color`.
eg::MeshRenderer& flat(eg::Node& n, eg::MeshRef mesh, eg::Color color = eg::Color::white());
// A rounded panel with a soft shadow below and behind it; the panel's
// renderer is on the returned node, the shadow on a child without behaviour.
eg::Node& panel(eg::Node& parent, const char* name, eg::Vec2 size, float cornerRadius, eg::Vec3 position,
                eg::Color color = eg::Color::white());
// A line of text centred on its node.
eg::TextMesh& label(eg::Node& parent, const char* name, std::string text, float size, eg::Color color,
                    eg::Vec3 position, eg::TextAnchor anchor = eg::TextAnchor::middleCenter);

// The menu camera, a child of `menuRoot` in front of its plane.
eg::Node& makeMenuCamera(eg::Node& menuRoot);
// Twelve dots fading round a circle, stepped round by a LoadingSpinner.
eg::Node& makeLoadingSpinner(eg::Node& parent, eg::Vec3 position);

}  // namespace content::ui
