// The browser's data folder, files fetched when needed, name field, console
// and the end of the run.
#include <SDL.h>
#include <emscripten/emscripten.h>

#include "engine/core/log.h"
#include "engine/platform/web/web_backend.h"

namespace eg::platform {

namespace {
// The console keeps the level, so the page's own tools tell errors apart.
void toConsole(log::Level level, std::string_view line) {
  const std::string text(line);
  EM_ASM({ (($0 == 2) ? console.error : ($0 == 1) ? console.warn : console.log)(UTF8ToString($1)); },
         static_cast<int>(level), text.c_str());
}
[[maybe_unused]] const bool consoleWriterSet = (log::setWriter(toConsole), true);
}  // namespace

void shutdown() { SDL_Quit(); }

// The page's name field, typed on by the phone's keyboard or a real one.
bool hasTextInput() { return true; }

void setTextInput(bool on, const std::string& text) {
  EM_ASM({ if (Module.showNameField) Module.showNameField($0, UTF8ToString($1)); }, on, text.c_str());
}

// IndexedDB, mounted and loaded by the page before the game starts.
std::string userDataPath(const std::string&, const std::string&) {
  const bool lasting = EM_ASM_INT({ return Module.dataLasts ? 1 : 0; });
  if (!lasting) log::warn("Data directory: this browser keeps no storage for the page; progress lasts this visit only");
  return "/data";
}

// The folder is the page's, there from the start: naming it makes nothing.
std::string userDataPathWithoutMaking(const std::string&, const std::string&) { return "/data"; }

// The game's files are in the page's bundle, at the paths the build names.
std::string executableDir() { return {}; }

// Fetched by the page into the file system on the first ask (web_page.js).
Availability fileWhenNeeded(const std::string& path) {
  const int state = EM_ASM_INT({ return Module.fileWhenNeeded(UTF8ToString($0)); }, path.c_str());
  return state == 0 ? Availability::readNow : state == 1 ? Availability::coming : Availability::never;
}

void persistUserData() {
  EM_ASM(if (Module.persistData) Module.persistData(););
}

}  // namespace eg::platform
