# Debug executables link several times faster with lld than with the default
# linker, and there are dozens of them: on a small machine that is minutes of
# every clean build. Where lld is missing the default linker does the same.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" SHOP_HAVE_LLD)
if(SHOP_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Debug information serves a person at a debugger. A run that only builds and
# tests (CI) goes without it: its compiles take a third less time, its links less.
option(SHOP_DEBUG_INFO "Debug information in builds other than Release" ON)
if(NOT SHOP_DEBUG_INFO)
  add_compile_options(-g0)
endif()

# Each library and test program compiles its files in batches, each batch as
# one source: the shared headers are read and the templates instantiated once
# a batch instead of once a file, which on a small machine's clean build (every
# CI run) is most of the compiling. The price is that the names a file keeps
# to itself (anonymous namespaces, statics) must differ from those of the
# other files of its target: two that meet in a batch fail the build there.
# Everyone builds this way, so that such a clash fails the build of the change
# that makes it, not a later CI run.
option(SHOP_UNITY_BUILD "Compile each target's files in batches" ON)
set(CMAKE_UNITY_BUILD ${SHOP_UNITY_BUILD})
# GCC warns of a class whose member or base has a type from an anonymous
# namespace when the class is not in the file being compiled, because in a
# header that breaks the one-definition rule. In a batch every file is
# included into the batch's source, so a test's fixture or a file's own
# helpers would draw the warning although each file is still compiled once.
if(SHOP_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()

# One precompiled header for the whole build: the heavy Qt and standard headers
# are parsed once here, and every library, test and benchmark reuses the result
# instead of compiling a copy of its own (hundreds of megabytes each).
add_library(shop_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(shop_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
target_precompile_headers(shop_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
set_target_properties(shop_pch PROPERTIES AUTOMOC OFF)
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  target_compile_definitions(shop_pch PUBLIC SHOP_STRICT_SQL=1)
endif()

# Uses the shared precompiled header in `target`. The compiler takes it only
# where the Qt module macros match, so every target sees the Widgets ones even
# when it needs no more than Qt Core. The file that gathers the target's moc
# output goes without it: in most targets that file is empty, and loading the
# header would be all its compiling costs.
function(shop_use_pch target)
  shop_use_pch_from(${target} shop_pch)
endfunction()

# The same with the precompiled header of `pch`.
function(shop_use_pch_from target pch)
  target_precompile_headers(${target} REUSE_FROM ${pch})
  target_link_libraries(${target} PRIVATE Qt6::Widgets)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# shop_library(name SOURCES ... DEPS ... [WINDOWS]): one static library, with
# the shared precompiled Qt header. Each subsystem builds two: `<name>` holds
# its rules and `<name>_windows` (marked WINDOWS) its windows, linking the
# rules. A library not marked WINDOWS may not link one that is, however
# indirectly: shop_check_rules_apart() refuses the configure then.
function(shop_library name)
  cmake_parse_arguments(ARG "WINDOWS" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  shop_use_pch(${name})
  # Test builds refuse SQL that still holds untranslated Jet syntax.
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_definitions(${name} PUBLIC SHOP_STRICT_SQL=1)
  endif()
  set_property(GLOBAL APPEND PROPERTY SHOP_LIBRARIES ${name})
  if(ARG_WINDOWS)
    set_property(TARGET ${name} PROPERTY SHOP_WINDOWS ON)
  endif()
endfunction()

# The till and the tools link the rules of the subsystems and none of the
# back office's windows; a rules library that reached a windows library
# would drag them all in again without a word. Called once every library
# is declared, it refuses the configure when a rules library (one not
# marked WINDOWS nor named *_windows)
# - links a windows library, directly or through others;
# - has a source, or the header beside it, that includes a window's header
#   (the header beside a file a windows library builds): linking alone
#   does not show that, as a header's inline code and a class's members
#   need no library until something calls them;
# - is a subsystem's rules (it has a `<name>_windows` beside it) and shows
#   a message or a dialog itself: its windows say what it returns.
# The files are read when the build is configured, as every CI run does.
function(shop_is_windows_library library result)
  get_target_property(windows ${library} SHOP_WINDOWS)
  if(windows OR library MATCHES "_windows$")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The project's own files `library` builds, with the header beside each
# source, as paths from the top of the tree (the way the code includes them).
function(shop_library_files library result)
  get_target_property(sources ${library} SOURCES)
  get_target_property(folder ${library} SOURCE_DIR)
  set(files "")
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE OUTPUT_VARIABLE path)
    if(NOT path MATCHES "\\.(cpp|h)$" OR NOT EXISTS ${path})
      continue()
    endif()
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    if(path MATCHES "^\\.\\.")
      continue()
    endif()
    list(APPEND files ${path})
    string(REGEX REPLACE "\\.cpp$" ".h" header ${path})
    if(NOT header STREQUAL path AND EXISTS ${PROJECT_SOURCE_DIR}/${header})
      list(APPEND files ${header})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(${result} ${files} PARENT_SCOPE)
endfunction()

function(shop_check_rules_apart)
  get_property(libraries GLOBAL PROPERTY SHOP_LIBRARIES)
  set(windowHeaders "")
  foreach(library IN LISTS libraries)
    shop_is_windows_library(${library} windows)
    if(windows)
      shop_library_files(${library} files)
      list(FILTER files INCLUDE REGEX "\\.h$")
      list(APPEND windowHeaders ${files})
    endif()
  endforeach()
  # What only a window does: a message box, a question, a file or input
  # dialog, directly or through the program's dialogs.
  set(dialogCall "ui::(showMessages?|showFailure|ask|Dialogs)[^A-Za-z_]|QMessageBox|QInputDialog|QFileDialog")
  string(APPEND dialogCall "|platform/ui/(dialogs|file_dialog)\\.h")
  foreach(library IN LISTS libraries)
    shop_is_windows_library(${library} windows)
    if(windows)
      continue()
    endif()
    set(queue ${library})
    set(seen "")
    while(queue)
      list(POP_FRONT queue current)
      get_target_property(deps ${current} INTERFACE_LINK_LIBRARIES)
      foreach(dep IN LISTS deps)
        if(NOT dep IN_LIST libraries OR dep IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${dep})
        shop_is_windows_library(${dep} depWindows)
        if(depWindows)
          message(FATAL_ERROR "${library} holds rules but links the windows library ${dep}")
        endif()
        list(APPEND queue ${dep})
      endforeach()
    endwhile()
    shop_library_files(${library} files)
    foreach(file IN LISTS files)
      file(STRINGS ${PROJECT_SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
        if(included IN_LIST windowHeaders)
          message(FATAL_ERROR "${library} holds rules but ${file} includes the window header ${included}")
        endif()
      endforeach()
      if(TARGET ${library}_windows)
        file(STRINGS ${PROJECT_SOURCE_DIR}/${file} calls REGEX "${dialogCall}")
        if(calls)
          list(GET calls 0 call)
          string(STRIP "${call}" call)
          message(FATAL_ERROR "${library} holds rules but ${file} shows a message or a dialog itself: ${call}")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# The tests' own precompiled header (tests/CMakeLists.txt) is built without
# the macros Qt Test looks at that differ between test targets: its folder
# macros, different in every target, and the Network module's, which only
# the tests linking that module have. A test goes without them too, or the
# compiler refuses the header; no test uses what they add.
set(SHOP_TEST_PCH_UNDEFINES -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR -UQT_NETWORK_LIB)
function(shop_use_test_pch target)
  target_compile_options(${target} PRIVATE ${SHOP_TEST_PCH_UNDEFINES})
  shop_use_pch_from(${target} shop_test_pch)
endfunction()

# shop_test(name SOURCES ... DEPS ... [OWN_MAIN]): one GoogleTest executable,
# run offscreen from a folder of its own so tests never share files. With
# OWN_MAIN its sources hold their own main() instead of the shared one.
function(shop_test name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_fixtures GTest::gtest Qt6::Test)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE test_main)
  endif()
  shop_use_test_pch(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SHOP_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# shop_bench(name SOURCES ... DEPS ...): one Google Benchmark executable in
# the build's bench/ folder, with the shared main() of bench/bench_main.cpp
# (the bench_main target, compiled once for all of them).
function(shop_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE bench_main platform_ui Qt6::Widgets)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  shop_use_pch(${name})
endfunction()
