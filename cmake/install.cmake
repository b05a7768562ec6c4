# make install: the game, its assets, a desktop entry, an icon and AppStream
# metadata. The icon and the screenshots are drawn at install time by the
# built game itself, offscreen, so they always show the game as it is.
#   <prefix>/bin/edgegunner
#   <prefix>/share/edgegunner/assets/...        found by the game beside its bin/
#   <prefix>/share/edgegunner/screenshots/*.png
#   <prefix>/share/applications/com.edgegunner.game.desktop
#   <prefix>/share/icons/hicolor/256x256/apps/com.edgegunner.game.png
#   <prefix>/share/metainfo/com.edgegunner.game.metainfo.xml
include(GNUInstallDirs)

# AppStream names screenshots only by web address. The pictures are installed
# under share/edgegunner/screenshots; the metadata lists them only once a
# publisher says where they are served (-DEG_SCREENSHOT_BASE_URL=https://...),
# never at an address made up here.
set(EG_SCREENSHOT_BASE_URL "" CACHE STRING
    "Web address where the installed screenshots are served (empty: the metadata lists none)")
set(eg_app_id com.edgegunner.game)
set(EG_METAINFO_SCREENSHOTS "")
if(EG_SCREENSHOT_BASE_URL)
  configure_file(${CMAKE_SOURCE_DIR}/desktop/${eg_app_id}.screenshots.xml.in ${CMAKE_BINARY_DIR}/screenshots.xml @ONLY)
  file(READ ${CMAKE_BINARY_DIR}/screenshots.xml EG_METAINFO_SCREENSHOTS)
endif()
set(eg_metainfo ${CMAKE_BINARY_DIR}/${eg_app_id}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/desktop/${eg_app_id}.metainfo.xml.in ${eg_metainfo} @ONLY)

install(TARGETS edgegunner RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/edgegunner/assets)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${eg_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${eg_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Drawn by the build's own binaries, offscreen, straight into the install tree.
install(CODE "
  set(share \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
  set(shots \"\${share}/edgegunner/screenshots\")
  set(icons \"\${share}/icons/hicolor/256x256/apps\")
  file(MAKE_DIRECTORY \"\${shots}\" \"\${icons}\")
  set(run ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)
  set(game \"$<TARGET_FILE:edgegunner>\")
  set(scratch \"${CMAKE_BINARY_DIR}/install-screenshots\")
  file(REMOVE_RECURSE \"\${scratch}\")
  function(eg_shot name)
    message(STATUS \"Drawing: \${shots}/\${name}.png\")
    execute_process(COMMAND \${run} \${game} --seed 7 --data-dir \"\${scratch}/\${name}\" --screenshot \"\${shots}/\${name}.png\" \${ARGN}
                    RESULT_VARIABLE rc OUTPUT_QUIET)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR \"screenshot \${name} failed (\${rc})\")
    endif()
  endfunction()
  eg_shot(title --frames 60)
  eg_shot(play --autoplay --level 2 --frames 470)
  eg_shot(landscape --autoplay --level 2 --frames 470 --size 1280x720)
  message(STATUS \"Drawing: \${icons}/${eg_app_id}.png\")
  execute_process(COMMAND \${run} \"$<TARGET_FILE:edgegunner-tools>\" icon \"\${icons}/${eg_app_id}.png\" 256
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR \"icon failed (\${rc})\")
  endif()
")

# Both files must satisfy the desktop's own checkers.
find_program(EG_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(EG_APPSTREAMCLI appstreamcli)
if(EG_DESKTOP_FILE_VALIDATE)
  add_test(NAME desktop_file_validates
           COMMAND ${EG_DESKTOP_FILE_VALIDATE} ${CMAKE_SOURCE_DIR}/desktop/${eg_app_id}.desktop)
endif()
if(EG_APPSTREAMCLI)
  add_test(NAME metainfo_validates COMMAND ${EG_APPSTREAMCLI} validate --no-net ${eg_metainfo})
endif()
