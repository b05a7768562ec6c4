# The browser build's output: edgegunner.{js,wasm,data} beside our own page,
# web app manifest, icons, files fetched when needed and a service worker
# that keeps the game offline.
set(eg_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
target_link_options(edgegunner PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=ccall "SHELL:--pre-js ${EG_PLATFORM_PRE_JS}"
  # SDL's audio for the browser calls these from JavaScript.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/audio_library_funcs.json"
  # The same paths the native build reads, inside the page's file system.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${eg_font}@${eg_font}")
set_property(TARGET edgegunner APPEND PROPERTY LINK_DEPENDS ${eg_font} ${EG_PLATFORM_PRE_JS})

# Names in other scripts need the 5 MB fallback font, which most players never
# do: it stays out of the bundle, beside the page in files/, fetched the first
# time the game draws a character only it has.
set(eg_fallback_font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
configure_file(${eg_fallback_font} ${CMAKE_BINARY_DIR}/files/wqy-microhei.ttc COPYONLY)
set(eg_files_when_needed files/wqy-microhei.ttc)

# The icons are the desktop one (edgegunner-tools icon web/icon-512.png 512, and 192).
set(eg_page_files index.html manifest.webmanifest icon-192.png icon-512.png)
foreach(f ${eg_page_files})
  configure_file(${CMAKE_SOURCE_DIR}/web/${f} ${CMAKE_BINARY_DIR}/${f} COPYONLY)
endforeach()
# The service worker names its cache after a hash of what it serves, so a new
# build replaces the old one on the next visit.
add_custom_command(TARGET edgegunner POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DOUT=${CMAKE_BINARY_DIR} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js
          "-DFILES=${eg_page_files};edgegunner.js;edgegunner.wasm;edgegunner.data"
          "-DWHEN_NEEDED=${eg_files_when_needed}"
          -P ${CMAKE_SOURCE_DIR}/web/stamp_service_worker.cmake
  VERBATIM)
