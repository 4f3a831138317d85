# cvs_add_bench(name SOURCES ... LIBS ... [ENV k=v ...] [NETNS])
# A Google Benchmark program. ctest runs it once, briefly, under the label
# "bench", which `make test` runs apart from the tests: it shows the ratios,
# and a benchmark that crashes or reports an error (SkipWithError) fails.
# It runs on the built-in simulated bench unless ENV names another.
# NETNS: it runs in a network namespace of its own (scripts/lan-netns).
function(cvs_add_bench name)
  cmake_parse_arguments(B "NETNS" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE
    CVS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CVS_LIB_DIR="${CVS_LIB_DIR}"
    CVS_BIN_DIR="${CVS_BIN_DIR}")
  set(netns)
  if(B_NETNS)
    set(netns ${CVS_LAN_NETNS})
  endif()
  add_test(NAME ${name} COMMAND ${netns} $<TARGET_FILE:${name}> --benchmark_min_time=0.05)
  set_tests_properties(${name} PROPERTIES
    LABELS bench
    FAIL_REGULAR_EXPRESSION "ERROR OCCURRED"
    ENVIRONMENT "LD_LIBRARY_PATH=${CVS_LIB_DIR};QT_QPA_PLATFORM=offscreen;VISA_SIM_BENCH=builtin;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp;${B_ENV}"
    TIMEOUT 600)
endfunction()
