# One static library per folder of engine/ and game/: tarn_engine_<folder>, tarn_game_<folder>.
# tarn_module(<target> [DEPS targets...]) globs the folder's sources (recursively).
function(tarn_module target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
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

# tarn_test(<name> SOURCES ... LIBS ...): one GoogleTest program, discovered by CTest.
function(tarn_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tarn_test_support ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  # Only one variable: gtest_discover_tests splits a list of them into separate properties.
  # scripts/test exports SDL_VIDEODRIVER=offscreen as well.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${TARN_SLOW_TESTS}"
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${TARN_SLOW_TESTS}"
                       PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" LABELS slow)
endfunction()

# Tests that kill processes many times over: CI runs them; `ctest -LE slow` skips them locally.
set(TARN_SLOW_TESTS "SaveCrash.*:PlayerPrefsTest.SurvivesAKillAtAnyMomentOfASave")
