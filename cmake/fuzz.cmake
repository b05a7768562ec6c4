# libFuzzer targets: fuzz_records (the level record reader), fuzz_settings
# (settings.json through the settings loader) and fuzz_run_file (the run file
# reader).
# libFuzzer comes with clang while the main build uses g++, so custom
# commands call clang++ on the sources each fuzzer tests, then link them.
# Without a working clang/libFuzzer the fuzzers are skipped, not an error.
#   built:      <build>/fuzz_NAME, seeds copied into <build>/fuzz_NAME_corpus
#   make test:  fuzz_NAME_corpus replays every committed seed once (for the
#               records: every shipped snippet and classic level too);
#               fuzz_NAME_smoke fuzzes for 20 s
#   make fuzz:  fuzzes each for minutes, growing <build>/fuzz_NAME_corpus

find_program(EG_CLANGXX NAMES clang++ clang++-14)
if(NOT EG_CLANGXX)
  message(STATUS "fuzzers skipped: clang++ not found")
  return()
endif()

set(eg_fuzz_flags -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)

# A tiny probe, once per configure, so a clang without libFuzzer skips too.
set(eg_fuzz_probe ${CMAKE_BINARY_DIR}/fuzz_probe.cpp)
file(WRITE ${eg_fuzz_probe}
  "#include <cstddef>\n#include <cstdint>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
execute_process(
  COMMAND ${EG_CLANGXX} ${eg_fuzz_flags} ${eg_fuzz_probe} -o ${CMAKE_BINARY_DIR}/fuzz_probe
  RESULT_VARIABLE eg_fuzz_probe_result OUTPUT_QUIET ERROR_QUIET)
if(NOT eg_fuzz_probe_result EQUAL 0)
  message(STATUS "fuzzers skipped: ${EG_CLANGXX} cannot link libFuzzer")
  return()
endif()

# One object per source: the sources compile side by side, one that two
# fuzzers share compiles once, and clang's depfile names the headers each
# reads, so a change elsewhere rebuilds no fuzzer.
function(eg_fuzz_object out source)
  set(object ${CMAKE_BINARY_DIR}/fuzz_objects/${source}.o)
  get_property(made GLOBAL PROPERTY eg_fuzz_objects)
  if(NOT object IN_LIST made)
    set_property(GLOBAL APPEND PROPERTY eg_fuzz_objects ${object})
    add_custom_command(
      OUTPUT ${object}
      COMMAND ${EG_CLANGXX} ${eg_fuzz_flags} -I${CMAKE_SOURCE_DIR}/src -isystem /usr/include/glm
              -DEG_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets" -MD -MF ${object}.d
              -c ${CMAKE_SOURCE_DIR}/${source} -o ${object}
      DEPENDS ${CMAKE_SOURCE_DIR}/${source}
      DEPFILE ${object}.d
      COMMENT "Building ${source} for the fuzzers with clang++"
      VERBATIM)
  endif()
  set(${out} ${object} PARENT_SCOPE)
endfunction()

# eg_fuzzer(NAME SOURCES files... SEEDS dirs...): the first seed directory is
# the committed corpus copied into the build; every seed directory is read
# only, and new inputs go to a scratch corpus.
function(eg_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;SEEDS" ${ARGN})
  set(bin ${CMAKE_BINARY_DIR}/${name})
  set(objects)
  foreach(s ${F_SOURCES})
    eg_fuzz_object(object ${s})
    list(APPEND objects ${object})
  endforeach()
  add_custom_command(
    OUTPUT ${bin}
    COMMAND ${EG_CLANGXX} ${eg_fuzz_flags} ${objects} -o ${bin}
    DEPENDS ${objects}
    COMMENT "Linking ${name} with clang++ (libFuzzer, ASan, UBSan)"
    VERBATIM)

  list(GET F_SEEDS 0 committed)
  file(GLOB seed_files CONFIGURE_DEPENDS ${committed}/*)
  add_custom_target(${name}_build ALL
    DEPENDS ${bin}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${name}_corpus ${CMAKE_BINARY_DIR}/${name}_smoke_corpus
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${committed} ${CMAKE_BINARY_DIR}/${name}_corpus
    SOURCES ${seed_files}
    VERBATIM)

  # -runs=0 runs every input of the directories once and fuzzes nothing.
  add_test(NAME ${name}_corpus
    COMMAND ${bin} -runs=0 -timeout=10 -rss_limit_mb=2048 -artifact_prefix=${CMAKE_BINARY_DIR}/${name}_
            ${CMAKE_BINARY_DIR}/${name}_smoke_corpus ${F_SEEDS})
  add_test(NAME ${name}_smoke
    COMMAND ${bin} -max_total_time=20 -timeout=10 -rss_limit_mb=2048
            -artifact_prefix=${CMAKE_BINARY_DIR}/${name}_
            ${CMAKE_BINARY_DIR}/${name}_smoke_corpus ${F_SEEDS})
  set_tests_properties(${name}_corpus ${name}_smoke PROPERTIES TIMEOUT 300)
  # Long: ctest starts it early, so it does not run alone at the end.
  set_tests_properties(${name}_smoke PROPERTIES COST 100)
endfunction()

eg_fuzzer(fuzz_records
  SOURCES tests/fuzz/fuzz_records.cpp src/level/level_item_records.cpp src/engine/core/text_format.cpp
          src/engine/core/float_chars.cpp
  SEEDS ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus
        ${CMAKE_SOURCE_DIR}/assets/ShooterSnippets ${CMAKE_SOURCE_DIR}/assets/LevelScripts)

eg_fuzzer(fuzz_settings
  SOURCES tests/fuzz/fuzz_settings.cpp src/engine/platform/settings.cpp
          src/engine/platform/data_dir.cpp src/engine/platform/regular_file.cpp
          src/engine/platform/text_resource.cpp src/engine/platform/secret.cpp
          src/engine/core/log.cpp src/engine/core/text_format.cpp src/engine/core/float_chars.cpp
  SEEDS ${CMAKE_SOURCE_DIR}/tests/fuzz/settings_corpus)

eg_fuzzer(fuzz_run_file
  SOURCES tests/fuzz/fuzz_run_file.cpp src/engine/input/run_file.cpp
  SEEDS ${CMAKE_SOURCE_DIR}/tests/fuzz/run_corpus)
