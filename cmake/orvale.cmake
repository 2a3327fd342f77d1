# orvale_test(NAME LABEL LIBS... SOURCES...) — one GoogleTest binary, registered per test case
# with a CTest label for its module.
include(GoogleTest)
function(orvale_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} PROPERTIES LABELS "${T_LABEL}" DISCOVERY_TIMEOUT 60)
endfunction()

# orvale_bench(NAME SOURCES... LIBS...)
function(orvale_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/orvale_modules.cmake)
