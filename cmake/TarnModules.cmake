# Precompiled headers (on by default; -DTARN_PCH=OFF builds without them): the library and framework headers
# nearly every file includes are parsed once per build (cmake/pch/), shared by every target through
# REUSE_FROM. Under ccache a file built with a precompiled header is cached only with the
# sloppiness below, so the launcher gets it.
option(TARN_PCH "Precompile the shared library headers" ON)

if(TARN_PCH)
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_CXX_COMPILER_LAUNCHER MATCHES "SLOPPINESS")
    list(GET CMAKE_CXX_COMPILER_LAUNCHER 0 ccache)
    execute_process(COMMAND ${ccache} --get-config sloppiness OUTPUT_VARIABLE sloppiness
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE " " "" sloppiness "${sloppiness}")
    if(sloppiness)
      string(APPEND sloppiness ",")
    endif()
    set(CMAKE_CXX_COMPILER_LAUNCHER env "CCACHE_SLOPPINESS=${sloppiness}pch_defines,time_macros"
        ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  add_library(tarn_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch/Anchor.cpp)
  target_link_libraries(tarn_pch PUBLIC fmt::fmt spdlog::spdlog nlohmann_json::nlohmann_json glm::glm)
  target_precompile_headers(tarn_pch PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pch/Common.h)
  add_library(tarn_pch_tests STATIC ${CMAKE_CURRENT_LIST_DIR}/pch/Anchor.cpp)
  target_link_libraries(tarn_pch_tests PUBLIC tarn_pch GTest::gmock GTest::gtest)
  target_precompile_headers(tarn_pch_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pch/Tests.h)
endif()

# tarn_use_pch(<target> [TESTS]): the target's files start from the shared precompiled headers
# (the test set with TESTS).
function(tarn_use_pch target)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  if(NOT TARN_PCH)
    return()
  endif()
  if(ARG_TESTS)
    target_precompile_headers(${target} REUSE_FROM tarn_pch_tests)
  else()
    target_precompile_headers(${target} REUSE_FROM tarn_pch)
  endif()
endfunction()

# Unity builds (on by default; -DTARN_UNITY=OFF compiles one file at a time): each library of engine/, game/ and app/
# compiles its files in batches of eight, so the headers they share are parsed and their
# templates compiled once per batch instead of once per file. Names at file scope (anonymous
# namespaces, aliases, using-directives) must then differ between the files of one folder; a clash
# is a compile error. The test programs stay one file at a time: their files repeat helper names.
option(TARN_UNITY "Compile each library's files in batches (unity build)" ON)
if(TARN_PCH OR TARN_UNITY)
  # Both change what GCC inlines where, and so what its inlining-dependent warnings see: false
  # alarms in code that builds clean one file at a time, as every local build still checks it.
  add_compile_options(-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict
                      -Wno-maybe-uninitialized)
endif()
if(TARN_UNITY)
  # Every file of a batch counts as an included one: GCC would warn of coroutine frames holding
  # types of an anonymous namespace.
  add_compile_options(-Wno-subobject-linkage)
endif()

# tarn_unity(<target>): the library or test program compiles in batches when TARN_UNITY is on.
function(tarn_unity target)
  if(TARN_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# One static library per folder of engine/ and game/: tarn_engine_<folder>, tarn_game_<folder>.
# tarn_module(<target> [DEPS targets...]) globs the folder's sources (recursively).
function(tarn_module target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    tarn_use_pch(${target})
    tarn_unity(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, and returns their names.
function(tarn_add_module_folders out_var)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  set(names "")
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
      list(APPEND names ${child})
    endif()
  endforeach()
  set(${out_var} ${names} PARENT_SCOPE)
endfunction()

# tarn_test(<name> SOURCES ... LIBS ...): one GoogleTest program, its suites run by CTest.
function(tarn_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tarn_test_support ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  tarn_use_pch(${name} TESTS)
  tarn_unity(${name})
  # The test programs' own files at -O1 in an optimised build: the game's libraries they test stay
  # at the build's level, and -O2's extra passes over fixtures and assertions cost a quarter of
  # their compile time.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O1>)
  # One CTest test per suite, written when the program is linked (cmake/TarnSuiteTests.cmake).
  # scripts/test exports SDL_VIDEODRIVER=offscreen as well.
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${name}> -DOUT=${suites}
                             -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR} -DENV=SDL_AUDIODRIVER=dummy
                             -DSLOW=${TARN_SLOW_TESTS} -P ${PROJECT_SOURCE_DIR}/cmake/TarnSuiteTests.cmake
                     BYPRODUCTS ${suites} VERBATIM)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/TarnSuiteTests.cmake)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake)
  file(WRITE ${include} "if(EXISTS \"${suites}\")\n  include(\"${suites}\")\nelse()\n"
                        "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# Tests that kill processes many times over: CI runs them; `ctest -LE slow` skips them locally.
set(TARN_SLOW_TESTS "SaveCrash.*:PlayerPrefsTest.SurvivesAKillAtAnyMomentOfASave")
