# One object library per engine folder, so each module builds and tests on its
# own. Object libraries keep self-registering component types in every program;
# since their objects are not passed on transitively, each program links the
# whole closure of what it uses (ZV_CLOSURE_<module>).
set(ZV_EMPTY_SOURCE ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)

function(zv_module name dir)
  cmake_parse_arguments(M "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    set(sources ${ZV_EMPTY_SOURCE})
  endif()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPENDS} ${M_LIBS})
  zorvanta_warnings(${name})
  set(closure ${name})
  foreach(dep ${M_DEPENDS})
    list(APPEND closure ${ZV_CLOSURE_${dep}})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set(ZV_CLOSURE_${name} ${closure} PARENT_SCOPE)
endfunction()

# A test program for the tests in `dir`, linking `module`'s closure.
function(zv_test_program name dir module)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${ZV_TEST_SUPPORT})
  target_link_libraries(${name} PRIVATE ${ZV_CLOSURE_${module}} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE ZORVANTA_TEST_DIR="${CMAKE_SOURCE_DIR}/tests"
    ZORVANTA_BINARY="$<TARGET_FILE:zorvanta>")
  zorvanta_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endfunction()
