# vok_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# Each test links the shared test support (tests/support).
# Every test case runs in its own process under CTest, so the platform and the
# program start from program-start state in each one.
include(GoogleTest)
include(VokFindPackage)
function(vok_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  vok_find_package(GTest DEBIAN libgtest-dev libgmock-dev)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vok_test_support GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VOK_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             VOK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
