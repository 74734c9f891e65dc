# vok_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [PROPERTIES name value...])
# Each test links the shared test support (tests/support).
# Every test case runs in its own process under CTest, so the platform and the
# program start from program-start state in each one; PROPERTIES go to each case.
include(GoogleTest)
include(VokFindPackage)
function(vok_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  if(NOT TARGET GTest::gtest)  # a cross build makes its own from the sources (tests/win32)
    vok_find_package(GTest DEBIAN libgtest-dev libgmock-dev)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vok_test_support GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VOK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             VOK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # A cross build's tests are listed when CTest runs them (under the emulator, Wine), not
  # while building, which then needs no emulator.
  if(CMAKE_CROSSCOMPILING)
    set(vok_discovery PRE_TEST)
  else()
    set(vok_discovery POST_BUILD)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${vok_discovery}
                       PROPERTIES TIMEOUT 600 ${ARG_PROPERTIES})
endfunction()
