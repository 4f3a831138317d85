# cvs_add_test(name SOURCES ... LIBS ... [ENV k=v ...])
# One GoogleTest program, run by ctest with the stand-in libraries first on
# the loader path and Qt on its offscreen platform.
function(cvs_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    CVS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CVS_LIB_DIR="${CVS_LIB_DIR}"
    CVS_BIN_DIR="${CVS_BIN_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "LD_LIBRARY_PATH=${CVS_LIB_DIR};QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp;${T_ENV}"
    TIMEOUT 600)
endfunction()
