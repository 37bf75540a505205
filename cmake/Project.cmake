# shop_library(name SOURCES ... DEPS ...): one static library per source folder,
# with the shared precompiled Qt header.
function(shop_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
  # Test builds refuse SQL that still holds untranslated Jet syntax.
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_definitions(${name} PUBLIC SHOP_STRICT_SQL=1)
  endif()
endfunction()

# shop_test(name SOURCES ... DEPS ...): one GoogleTest executable, run offscreen
# from a folder of its own so tests never share files.
function(shop_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_fixtures GTest::gtest Qt6::Test)
  target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SHOP_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# shop_bench(name SOURCES ... DEPS ...): one Google Benchmark executable in
# the build's bench/ folder, with the shared main() of bench/bench_main.cpp.
function(shop_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/bench/bench_main.cpp)
  target_link_libraries(${name} PRIVATE Qt6::Widgets)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
endfunction()
