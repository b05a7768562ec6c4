// Materials: how a mesh's vertex colours reach the screen.
//
// Every material shows the mesh's vertex colours multiplied by its own
// `color`. Lit materials add one directional light and ambient light (the
// scene's Light); fog, when the drawing camera has it on, blends towards the
// fog colour with distance. Batches are formed per material object, so share
// one material between many nodes (the defaults below) and make your own only
// for what changes at run time (a fade overlay's colour).
#pragma once
#include <memory>
#include <optional>

#include "engine/core/math.h"

namespace eg {

enum class Shading {
  lit,     // vertex colour x light
  unlit,   // vertex colour as it is
  text,    // vertex colour x glyph coverage from the font atlas
  sprite,  // vertex colour faded to a soft round spot (particles)
};

enum class Blend {
  opaque,    // replaces what is behind
  alpha,     // mixes by the colour's alpha
  additive,  // adds its colour: black changes nothing, white covers
};

// Draw order within a camera: lower queues first.
inline constexpr int kQueueOpaque = 2000;
inline constexpr int kQueueTransparent = 3000;
// Trails and particles: after the other blended things, grouped by material.
inline constexpr int kQueueEffects = 3500;
inline constexpr int kQueueOverlay = 4000;

class Material;
using MaterialRef = std::shared_ptr<Material>;

class Material {
public:
  Material(Shading shading, Blend blend);
  static MaterialRef make(Shading shading, Blend blend = Blend::opaque) {
    return std::make_shared<Material>(shading, blend);
  }

  // ---- the shared defaults (one batch each)
  static const MaterialRef& defaultLit();
  static const MaterialRef& defaultUnlit();
  // Lit, alpha-blended: vertex alpha below 1 shows through.
  static const MaterialRef& defaultTransparentLit();
  // Unlit, alpha-blended, both sides: trails, confetti.
  static const MaterialRef& defaultTransparentUnlit();
  static const MaterialRef& defaultText();
  static const MaterialRef& defaultParticles();
  // Flat unlit quads that add light (sparks, speed lines).
  static const MaterialRef& defaultAdditive();
  // A new full-view fade material: additive, drawn last, no depth; its colour
  // is the fade value (black leaves the view as it is, white covers it).
  static MaterialRef overlay();

  Shading shading;
  Blend blend;
  Color color = Color::white();
  int queue;
  // Blended pieces of this material are drawn back to front. Effects turn it
  // off: a soft particle drawn slightly out of order is not seen, and they
  // then batch by material.
  bool depthSorted;
  bool depthTest = true;
  bool depthWrite;
  // Off: both sides of each triangle are drawn (flat cards, text).
  bool cullBackFaces = true;
  // Off: the camera's fog leaves this material alone (menus, overlays).
  bool fog = true;

  // Blended, writing no depth and adding or mixing in nothing: drawing it
  // changes no pixel (a fade at black, a panel faded out), so it is left out.
  bool showsNothing() const;
  // The colour a full-view quad of this material leaves whatever was drawn
  // before it (white for an additive white), or nullopt when it lets that show.
  std::optional<Color> coverColor() const;

  // Unique per material, stable for its life: the batch key.
  uint64_t uid() const { return uid_; }

private:
  uint64_t uid_;
};

}  // namespace eg
