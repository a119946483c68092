# nv_add_test(NAME SOURCES... LIBS libs...)
# One GoogleTest executable, registered with CTest test by test, each test labelled NAME. Tests run with a home of
# their own below the build tree, so nothing they store lands in the user's home (those
# that link the test kit take a private one per process on top of it).
include(GoogleTest)
set(NV_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)
file(MAKE_DIRECTORY ${NV_TEST_HOME})
set(NV_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen"
    "HOME=${NV_TEST_HOME}"
    "XDG_CONFIG_HOME=${NV_TEST_HOME}/.config"
    "XDG_DATA_HOME=${NV_TEST_HOME}/.local/share"
    "XDG_CACHE_HOME=${NV_TEST_HOME}/.cache")
function(nv_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE nv_compile_options ${T_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${NV_TEST_ENVIRONMENT}" LABELS ${name})
endfunction()
