# libFuzzer targets: fuzz_records for the level record reader, fuzz_run_file
# for the run file reader.
# libFuzzer comes with clang while the main build uses g++, so each fuzzer is
# compiled by a custom command that calls clang++ on the reader's sources.
# Without a working clang/libFuzzer the fuzzers are skipped, not an error.
#   built:      <build>/fuzz_NAME, seeds copied into <build>/fuzz_NAME_corpus
#               (fuzz_records: <build>/fuzz_corpus)
#   make test:  ctest fuzz_NAME_smoke fuzzes each for 20 s
#   make fuzz:  fuzzes each for 5 minutes, growing its corpus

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

# eg_fuzzer(NAME CORPUS SEEDS_DIR SOURCES ... HEADERS ...): <build>/NAME from
# the sources, its seeds copied into <build>/CORPUS, and a 20 s smoke test.
function(eg_fuzzer name corpus seeds)
  cmake_parse_arguments(F "" "" "SOURCES;HEADERS" ${ARGN})
  set(bin ${CMAKE_BINARY_DIR}/${name})
  add_custom_command(
    OUTPUT ${bin}
    COMMAND ${EG_CLANGXX} ${eg_fuzz_flags} -I${CMAKE_SOURCE_DIR}/src -isystem /usr/include/glm
            ${F_SOURCES} -o ${bin}
    DEPENDS ${F_SOURCES} ${F_HEADERS}
    COMMENT "Building ${name} with clang++ (libFuzzer, ASan, UBSan)"
    VERBATIM)

  # The seeds go into the corpus libFuzzer grows; files it added are kept.
  file(GLOB seed_files CONFIGURE_DEPENDS ${seeds}/*)
  add_custom_target(${name}_build ALL
    DEPENDS ${bin}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/${corpus} ${CMAKE_BINARY_DIR}/${name}_smoke_corpus
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${seeds} ${CMAKE_BINARY_DIR}/${corpus}
    SOURCES ${seed_files}
    VERBATIM)

  # New inputs found by the smoke run go to a scratch corpus, seeds are read only.
  add_test(NAME ${name}_smoke
    COMMAND ${bin} -max_total_time=20 -timeout=10 -rss_limit_mb=2048
            -artifact_prefix=${CMAKE_BINARY_DIR}/${name}_
            ${CMAKE_BINARY_DIR}/${name}_smoke_corpus ${seeds})
  set_tests_properties(${name}_smoke PROPERTIES TIMEOUT 120)
endfunction()

eg_fuzzer(fuzz_records fuzz_corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus
  SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_records.cpp
          ${CMAKE_SOURCE_DIR}/src/level/level_item_records.cpp
          ${CMAKE_SOURCE_DIR}/src/engine/core/text_format.cpp
          ${CMAKE_SOURCE_DIR}/src/engine/core/float_chars.cpp
  HEADERS ${CMAKE_SOURCE_DIR}/src/level/level_item_records.h
          ${CMAKE_SOURCE_DIR}/src/engine/core/text_format.h
          ${CMAKE_SOURCE_DIR}/src/engine/core/float_chars.h
          ${CMAKE_SOURCE_DIR}/src/engine/core/math.h)

eg_fuzzer(fuzz_run_file fuzz_run_file_corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/run_corpus
  SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_run_file.cpp
          ${CMAKE_SOURCE_DIR}/src/engine/input/run_file.cpp
  HEADERS ${CMAKE_SOURCE_DIR}/src/engine/input/run_file.h)
