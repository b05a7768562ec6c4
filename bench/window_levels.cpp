// Nine levels in a row in a window, as a player meets them: the bot plays
// levels 1 to 9 and every frame is drawn (by default under SDL's offscreen
// driver, so no display is needed; set SDL_VIDEODRIVER to use another).
// Prints the resident memory after each scene load, then the peak and the
// growth from the third level's load on (goal: peak at most 120 MB, and
// flat from the third level).
//
//   build/bench_window_levels [levels]   (default 9)
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/collision_layers.h"
#include "content/scenes.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/process_memory.h"
#include "engine/render/graphics_context.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "play/autoplay_bot.h"
#include "state/app_state.h"
#include "state/scene_names.h"

namespace {

constexpr int kFrameCap = 60 * 60 * 30;  // half an hour of play: a stuck run stops

double megabytes(int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

double residentMegabytes() { return megabytes(eg::residentBytes().value_or(0)); }

double peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
  const int levels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  eg::log::setQuiet(true);

  eg::WindowOptions window;
  window.vsync = false;  // as fast as the frames can be drawn
  auto context = eg::GraphicsContext::open(window);
  if (!context) {
    std::fprintf(stderr, "bench_window_levels: no window could be opened\n");
    return 1;
  }
  int width = 0, height = 0;
  context->drawableSize(width, height);

  eg::Time::reset();
  eg::Random::seed(1);
  eg::Screen::reset();
  eg::Screen::setSize(width, height);
  AppState::resetForNewProcess();
  auto store = eg::KeyValueStore::inMemory();
  eg::KeyValueStore::setCurrent(store.get());
  AppState::LoadStoredProgress();
  content::applyCollisionLayers();
  content::registerScenes();

  std::vector<double> afterLoad;
  {
    eg::World world;
    eg::Engine engine(world);
    eg::PhysicsSystem physics(world);
    eg::Input input(world);
    eg::AudioSystem audio(world, eg::AudioSystem::Device::none);
    eg::Renderer renderer(world, *context);
    world.loadSceneNow(GameScenes::kPlay);
    AutoplayBot& bot = AutoplayBot::create(world);
    bot.levelsToPlay = levels;
    bot.runOver = [&engine] { engine.quit(); };

    uint64_t generation = world.sceneGeneration();
    afterLoad.push_back(residentMegabytes());
    std::printf("scene load 1 (level %d): %.1f MB resident\n", AppState::currentLevelNumber, afterLoad.back());
    for (int i = 0; i < kFrameCap && !engine.quitting(); ++i) {
      engine.frame(eg::Engine::kHeadlessFrame);  // draws and swaps at the end of the frame
      if (world.sceneGeneration() == generation) continue;
      generation = world.sceneGeneration();
      afterLoad.push_back(residentMegabytes());
      std::printf("scene load %zu (level %d): %.1f MB resident\n", afterLoad.size(), AppState::currentLevelNumber,
                  afterLoad.back());
      std::fflush(stdout);
    }
    std::printf("levels played %d, completed %d\n", bot.levelsPlayed(), bot.levelsCompleted());
    world.destroyAll();
  }
  eg::KeyValueStore::setCurrent(nullptr);

  const double peak = peakResidentMegabytes();
  std::printf("peak resident %.1f MB (goal <= 120)\n", peak);
  if (afterLoad.size() >= 3) {
    const auto [low, high] = std::minmax_element(afterLoad.begin() + 2, afterLoad.end());
    std::printf("from the third scene load on: %.1f to %.1f MB, growth %.1f MB (goal: flat)\n", *low, *high,
                afterLoad.back() - afterLoad[2]);
  }
  return 0;
}
