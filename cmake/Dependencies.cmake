# Every dependency comes from Debian's packages; nothing is fetched at build time.
if(EMSCRIPTEN)
  # The browser build links static libraries that scripts/web builds from
  # Debian's source packages into its cache (found through CMAKE_PREFIX_PATH).
  find_package(SDL2 CONFIG REQUIRED)
  find_package(SDL2_ttf CONFIG REQUIRED)
  find_package(SDL2_mixer CONFIG REQUIRED)
  find_package(PNG REQUIRED)
  find_path(ZV_JSON_INCLUDE nlohmann/json.hpp REQUIRED)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${ZV_JSON_INCLUDE})
  add_library(zv_sdl2 INTERFACE)
  # Linked in: the browser loads no library of its own at run time.
  target_link_libraries(zv_sdl2 INTERFACE SDL2_ttf::SDL2_ttf-static
    SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static)
  target_compile_definitions(zv_sdl2 INTERFACE ZORVANTA_MIXER_LINKED)
  add_library(zv::sdl2 ALIAS zv_sdl2)
  add_library(zv::sdl2_mixer ALIAS zv_sdl2)
  return()
endif()

find_package(nlohmann_json 3 REQUIRED)
find_package(PNG REQUIRED)

add_library(zv_sdl2 INTERFACE)
# SDL2 and its font and sound parts through their own CMake files (Debian ships
# them); pkg-config where a system has only those.
find_package(SDL2 2.0.18 CONFIG QUIET)
find_package(SDL2_ttf CONFIG QUIET)
find_package(SDL2_mixer CONFIG QUIET)
# SDL_mixer is not linked: the game opens it with the sound device (it brings two
# dozen codec libraries, a third of the start-up before main), so only its header
# is used here; zv::sdl2_mixer links it for a program that calls it itself.
add_library(zv_sdl2_mixer INTERFACE)
if(TARGET SDL2::SDL2 AND TARGET SDL2_ttf::SDL2_ttf AND TARGET SDL2_mixer::SDL2_mixer)
  target_link_libraries(zv_sdl2 INTERFACE SDL2_ttf::SDL2_ttf SDL2::SDL2)
  target_include_directories(zv_sdl2 INTERFACE $<TARGET_PROPERTY:SDL2_mixer::SDL2_mixer,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(zv_sdl2_mixer INTERFACE zv_sdl2 SDL2_mixer::SDL2_mixer)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2>=2.0.18)
  pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  target_link_libraries(zv_sdl2 INTERFACE PkgConfig::SDL2 PkgConfig::SDL2_TTF)
  target_include_directories(zv_sdl2 INTERFACE ${SDL2_MIXER_INCLUDE_DIRS})
  target_link_libraries(zv_sdl2_mixer INTERFACE zv_sdl2 PkgConfig::SDL2_MIXER)
endif()
add_library(zv::sdl2 ALIAS zv_sdl2)
add_library(zv::sdl2_mixer ALIAS zv_sdl2_mixer)
