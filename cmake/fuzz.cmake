# fuzz_records: libFuzzer target for the level record reader.
# libFuzzer comes with clang while the main build uses g++, so the fuzzer is
# compiled by a custom command that calls clang++ on the reader's sources.
# Without a working clang/libFuzzer the fuzzer is skipped, not an error.
#   built:      <build>/fuzz_records, seeds copied into <build>/fuzz_corpus
#   make test:  ctest fuzz_records_smoke fuzzes for 20 s
#   make fuzz:  fuzzes for 5 minutes, growing <build>/fuzz_corpus

find_program(EG_CLANGXX NAMES clang++ clang++-14)
if(NOT EG_CLANGXX)
  message(STATUS "fuzz_records skipped: clang++ not found")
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
  message(STATUS "fuzz_records skipped: ${EG_CLANGXX} cannot link libFuzzer")
  return()
endif()

set(eg_fuzz_sources
  ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_records.cpp
  ${CMAKE_SOURCE_DIR}/src/level/level_item_records.cpp
  ${CMAKE_SOURCE_DIR}/src/engine/core/text_format.cpp
  ${CMAKE_SOURCE_DIR}/src/engine/core/float_chars.cpp)
set(eg_fuzz_headers
  ${CMAKE_SOURCE_DIR}/src/level/level_item_records.h
  ${CMAKE_SOURCE_DIR}/src/engine/core/text_format.h
  ${CMAKE_SOURCE_DIR}/src/engine/core/float_chars.h
  ${CMAKE_SOURCE_DIR}/src/engine/core/math.h)
set(eg_fuzz_seeds ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus)
set(eg_fuzz_bin ${CMAKE_BINARY_DIR}/fuzz_records)

add_custom_command(
  OUTPUT ${eg_fuzz_bin}
  COMMAND ${EG_CLANGXX} ${eg_fuzz_flags} -I${CMAKE_SOURCE_DIR}/src -isystem /usr/include/glm
          ${eg_fuzz_sources} -o ${eg_fuzz_bin}
  DEPENDS ${eg_fuzz_sources} ${eg_fuzz_headers}
  COMMENT "Building fuzz_records with clang++ (libFuzzer, ASan, UBSan)"
  VERBATIM)

# The seeds go into the corpus libFuzzer grows; files it added are kept.
file(GLOB eg_fuzz_seed_files CONFIGURE_DEPENDS ${eg_fuzz_seeds}/*)
add_custom_target(fuzz_records_build ALL
  DEPENDS ${eg_fuzz_bin}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz_corpus ${CMAKE_BINARY_DIR}/fuzz_smoke_corpus
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${eg_fuzz_seeds} ${CMAKE_BINARY_DIR}/fuzz_corpus
  SOURCES ${eg_fuzz_seed_files}
  VERBATIM)

# New inputs found by the smoke run go to a scratch corpus, seeds are read only.
add_test(NAME fuzz_records_smoke
  COMMAND ${eg_fuzz_bin} -max_total_time=20 -timeout=10 -rss_limit_mb=2048
          -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz_records_
          ${CMAKE_BINARY_DIR}/fuzz_smoke_corpus ${eg_fuzz_seeds})
set_tests_properties(fuzz_records_smoke PROPERTIES TIMEOUT 120)
