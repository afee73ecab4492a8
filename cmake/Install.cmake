# Installing like a desktop game: the program in bin/, its content in
# share/zorvanta/ (found from bin/ by a relative way, so any prefix works), a
# menu entry, icons, the software centre's description; and a Debian package
# of the same tree (cpack -G DEB from a release build).
set(ZORVANTA_APP_ID com.zorvanta.Zorvanta)
set(ZORVANTA_HOMEPAGE "https://zorvanta.example" CACHE STRING "The game's web page (software centre entry)")
set(ZORVANTA_SCREENSHOT_URL "${ZORVANTA_HOMEPAGE}/screenshots/build.png" CACHE STRING
  "Where the software centre finds the game's screenshot")
set(ZORVANTA_RELEASE_DATE "2026-12-25" CACHE STRING "Date of this version's release (YYYY-MM-DD)")
set(ZORVANTA_MAINTAINER "The Zorvanta studio <studio@zorvanta.example>" CACHE STRING
  "Maintainer named in the Debian package")

install(TARGETS zorvanta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zorvanta)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${ZORVANTA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/desktop/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
configure_file(${CMAKE_SOURCE_DIR}/desktop/${ZORVANTA_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/desktop/${ZORVANTA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${ZORVANTA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME zorvanta)
set(CPACK_PACKAGE_VENDOR "The Zorvanta studio")
set(CPACK_PACKAGE_CONTACT "${ZORVANTA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "house-building game for young children")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZORVANTA_HOMEPAGE}")
# The libraries the program links (SDL2 and its image, font and sound parts,
# libpng) become the package's dependencies, with their versions.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION "A child picks a house in one of nine styles and dresses it piece by piece:
foundation, walls, roof, doors, windows, garden decorations and a background.
Parts snap onto the house when they fit its style, a double tap paints them,
and finished houses are kept in save slots.")
include(CPack)
