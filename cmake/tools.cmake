# Level tools in the test run: the snippet set must validate, and the tools'
# own tests (layout, validator, generator, every snippet settling on the real
# engine) link the tool sources with the game.
if(TARGET edgegunner-tools)
  add_test(NAME snippet_set_validates COMMAND edgegunner-tools validate ${CMAKE_SOURCE_DIR}/assets)

  file(GLOB tool_test_srcs CONFIGURE_DEPENDS tests/tools/*.cpp)
  file(GLOB tool_lib_srcs CONFIGURE_DEPENDS tools/*.cpp)
  list(FILTER tool_lib_srcs EXCLUDE REGEX "/edgegunner_tools\\.cpp$")
  if(tool_test_srcs)
    add_executable(test_tools ${tool_test_srcs} ${tool_lib_srcs})
    target_include_directories(test_tools PRIVATE ${CMAKE_SOURCE_DIR}/tools)
    target_link_libraries(test_tools PRIVATE game eg_test_main)
    gtest_discover_tests(test_tools DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
  endif()
endif()

# Every level lets the player see the road and shoot for a while before the
# first obstacle (the tool exits 1 and names the level otherwise).
if(TARGET edgegunner-tools)
  add_test(NAME every_level_starts_fair COMMAND edgegunner-tools first-obstacle 1 60)
  set_tests_properties(every_level_starts_fair PROPERTIES COST 100)  # long: started early
endif()

# Lines changed since .clang-format came in must follow it (make format fixes).
add_test(NAME format_check COMMAND sh ${CMAKE_SOURCE_DIR}/tools/check_format.sh)
