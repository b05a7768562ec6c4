# The browser backend (emscripten): WebGL 2 on the page's canvas, the page's
# touch, mouse and life events, frames on the browser's animation frames,
# progress in IndexedDB, name entry in an HTML field. Sound is SDL's audio
# device, which plays through Web Audio in the browser.
target_sources(engine_platform PRIVATE ${CMAKE_SOURCE_DIR}/src/engine/platform/sdl/sdl_audio.cpp)
set(EG_PLATFORM_LIBS SDL2::SDL2)
# JavaScript the page runs before the game starts (files in IndexedDB, the
# name field), linked into the game by the executable.
set(EG_PLATFORM_PRE_JS ${CMAKE_SOURCE_DIR}/src/engine/platform/web/web_page.js)
