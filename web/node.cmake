# The browser build's code run by node, for the native tests to compare
# with the native build: the golden determinism run (tests/golden/) and the
# game itself headless, to play back runs recorded natively. Both read the
# assets and the font (the letters' colliders take its sizes) at the paths
# the native build does, inside their own file system.
# One file: this toolchain's loader would fetch() a separate .wasm, which node
# cannot do for a path.
set(eg_node_options -sENVIRONMENT=node -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:--embed-file ${eg_font}@${eg_font}")

# Embedded at link time: a changed level relinks both programs.
file(GLOB_RECURSE eg_node_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)

add_executable(golden_hash ${CMAKE_SOURCE_DIR}/tests/golden/golden_hash.cpp)
target_include_directories(golden_hash PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(golden_hash PRIVATE game)
target_link_options(golden_hash PRIVATE ${eg_node_options})
set_property(TARGET golden_hash APPEND PROPERTY LINK_DEPENDS ${eg_node_assets})

add_executable(edgegunner_node)
target_link_libraries(edgegunner_node PRIVATE eg_app)
# Linked like the page's game (it has a window, unused headless); it also
# sees the host's files under /host, to read and write run files.
target_link_options(edgegunner_node PRIVATE ${eg_node_options} -lnodefs.js
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/audio_library_funcs.json"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/node_host_files.js")
set_property(TARGET edgegunner_node APPEND PROPERTY LINK_DEPENDS ${eg_node_assets} ${CMAKE_SOURCE_DIR}/web/node_host_files.js)
