# rerizor_library(NAME SOURCES... [DEPS targets...])
# One static library per folder; the folder's *.cpp files are its sources unless listed.
function(rerizor_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${RERIZOR_SOURCE_ROOT})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${RERIZOR_SOURCE_ROOT})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  rerizor_graph_add(${name})
endfunction()

# rerizor_test(NAME SOURCES... DEPS targets...): one test program, run whole and shuffled.
function(rerizor_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  # The whole program in one process, its tests in a shuffled order, so that a test that
  # depends on what ran before it shows. Google Test prints the seed it drew; GTEST_RANDOM_SEED
  # in the environment repeats an order (scripts/test.sh runs three).
  add_test(NAME ${name} COMMAND ${name} --gtest_shuffle)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1")
endfunction()
