# What `cmake --install` puts where, and the Debian package CPack makes of it
# (scripts/package builds it; tests/dist/check_package.sh checks the unpacked tree).

include(GNUInstallDirs)

# One version for the package, the changelog and the listing: the metainfo's newest release.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/dist/com.fernhollow.chromble.metainfo.xml)
file(STRINGS ${CMAKE_SOURCE_DIR}/dist/com.fernhollow.chromble.metainfo.xml release_line
     REGEX "<release version=" LIMIT_COUNT 1)
string(REGEX REPLACE ".*<release version=\"([^\"]+)\".*" "\\1" CHROMBLE_VERSION "${release_line}")
set(CHROMBLE_PACKAGE_MAINTAINER "Fernhollow <chromble@fernhollow.com>" CACHE STRING
    "The package's maintainer, with an address")

install(TARGETS chromble RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The content as scripts/content built it; the run scripts and the build stamp are for
# developers, the credits go with the copyright file.
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/chromble/assets
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        PATTERN .content-stamp EXCLUDE
        PATTERN CREDITS.md EXCLUDE
        PATTERN scripts EXCLUDE)
# The desktop entry and the metainfo as msgfmt translated them (po/CMakeLists.txt).
install(FILES ${CMAKE_BINARY_DIR}/dist/chromble.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/com.fernhollow.chromble.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES dist/chromble.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Message catalogues: a build that compiles them puts locale/<language>/LC_MESSAGES/*.mo in
# this folder, and they install into share/locale, which the installed program finds beside
# itself (engine/io/install_prefix.h); without any, nothing is installed.
set(CHROMBLE_LOCALE_BUILD_DIR ${CMAKE_BINARY_DIR}/locale CACHE PATH "Compiled message catalogues, by language")
install(DIRECTORY ${CHROMBLE_LOCALE_BUILD_DIR}/ DESTINATION ${CMAKE_INSTALL_LOCALEDIR} OPTIONAL
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Debian wants the man page and the changelog compressed, reproducibly (no name or time inside),
# and the copyright file in its machine-readable form with each licence's full text.
function(chromble_dep5_text out file)
  file(READ ${file} text)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  string(REGEX REPLACE "\n +\n" "\n .\n" text "${text}")
  string(REGEX REPLACE "\n +\n" "\n .\n" text "${text}")  # blank lines in a row
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
chromble_dep5_text(EXPAT_TEXT ${CMAKE_SOURCE_DIR}/LICENSE)
chromble_dep5_text(CC_BY_SA_TEXT ${CMAKE_SOURCE_DIR}/dist/licenses/CC-BY-SA-4.0.txt)
set(package_files ${CMAKE_BINARY_DIR}/package-files)
configure_file(dist/copyright.in ${package_files}/copyright @ONLY)
add_custom_command(
  OUTPUT ${package_files}/chromble.1.gz ${package_files}/changelog.gz
  COMMAND sh -c "gzip -9n -c '${CMAKE_SOURCE_DIR}/dist/chromble.1' > chromble.1.gz"
  COMMAND sh -c "gzip -9n -c '${CMAKE_SOURCE_DIR}/dist/changelog' > changelog.gz"
  DEPENDS dist/chromble.1 dist/changelog
  WORKING_DIRECTORY ${package_files}
  VERBATIM)
add_custom_target(chromble_package_files ALL DEPENDS ${package_files}/chromble.1.gz ${package_files}/changelog.gz)
install(FILES ${package_files}/chromble.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${package_files}/copyright ${package_files}/changelog.gz assets/CREDITS.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME chromble)
set(CPACK_PACKAGE_VERSION ${CHROMBLE_VERSION})
set(CPACK_PACKAGE_VENDOR Fernhollow)
set(CPACK_PACKAGE_CONTACT ${CHROMBLE_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL2_mixer is opened at run time (engine/backend/sdl/mixer_library.h), which the library
# scan cannot see; the text is set in Andika, with Noto Sans Arabic and Devanagari
# (fonts-noto-core) and Noto CJK for Chinese, Japanese and Korean.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, fonts-sil-andika")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-noto-cjk, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "colouring and drawing for young children
Chromble lets a child of three to seven pick one of six sets of pictures and
colour it: a tap fills an area, a finger paints with a round brush, stamps
shapes or draws patterns. Stickers, backgrounds and papers decorate it, and
the camera button saves the finished picture as a PNG file. In draw mode the
child paints freely on paper. There is nothing to read.")
include(CPack)
