// The game in a window, and pictures of a headless run.
//
// runWindowed opens the window (portrait 540x960 by default, resizable,
// --fullscreen, --size WxH), draws every frame and paces the loop to
// Time::targetFrameRate(). Closing the window ends the loop; minimising it
// (or, on phones, the app going to the background) pauses the engine until
// it is restored. With --frames N it stops after N frames, and with
// --screenshot it then writes the last frame as a PNG.
//
// Given a RunPlayer, the window shows a replay: each display frame plays the
// run's frames that fit in its time times --replay-speed and shows the
// last; the loop ends with the run. Being away only holds the replay (the
// run pauses where it paused); the window's own input is ignored.
#pragma once
#include <string>

#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/input/run_player.h"

namespace eg::app {

// Runs until the window closes or the engine quits. Returns the exit code:
// 0, or 1 when no window or OpenGL 3.3 core context could be had (one log
// line says what is missing). Feeds the platform's events to Input::current(), making
// one for the run when there is none.
int runWindowed(const AppOptions& options, World& world, Engine& engine, RunPlayer* replay = nullptr);

// Draws the world's cameras once offscreen at width x height and writes a
// PNG. False, with a log line, when there is no context or the file cannot
// be written.
bool renderScreenshot(World& world, int width, int height, const std::string& pngPath);

}  // namespace eg::app
