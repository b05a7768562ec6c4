// The seam between the engine and the system it runs on: the window and its
// OpenGL context, events, the frame loop, the audio device, text input and
// the per-user data path. One backend folder implements every function here
// (sdl/ on desktops and phones, web/ in browsers); no other engine or game file includes a
// system header for these, so another system is another folder.
//
// A part of the system starts on first use (a window starts video, a device
// starts audio) and stops when what used it closes; shutdown() ends the rest
// at exit. Everything runs on the main thread except the audio pull, which
// the device calls from its own thread.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/platform_events.h"

namespace eg::platform {

void shutdown();

// ---------------------------------------------------------------- window
struct WindowOptions {
  std::string title = "Edge Gunner";
  int width = 540, height = 960;
  bool fullscreen = false;
  bool resizable = true;
  // Never shown (offscreen drawing).
  bool hidden = false;
  // Wait for the display's refresh on swap, when the driver allows it.
  bool vsync = true;
};

class Window;  // the backend's
struct WindowCloser {
  void operator()(Window* window) const;
};
using WindowPtr = std::unique_ptr<Window, WindowCloser>;

// A window with an OpenGL 3.3 core context made current; the caller checks
// the version the driver really gave. On failure one log line names what is
// missing and the result is null.
WindowPtr openWindow(const WindowOptions& options);
// A hidden window on the system's offscreen driver, for drawing without a
// display. The driver is forced only when video is not running yet.
WindowPtr openOffscreenWindow(int width, int height);
// The framebuffer's size in pixels (more than the window's size in points
// on high-density displays).
void drawableSize(const Window& window, int& width, int& height);
void swap(Window& window);
// True where the system itself holds frames back to the display's pace (a
// browser presents one per animation frame); elsewhere the renderer waits
// for the frame before last, so a driver cannot queue frames without bound.
bool pacesFrames();
// The video driver's name, for the log.
std::string videoDriver();
// The display's own density in dots per inch on phones; none on desktops,
// which stand for the reference phone instead.
std::optional<float> displayDpi(const Window& window);

// ---------------------------------------------------------------- events and frames
// The next event, if one is waiting.
bool pollEvent(Event& event);
// Like pollEvent, but sleeps up to `timeoutMs` for one (a paused app).
bool waitEvent(Event& event, int timeoutMs);
// Calls `frame` until it returns false, one call per frame at
// Time::targetFrameRate(). A loop more than a frame behind starts afresh
// rather than rushing to catch up.
void runFrames(const std::function<bool()>& frame);

// Whether the app has a use for the back key now. While it has none, a
// system with a use of its own for back (a phone leaving the app) keeps
// it; while it has one, back reaches the app as a cancel event.
void setAppUsesBack(bool uses);

// ---------------------------------------------------------------- audio
// Fills `frames` interleaved stereo float frames; called on the device's thread.
using AudioPull = void (*)(void* user, float* stereo, int frames);
class AudioDevice;  // the backend's
struct AudioDeviceCloser {
  void operator()(AudioDevice* device) const;
};
using AudioDevicePtr = std::unique_ptr<AudioDevice, AudioDeviceCloser>;

// The default output, stereo float, pulling from `pull` right away; closing
// it waits for a pull in progress. Null, with one log line, when there is
// no device: the game then runs silent.
AudioDevicePtr openAudioDevice(int wantedRate, int bufferFrames, AudioPull pull, void* user);
// The rate the device granted, which may differ from the one asked.
int sampleRate(const AudioDevice& device);
// A paused device stops pulling.
void setPaused(AudioDevice& device, bool paused);

// ---------------------------------------------------------------- text input
// Whether text can be typed at all: a system keyboard or a physical one.
bool hasTextInput();
// Shows or hides the system keyboard and starts or stops text events.
// `text` is what is typed so far, for a system whose field shows it.
void setTextInput(bool on, const std::string& text = {});

// ---------------------------------------------------------------- files
// The per-user directory where this app may write, created if missing;
// empty, with one log line, when the system gives none.
std::string userDataPath(const std::string& org, const std::string& app);
// The same directory named without making it, for runs that must leave the
// disk alone (the help text, a replay). Where the system names it only by
// making it (SDL on Windows and macOS), it is made after all.
std::string userDataPathWithoutMaking(const std::string& org, const std::string& app);
// The directory holding the running program; empty when the system cannot tell.
std::string executableDir();
// Whether a file the game reads only once it needs it (the fallback font
// for names in other scripts) can be read now. Where the system keeps such
// files out of the first load (the browser fetches them from beside the
// page), the first ask starts bringing it: `coming` until it is there, or
// `never` when it could not be brought (the reason logged once). Elsewhere
// it is `readNow`, and opening the file tells whether it is there.
enum class Availability { readNow, coming, never };
Availability fileWhenNeeded(const std::string& path);
// Files under userDataPath() changed. Where files written are not yet safe
// (the browser keeps them in memory until copied to its storage), they are
// copied soon after; elsewhere this does nothing.
void persistUserData();

}  // namespace eg::platform
