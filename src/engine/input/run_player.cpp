#include "engine/input/run_player.h"

#include "engine/render/screen.h"

namespace eg {

RunPlayer::RunPlayer(const RunFile& run, Engine& engine, Input& input)
    : run_(run), engine_(engine), input_(input), screen_(run.header.screen) {
  input_.setReplaying(true);
}

RunPlayer::~RunPlayer() { input_.setReplaying(false); }

void RunPlayer::applyScreen(const RunScreen& s) {
  Screen::setSize(s.width, s.height);
  Screen::setNativeDpi(s.density > 0 ? std::optional<float>(s.density) : std::nullopt);
}

void RunPlayer::apply(const RunEvent& e) {
  switch (e.kind) {
    case RunEvent::Kind::step: step_ = e.x; return;
    case RunEvent::Kind::screen: screen_ = e.screen; return;
    case RunEvent::Kind::pause: engine_.setPaused(true); return;
    case RunEvent::Kind::resume: engine_.setPaused(false); return;
    default: input_.replay(e); return;
  }
}

float RunPlayer::playFrame() {
  while (next_ < run_.events.size() && run_.events[next_].frame == frame_) apply(run_.events[next_++]);
  // Every frame: a window drawing in between may have set its own size.
  applyScreen(screen_);
  engine_.frame(step_);
  ++frame_;
  return step_;
}

void RunPlayer::playFor(int maxFrames) {
  for (int i = 0; i < maxFrames && !finished(); ++i) playFrame();
}

}  // namespace eg
