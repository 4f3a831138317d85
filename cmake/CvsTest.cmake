include(GoogleTest)

# cvs_add_test(name SOURCES ... LIBS ... [ENV k=v ...] [LIBPATH dir:dir] [LOCK name] [NETNS])
# One GoogleTest program whose cases ctest lists one by one, named
# "<test folder>.<suite>.<case>" (a parameterised case by its generated
# name or index, never by its printed parameter) and labelled "unit" and
# with the folder's name (`ctest -L model`). They run with the stand-in
# libraries first on the loader path (or LIBPATH instead) and Qt on its
# offscreen platform, on the built-in simulated bench unless ENV names
# another (VISA_SIM_BENCH=builtin: the library serves a bench only when
# asked). NETNS: every case runs in a network namespace of its
# own with its own rpcbind (scripts/lan-netns), as a LAN test must.
function(cvs_add_test name)
  cmake_parse_arguments(T "NETNS" "LIBPATH;LOCK" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_LIBPATH)
    set(T_LIBPATH ${CVS_LIB_DIR})
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    CVS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CVS_LIB_DIR="${CVS_LIB_DIR}"
    CVS_BIN_DIR="${CVS_BIN_DIR}")
  # The environment goes in through `env` before the program: listing the
  # cases needs the same loader path as running them (no build RPATH points
  # at the libraries), and a launcher survives the discovery's list
  # expansion where an ENVIRONMENT property would not.
  set(netns)
  if(T_NETNS)
    set(netns "${CVS_LAN_NETNS};")
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${netns}env;LD_LIBRARY_PATH=${T_LIBPATH};QT_QPA_PLATFORM=offscreen;VISA_SIM_BENCH=builtin;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp;${T_ENV}")
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  # Cases that share one machine-wide thing name it, and ctest runs them
  # one at a time (LAN tests need none: NETNS gives each its own network).
  set(lock)
  if(T_LOCK)
    set(lock RESOURCE_LOCK ${T_LOCK})
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${folder}."
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS unit TIMEOUT 600 ${lock})
  # Every test of the folder also carries the folder's name as a label.
  set_property(DIRECTORY PROPERTY LABELS ${folder})
endfunction()
