# The command-line tests run the real game binary.
if(TARGET test_app)
  add_dependencies(test_app edgegunner)
  target_compile_definitions(test_app PRIVATE EG_GAME_BINARY="$<TARGET_FILE:edgegunner>")
  if(TARGET edgegunner-tools)
    add_dependencies(test_app edgegunner-tools)
    target_compile_definitions(test_app PRIVATE EG_TOOLS_BINARY="$<TARGET_FILE:edgegunner-tools>")
  endif()
endif()
