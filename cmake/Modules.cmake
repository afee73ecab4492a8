# One object library per engine folder, so each module builds and tests on its
# own. Object libraries keep self-registering component types in every program;
# since their objects are not passed on transitively, each program links the
# whole closure of what it uses (ZV_CLOSURE_<module>).
#
# The layering is enforced by the include path: each module sees only its own
# folder and those of the modules it depends on, through a generated folder of
# symbolic links (build/include/<module>/engine/core -> engine/core). An engine
# file that includes a game header, or game code that includes app/, does not
# compile.
set(ZV_EMPTY_SOURCE ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
set(ZV_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# Makes ${ZV_INCLUDE_ROOT}/<name> hold links to the source folders `dirs`
# (paths relative to the repository) and returns the folder in `out`.
function(zv_include_folder name out)
  set(folder ${ZV_INCLUDE_ROOT}/${name})
  file(REMOVE_RECURSE ${folder})
  foreach(dir ${ARGN})
    get_filename_component(parent ${folder}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${folder}/${dir} SYMBOLIC)
  endforeach()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

function(zv_module name dir)
  cmake_parse_arguments(M "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    set(sources ${ZV_EMPTY_SOURCE})
  endif()
  add_library(${name} OBJECT ${sources})
  # Eight files to a compile unit, as the test programs (see there).
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # Only this module's folder; the folders of its dependencies come with them.
  zv_include_folder(${name} include ${dir})
  target_include_directories(${name} PUBLIC ${include})
  target_link_libraries(${name} PUBLIC ${M_DEPENDS} ${M_LIBS})
  zorvanta_warnings(${name})
  set(closure ${name})
  foreach(dep ${M_DEPENDS})
    list(APPEND closure ${ZV_CLOSURE_${dep}})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set(ZV_CLOSURE_${name} ${closure} PARENT_SCOPE)
endfunction()

# A test program for the tests in `dir`, linking `module`'s closure. LOCK names
# something its tests use that no two tests may use at once.
function(zv_test_program name dir module)
  cmake_parse_arguments(T "" "LOCK" "" ${ARGN})
  set(lock)
  if(T_LOCK)
    set(lock RESOURCE_LOCK ${T_LOCK})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${ZV_TEST_SUPPORT})
  target_link_libraries(${name} PRIVATE ${ZV_CLOSURE_${module}} GTest::gtest GTest::gtest_main)
  zv_include_folder(${name} include tests)
  target_include_directories(${name} PRIVATE ${include} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE ZORVANTA_TEST_DIR="${CMAKE_SOURCE_DIR}/tests"
    ZORVANTA_ASSET_DIR="${CMAKE_SOURCE_DIR}/assets" ZORVANTA_VERSION="${PROJECT_VERSION}"
    ZORVANTA_BINARY="$<TARGET_FILE:zorvanta>")
  zorvanta_warnings(${name})
  # A test program compiles its files eight to a unit: they share the heavy
  # headers (gtest, json, the engine) and their template code, which is most of
  # a test file's compile time. Names at file scope must therefore differ
  # between the test files of one program (shared ones live in tests/support).
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # A fixture in a file's unnamed namespace is seen from another file's unit.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  # One variable each: a list given to ENVIRONMENT here would lose all but its first.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" ENVIRONMENT_MODIFICATION "SDL_VIDEODRIVER=set:dummy" ${lock})
endfunction()
