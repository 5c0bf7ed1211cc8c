# Helpers shared by the test, fuzz and benchmark folders.

# gt_add_test(<name> SOURCES <files...> LIBRARIES <targets...> [LABELS <labels...>] [EACH])
# One GoogleTest executable, run whole as one test: a process for each of a thousand small cases
# cost most of the test run's time. With EACH its cases are discovered when ctest runs and each
# is a test of its own, for executables whose cases are long runs that ctest should spread over
# the processors. The label tsan puts the executable into the tsan_tests target, which the tsan
# preset builds and runs.
function(gt_add_test name)
  cmake_parse_arguments(ARG "EACH" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main GTest::gmock)
  if(TARGET gt_test_pch)
    target_precompile_headers(${name} REUSE_FROM gt_test_pch)
  endif()
  if(ARG_EACH)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1" LABELS "${ARG_LABELS}")
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1"
      LABELS "${ARG_LABELS}")
  endif()
  if("tsan" IN_LIST ARG_LABELS)
    set_property(GLOBAL APPEND PROPERTY GT_TSAN_TESTS ${name})
  endif()
endfunction()

# gt_add_fuzzer(<name> SOURCES <files...> LIBRARIES <targets...> CORPUS <dir> [MAX_LEN <bytes>]
#               [DICTIONARY <file>] [COVERS <source files...>])
# A fuzz target defining LLVMFuzzerTestOneInput. The fuzz preset links it with libFuzzer; every
# other build links it with a replay driver and runs it over its seed corpus as a regression test.
# MAX_LEN is the largest input the long run makes (-max_len), DICTIONARY its dictionary
# (libFuzzer's format), and COVERS the reader's sources (relative to the project) whose line
# coverage tests/fuzz/coverage.sh reports.
# Every configuration lists its targets in <build>/fuzzers.txt, one line each:
#   name|corpus|max_len|dict|covered;files
function(gt_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS;MAX_LEN;DICTIONARY" "SOURCES;LIBRARIES;COVERS" ${ARGN})
  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 4096)  # libFuzzer's own default
  endif()
  if(GT_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  elseif(GT_TESTS)
    add_executable(${name}_replay ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzReplay.cpp)
    target_include_directories(${name}_replay PRIVATE ${PROJECT_SOURCE_DIR}/tests/fuzz)
    target_link_libraries(${name}_replay PRIVATE ${ARG_LIBRARIES})
    add_test(NAME ${name}.corpus COMMAND ${name}_replay ${ARG_CORPUS})
  endif()
  list(JOIN ARG_COVERS "," covers)
  set_property(GLOBAL APPEND PROPERTY GT_FUZZERS
    "${name}|${ARG_CORPUS}|${ARG_MAX_LEN}|${ARG_DICTIONARY}|${covers}")
endfunction()
