// The twelve sound effects, each a short recipe over the synthesis kit.
// Seeds are fixed per sound, so the clips are the same on every run.
#include "content/sounds.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/audio/synth.h"
#include "engine/audio/wav.h"
#include "fx/sound_manager.h"

namespace content {

namespace {

using namespace eg::synth;

constexpr int kRate = 44100;
constexpr float kPeak = 0.89f;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Equal-tempered pitch of a MIDI note number (69 is A 440 Hz).
float note(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// A soft saturator that keeps |x| <= 1 at 1: adds punch and glue.
float saturate(float x, float drive) { return std::tanh(x * drive) / std::tanh(drive); }

// Every clip ends the same way: no offset, no silent tail, no click at either
// end, the same peak.
eg::AudioClipRef finish(const char* name, Samples s) {
  blockDc(s, kRate);
  trimTail(s, kRate, 0.003f, 0.012f);
  fadeIn(s, kRate, 0.0004f);
  normalize(s, kPeak);
  return eg::makeClip(name, kRate, std::move(s));
}

// ---------------------------------------------------------------- impacts
Samples shot() {
  Noise noise(11);
  Oscillator thump(kRate), bark(kRate);
  Filter crackTone(kRate), snapTone(kRate), clickTone(kRate), barkTone(kRate);
  return generate(kRate, 0.2f, [&](float t) {
    const float w = noise.white();
    const float body = thump.sine(glide(t, 0.05f, 420, 90)) * attackDecay(t, 0.0008f, 0.03f);
    const float crack = crackTone.lowpass(w, glide(t, 0.08f, 10000, 800)) * attackDecay(t, 0.0005f, 0.025f);
    // The mid-range pop is what still carries on a phone's small speaker.
    const float snap = snapTone.bandpass(w, 1800, 0.9f) * attackDecay(t, 0.0005f, 0.012f);
    const float click = clickTone.highpass(w, 3000) * attackDecay(t, 0.0002f, 0.003f);
    const float growl = barkTone.lowpass(bark.square(glide(t, 0.08f, 160, 70)), 1500) * attackDecay(t, 0.001f, 0.025f);
    return saturate(body + crack + 1.2f * snap + 0.4f * click + 0.3f * growl, 2.0f);
  });
}

// A struck object: resonant modes plus the short noise of the contact itself.
struct Knock {
  uint32_t seed;
  float tickHz, tickQ, tickDecay, tickGain;
  float thudFrom, thudTo, thudDecay, thudGain;  // a falling low sine for weight; gain 0 for none
};
Samples knock(std::span<const Mode> modes, const Knock& k) {
  Samples s;
  strike(s, kRate, 0, modes);
  Noise noise(k.seed);
  Oscillator thud(kRate);
  Filter tick(kRate);
  const Samples contact = generate(kRate, 0.12f, [&](float t) {
    const float contactNoise = tick.bandpass(noise.white(), k.tickHz, k.tickQ) * attackDecay(t, 0.0003f, k.tickDecay);
    if (k.thudGain <= 0) return k.tickGain * contactNoise;
    const float weight =
        thud.sine(glide(t, k.thudDecay * 2, k.thudFrom, k.thudTo)) * attackDecay(t, 0.001f, k.thudDecay);
    return k.tickGain * contactNoise + k.thudGain * weight;
  });
  mixInto(s, contact, kRate);
  for (float& x : s) x = saturate(x, 1.3f);
  return s;
}

Samples blockKnock() {
  constexpr std::array<Mode, 4> modes{
      {{330, 0.028f, 1}, {760, 0.018f, 0.55f}, {1270, 0.011f, 0.35f}, {2230, 0.006f, 0.2f}}};
  return knock(modes, {23, 1900, 1.2f, 0.005f, 2.5f, 0, 0, 0.01f, 0});
}

Samples metalClank() {
  constexpr std::array<Mode, 5> modes{
      {{540, 0.08f, 1}, {1210, 0.06f, 0.7f}, {1990, 0.045f, 0.5f}, {2870, 0.035f, 0.4f}, {3760, 0.025f, 0.3f}}};
  return knock(modes, {31, 3200, 0.8f, 0.012f, 2.5f, 170, 90, 0.03f, 0.8f});
}

Samples shellBonk() {
  constexpr std::array<Mode, 4> modes{
      {{190, 0.11f, 1}, {430, 0.08f, 0.55f}, {770, 0.055f, 0.35f}, {1260, 0.035f, 0.2f}}};
  return knock(modes, {37, 1300, 0.9f, 0.006f, 2.0f, 150, 70, 0.045f, 0.9f});
}

// ---------------------------------------------------------------- explosions
struct Blast {
  uint32_t seed;
  float length;
  float boomFrom, boomTo, boomDecay;     // the low sine thump
  float noiseFrom, noiseTo, noiseDecay;  // the roar: low-passed noise closing down
  float rumbleDecay;                     // brown-noise body
  float crackleDecay;                    // how long debris pops go on
  float room, wet, tail;
};
Samples explosion(const Blast& b) {
  Noise noise(b.seed), popChance(b.seed * 7 + 1);
  Oscillator boom(kRate);
  Filter roarTone(kRate), rumbleTone(kRate), crackTone(kRate), popTone(kRate);
  float pop = 0;
  Samples s = generate(kRate, b.length, [&](float t) {
    const float w = noise.white();
    const float thump =
        boom.sine(glide(t, b.boomDecay * 2, b.boomFrom, b.boomTo)) * attackDecay(t, 0.004f, b.boomDecay);
    const float roar = roarTone.lowpass(w, glide(t, b.noiseDecay * 3, b.noiseFrom, b.noiseTo), 0.8f) *
                       attackDecay(t, 0.002f, b.noiseDecay);
    const float rumble = rumbleTone.lowpass(noise.brown(), 350) * attackDecay(t, 0.02f, b.rumbleDecay);
    const float crack = crackTone.highpass(w, 1500) * attackDecay(t, 0.0005f, 0.012f);
    // Sparse pops of debris, thinning out as the blast dies.
    const float chance = 0.0025f * std::exp(-t / b.crackleDecay);
    if (popChance.white() * 0.5f + 0.5f < chance) pop = 1;
    pop *= 0.993f;
    const float crackle = pop * popTone.highpass(w, 2500);
    return saturate(thump + 0.8f * roar + 0.9f * rumble + 0.5f * crack + 0.45f * crackle, 1.6f);
  });
  reverb(s, kRate, b.tail, b.room, 0.5f, b.wet);
  return s;
}

// ---------------------------------------------------------------- tonal
// A bell-like chime: a fundamental with two quicker overtones and a slightly
// detuned twin that makes it shimmer.
std::array<Mode, 4> chime(float hz, float decay) {
  return {
      {{hz, decay, 1}, {hz * 1.0035f, decay, 0.35f}, {hz * 2, decay * 0.45f, 0.3f}, {hz * 3, decay * 0.25f, 0.12f}}};
}

Samples coinChimes() {
  Samples s;
  strike(s, kRate, 0, chime(note(83), 0.06f), 0.8f);      // B5
  strike(s, kRate, 0.07f, chime(note(88), 0.15f), 1.0f);  // E6
  reverb(s, kRate, 0.35f, 0.45f, 0.5f, 0.12f);
  return s;
}

Samples ping() {
  const float hz = note(84);  // C6
  Noise noise(71);
  Oscillator tone(kRate), sub(kRate);
  Filter subTone(kRate), tickTone(kRate);
  Samples s = generate(kRate, 0.35f, [&](float t) {
    const float body = tone.triangle(glide(t, 0.02f, hz * 0.84f, hz)) * attackDecay(t, 0.001f, 0.09f);
    const float weight = subTone.lowpass(sub.square(hz * 0.5f), 1800) * attackDecay(t, 0.001f, 0.04f);
    const float tick = tickTone.highpass(noise.white(), 4000) * attackDecay(t, 0.0003f, 0.003f);
    return body + 0.3f * weight + 0.3f * tick;
  });
  constexpr float bell = 0.4f;
  const std::array<Mode, 2> overtones{{{hz * 2, 0.12f, bell}, {hz * 3, 0.06f, bell / 2}}};
  strike(s, kRate, 0, overtones);
  reverb(s, kRate, 0.3f, 0.4f, 0.5f, 0.1f);
  return s;
}

Samples risingChimes() {
  Samples s;
  const std::array<int, 6> arpeggio{84, 88, 91, 96, 100, 103};  // C6 E6 G6 C7 E7 G7
  for (std::size_t i = 0; i < arpeggio.size(); ++i) {
    const float at = 0.055f * static_cast<float>(i);
    strike(s, kRate, at, chime(note(arpeggio[i]), 0.28f), 0.7f + 0.06f * static_cast<float>(i));
  }
  // A soft upward sweep under the notes carries the lift.
  Oscillator sweep(kRate);
  mixInto(s,
          generate(kRate, 0.5f,
                   [&](float t) {
                     return sweep.triangle(glide(t, 0.35f, 400, 1600)) * smoothStep(t, 0, 0.1f) * std::exp(-t / 0.15f);
                   }),
          kRate, 0, 0.15f);
  reverb(s, kRate, 0.8f, 0.65f, 0.45f, 0.25f);
  return s;
}

// A horn voice: two detuned saws through a low-pass that opens as the note
// swells, the way brass brightens when played louder.
struct HornNote {
  int midi;
  float start, length;
  float amplitude = 1;
  float vibrato = 0;  // depth as a fraction of the pitch
  float bendTo = 1;   // pitch at the end, as a fraction of the start
  float wahRate = 0;  // Hz of a mute's wah-wah; 0 for a plain swell
  float brightness = 5;
};
void playHorn(Samples& s, const HornNote& n) {
  const float hz = note(n.midi);
  Oscillator a(kRate), b(kRate, 0.37f);
  Filter tone(kRate);
  constexpr float release = 0.08f;
  const Samples voice = generate(kRate, n.length + release, [&](float t) {
    const float env =
        smoothStep(t, 0, 0.03f) * (0.8f + 0.2f * std::exp(-t / 0.1f)) * (1 - smoothStep(t, n.length, release));
    const float wobble = 1 + n.vibrato * std::sin(kTwoPi * 5.5f * t) * smoothStep(t, 0.15f, 0.2f);
    const float f = glide(t, n.length, hz, hz * n.bendTo) * wobble;
    const float raw = 0.5f * (a.saw(f) + b.saw(f * 1.005f));
    const float wah = n.wahRate > 0 ? 0.5f - 0.5f * std::cos(kTwoPi * n.wahRate * t) : 1.0f;
    const float cutoff = hz * (1.2f + n.brightness * env * wah);
    return tone.lowpass(raw, cutoff, n.wahRate > 0 ? 2.0f : 0.9f) * env * n.amplitude;
  });
  mixInto(s, voice, kRate, n.start);
}

Samples fanfare() {
  Samples s;
  // G4 C5 E5 G5, E5, then a held G5 over a C major chord.
  for (const HornNote& n :
       {HornNote{67, 0.00f, 0.10f}, HornNote{72, 0.12f, 0.10f}, HornNote{76, 0.24f, 0.10f}, HornNote{79, 0.36f, 0.18f},
        HornNote{76, 0.56f, 0.09f}, HornNote{79, 0.67f, 0.95f, 1, 0.006f}, HornNote{72, 0.67f, 0.95f, 0.5f},
        HornNote{76, 0.67f, 0.95f, 0.45f}, HornNote{60, 0.67f, 0.95f, 0.4f}})
    playHorn(s, n);
  strike(s, kRate, 0.67f, chime(note(96), 0.3f), 0.15f);  // a glint of C7 on the last chord
  reverb(s, kRate, 1.2f, 0.7f, 0.4f, 0.2f);
  return s;
}

Samples sadHorn() {
  // The gun breaking up: a short crunch...
  Samples s = explosion({61, 0.6f, 140, 45, 0.08f, 4000, 300, 0.09f, 0.15f, 0.1f, 0.4f, 0.1f, 0.2f});
  for (float& x : s) x *= 0.6f;
  // ...then G4, F#4, F4, each sagging a little, and a long wobbling E4.
  constexpr float start = 0.25f;
  for (const HornNote& n : {HornNote{67, start + 0.00f, 0.32f, 1, 0, 0.985f, 3.1f, 4},
                            HornNote{66, start + 0.36f, 0.32f, 1, 0, 0.985f, 3.1f, 4},
                            HornNote{65, start + 0.72f, 0.32f, 1, 0, 0.985f, 3.1f, 4},
                            HornNote{64, start + 1.08f, 1.10f, 1, 0.012f, 0.97f, 4.5f, 4}})
    playHorn(s, n);
  reverb(s, kRate, 0.6f, 0.5f, 0.5f, 0.15f);
  return s;
}

Samples whoosh() {
  Noise noise(97);
  Filter band(kRate), band2(kRate), roarTone(kRate), igniteTone(kRate);
  return generate(kRate, 1.6f, [&](float t) {
    const float w = noise.white();
    const float swell = smoothStep(t, 0, 0.18f) * (t < 0.55f ? 1.0f : std::exp(-(t - 0.55f) / 0.32f));
    const float flutter = 1 + 0.15f * std::sin(kTwoPi * 23 * t);
    // Two band-passes in a row keep the rushing air narrow enough to hear it climb.
    const float airHz = glide(t, 1.1f, 500, 4200);
    const float air = band2.bandpass(band.bandpass(w, airHz, 1.2f), airHz, 1.2f) * swell * flutter;
    const float roar = roarTone.lowpass(noise.brown(), 450) * attackDecay(t, 0.03f, 0.5f);
    const float ignite = igniteTone.highpass(w, 2000) * attackDecay(t, 0.001f, 0.02f);
    return 5.0f * air + 0.4f * roar + 0.4f * ignite;
  });
}

}  // namespace

SoundClips synthesizeSoundClips() {
  SoundClips c;
  c.shootSound = finish("shootSound", shot());
  c.collectSound = finish("collectSound", coinChimes());
  c.enemyGunHit = finish("enemyGunHit", metalClank());
  c.enemyGunExplode = finish("enemyGunExplode",
                             explosion({41, 1.0f, 120, 40, 0.16f, 5000, 300, 0.18f, 0.3f, 0.25f, 0.55f, 0.12f, 0.5f}));
  c.bombHit = finish("bombHit", shellBonk());
  c.bombExplode =
      finish("bombExplode", explosion({53, 2.0f, 90, 28, 0.32f, 7000, 160, 0.35f, 0.65f, 0.35f, 0.8f, 0.2f, 1.0f}));
  c.levelEnd = finish("levelEnd", fanfare());
  c.blockHit = finish("blockHit", blockKnock());
  c.died = finish("died", sadHorn());
  c.powerupHit = finish("powerupHit", ping());
  c.powerupAcquired = finish("powerupAcquired", risingChimes());
  c.rocketLaunch = finish("rocketLaunch", whoosh());
  return c;
}

std::vector<eg::AudioClipRef> SoundClips::all() const {
  return {shootSound, collectSound, enemyGunHit, enemyGunExplode, bombHit,         bombExplode,
          levelEnd,   blockHit,     died,        powerupHit,      powerupAcquired, rocketLaunch};
}

const SoundClips& soundClips() {
  static const SoundClips clips = synthesizeSoundClips();
  return clips;
}

eg::Node& createSoundManager(eg::World& world) {
  eg::Node& node = world.createNode("SoundManager");
  auto& manager = node.add<SoundManager>();
  const SoundClips& c = soundClips();
  manager.shootSound = c.shootSound;
  manager.collectSound = c.collectSound;
  manager.enemyGunHit = c.enemyGunHit;
  manager.enemyGunExplode = c.enemyGunExplode;
  manager.bombHit = c.bombHit;
  manager.bombExplode = c.bombExplode;
  manager.levelEnd = c.levelEnd;
  manager.blockHit = c.blockHit;
  manager.died = c.died;
  manager.powerupHit = c.powerupHit;
  manager.powerupAcquired = c.powerupAcquired;
  manager.rocketLaunch = c.rocketLaunch;
  return node;
}

bool writeSoundFiles(const std::string& directory) {
  bool allWritten = true;
  for (const eg::AudioClipRef& clip : soundClips().all())
    allWritten = eg::writeWav(directory + "/" + clip->name + ".wav", *clip) && allWritten;
  return allWritten;
}

}  // namespace content
