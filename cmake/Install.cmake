# Installing like a desktop game: the program in bin/ (games/ in Debian's
# layout), its content in <datadir>/games/zorvanta (found from the program by a
# relative way, so any prefix works, and never the folder the saved houses go
# to, $XDG_DATA_HOME/zorvanta, whatever the prefix), and under the data root a
# menu entry, icons, the software centre's description, the manual page and the
# documents; and a Debian package of the same tree (scripts/package).
set(ZORVANTA_APP_ID com.zorvanta.Zorvanta)
set(ZORVANTA_HOMEPAGE "https://zorvanta.example" CACHE STRING "The game's web page (software centre entry)")
set(ZORVANTA_SCREENSHOT_URL "${ZORVANTA_HOMEPAGE}/screenshots/build.png" CACHE STRING
  "Where the software centre finds the game's screenshot")
set(ZORVANTA_RELEASE_DATE "2026-12-25" CACHE STRING "Date of this version's release (YYYY-MM-DD)")
set(ZORVANTA_MAINTAINER "The Zorvanta studio <studio@zorvanta.example>" CACHE STRING
  "Maintainer named in the Debian package")
option(ZORVANTA_SYSTEM_FONT "Link the typeface to Debian's fonts-comfortaa instead of installing a copy" OFF)
option(ZORVANTA_DEBIAN_PACKAGE "Install as the Debian packages zorvanta and zorvanta-data (scripts/package)" OFF)
# The program and its documents are one part, the content (the same for every
# architecture) the other: the Debian package makes zorvanta-data of it.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME program)
set(ZORVANTA_SYSTEM_FONT_FILE /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf CACHE FILEPATH
  "The system's Comfortaa Bold, with ZORVANTA_SYSTEM_FONT")

# A folder named "games/zorvanta" can never be the saves' "<data home>/zorvanta".
if(CMAKE_INSTALL_DATADIR MATCHES "(^|/)games$")
  set(ZORVANTA_CONTENT_DIR "${CMAKE_INSTALL_DATADIR}/zorvanta" CACHE STRING "Where the game's content is installed")
else()
  set(ZORVANTA_CONTENT_DIR "${CMAKE_INSTALL_DATADIR}/games/zorvanta" CACHE STRING
    "Where the game's content is installed")
endif()
GNUInstallDirs_get_absolute_install_dir(ZORVANTA_FULL_CONTENT_DIR ZORVANTA_CONTENT_DIR DATADIR)
file(RELATIVE_PATH ZORVANTA_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${ZORVANTA_FULL_CONTENT_DIR})
target_compile_definitions(zorvanta PRIVATE ZORVANTA_DATA_FROM_BIN="${ZORVANTA_DATA_FROM_BIN}")

install(TARGETS zorvanta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compiler's name and version in the program are of no use to a player. The
# prefix is read when installing: `cmake --install --prefix` may name another.
# (Names made here start with zv_: the install script compares the component's
# name, "program", in a way that would read a variable of that name.)
if(CMAKE_OBJCOPY AND NOT EMSCRIPTEN)
  install(CODE "
    set(zv_program \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zorvanta\")
    if(IS_ABSOLUTE \"${CMAKE_INSTALL_BINDIR}\")
      set(zv_program \"\$ENV{DESTDIR}${CMAKE_INSTALL_BINDIR}/zorvanta\")
    endif()
    execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment \"\${zv_program}\" RESULT_VARIABLE zv_failed)
    if(zv_failed)
      message(FATAL_ERROR \"The compiler's notes cannot be taken out of \${zv_program}\")
    endif()")
endif()
if(ZORVANTA_SYSTEM_FONT)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${ZORVANTA_CONTENT_DIR} COMPONENT data
    PATTERN Fonts/Comfortaa-* EXCLUDE)
  # A relative link, as Debian wants within /usr, made for the prefix installed to.
  install(CODE "
    set(zv_fonts \"${ZORVANTA_CONTENT_DIR}/Fonts\")
    if(NOT IS_ABSOLUTE \"\${zv_fonts}\")
      set(zv_fonts \"\${CMAKE_INSTALL_PREFIX}/\${zv_fonts}\")
    endif()
    file(RELATIVE_PATH zv_link \"\${zv_fonts}\" \"${ZORVANTA_SYSTEM_FONT_FILE}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${zv_fonts}\")
    file(CREATE_LINK \"\${zv_link}\" \"\$ENV{DESTDIR}\${zv_fonts}/Comfortaa-Bold.ttf\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${zv_fonts}/Comfortaa-Bold.ttf\")"
    COMPONENT data)
else()
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${ZORVANTA_CONTENT_DIR} COMPONENT data)
endif()

# The freedesktop files go under the data root, wherever the game's data goes.
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${ZORVANTA_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/desktop/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)
configure_file(${CMAKE_SOURCE_DIR}/desktop/${ZORVANTA_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/desktop/${ZORVANTA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${ZORVANTA_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

# The manual page's options are the program's own --help, so the two agree;
# the page and the changelog are compressed as Debian wants them (gzip -9n).
file(STRINGS ${CMAKE_SOURCE_DIR}/desktop/debian/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^zorvanta \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "desktop/debian/changelog does not start with version ${PROJECT_VERSION}")
endif()
if(NOT CMAKE_CROSSCOMPILING)
  set(man ${CMAKE_BINARY_DIR}/desktop/zorvanta.6)
  add_custom_command(OUTPUT ${man}.gz ${CMAKE_BINARY_DIR}/desktop/changelog.gz
    COMMAND zorvanta --help > ${CMAKE_BINARY_DIR}/desktop/help.txt
    COMMAND ${CMAKE_COMMAND} -DHELP=${CMAKE_BINARY_DIR}/desktop/help.txt
      -DTEMPLATE=${CMAKE_SOURCE_DIR}/desktop/zorvanta.6.in -DOUTPUT=${man} -DVERSION=${PROJECT_VERSION}
      -DDATE=${ZORVANTA_RELEASE_DATE} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    COMMAND gzip -9nf ${man}
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/desktop/debian/changelog > ${CMAKE_BINARY_DIR}/desktop/changelog.gz
    DEPENDS zorvanta ${CMAKE_SOURCE_DIR}/desktop/zorvanta.6.in ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
      ${CMAKE_SOURCE_DIR}/desktop/debian/changelog
    COMMENT "The manual page zorvanta(6) from the program's --help")
  add_custom_target(zorvanta_docs ALL DEPENDS ${man}.gz ${CMAKE_BINARY_DIR}/desktop/changelog.gz)
  install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${CMAKE_BINARY_DIR}/desktop/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/desktop/debian/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(ZORVANTA_DEBIAN_PACKAGE AND NOT CMAKE_CROSSCOMPILING)
  # Every Debian package has its own copyright and changelog.
  install(FILES ${CMAKE_SOURCE_DIR}/desktop/debian/copyright ${CMAKE_BINARY_DIR}/desktop/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/zorvanta-data COMPONENT data)
endif()

# Uninstalling from a prefix: every file the last install wrote, then the game's
# folders it left empty. Saved houses live elsewhere and stay.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
    -DFOLDERS="${ZORVANTA_CONTENT_DIR}\;${CMAKE_INSTALL_DOCDIR}"
    -P ${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing the installed game")

# Two texts lintian's spelling list takes for misspelt words (the file says why).
if(ZORVANTA_DEBIAN_PACKAGE)
  configure_file(${CMAKE_SOURCE_DIR}/desktop/debian/lintian-overrides ${CMAKE_BINARY_DIR}/desktop/lintian/zorvanta
    COPYONLY)
  install(FILES ${CMAKE_BINARY_DIR}/desktop/lintian/zorvanta DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides)
endif()

set(CPACK_PACKAGE_NAME zorvanta)
set(CPACK_PACKAGE_VENDOR "The Zorvanta studio")
set(CPACK_PACKAGE_CONTACT "${ZORVANTA_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZORVANTA_HOMEPAGE}")
set(zv_description "A child picks a house in one of nine styles and dresses it piece by piece:
foundation, walls, roof, doors, windows, garden decorations and a background.
Parts snap onto the house when they fit its style, a double tap paints them,
and finished houses are kept in save slots.")
# Two packages: the program (its libraries, with their versions, found by
# dpkg-shlibdeps) and its content, which is the same for every architecture.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program data)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME zorvanta)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
# SDL_mixer is opened with the sound device, not linked, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "zorvanta-data (= ${PROJECT_VERSION}), libsdl2-mixer-2.0-0")
# The store page opens in the desktop's browser through xdg-open.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "house-building game for young children\n${zv_description}")
set(CPACK_DEBIAN_DATA_PACKAGE_NAME zorvanta-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_DESCRIPTION "pictures, sounds and texts of the game Zorvanta
These are the content of the house-building game for young children: its
houses in nine styles, their parts, backgrounds, music, Tobrik's voice and
the catalogues, palettes and dialogue that tie them together.")
if(ZORVANTA_SYSTEM_FONT)
  set(CPACK_DEBIAN_DATA_PACKAGE_DEPENDS "fonts-comfortaa")
endif()
include(CPack)
