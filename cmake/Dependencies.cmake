# Every dependency comes from Debian's packages; nothing is fetched at build time.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
find_package(nlohmann_json 3 REQUIRED)
find_package(PNG REQUIRED)

add_library(zv_sdl2 INTERFACE)
target_link_libraries(zv_sdl2 INTERFACE
  PkgConfig::SDL2 PkgConfig::SDL2_IMAGE PkgConfig::SDL2_TTF PkgConfig::SDL2_MIXER)
add_library(zv::sdl2 ALIAS zv_sdl2)
