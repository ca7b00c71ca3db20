# Installing what a distribution ships beside the programs (manual pages, bash
# completion, AppStream metainfo, copyright and changelog) and the Debian
# package: `cpack -G DEB` in the build folder (scripts/package.sh).
if(GAVRIX_FUZZ)
  return()
endif()
include(GNUInstallDirs)

set(GAVRIX_APP_ID "io.github.gavrix.Gavrix" CACHE STRING "AppStream component id")
set(GAVRIX_HOMEPAGE "https://github.com/gavrix/gavrix" CACHE STRING "Project home page")
set(GAVRIX_SCREENSHOT_URL "${GAVRIX_HOMEPAGE}/raw/main/packaging/screenshot.png" CACHE STRING "Screenshot address")
set(GAVRIX_MAINTAINER "Gavrix developers <gavrix@example.org>" CACHE STRING "Package maintainer")
set(GAVRIX_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence of the program")
set(GAVRIX_LICENSE_TEXT "No licence has been granted yet: all rights reserved." CACHE STRING "Licence text")
# Dates from SOURCE_DATE_EPOCH when set, so that a package can be built reproducibly.
string(TIMESTAMP GAVRIX_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP GAVRIX_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(GAVRIX_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(GAVRIX_GZIPPED)
# configure_file, then gzip -n -9 at build time (Debian ships pages and changelogs gzipped).
function(gavrix_gzipped source name)
  configure_file(${source} ${GAVRIX_DIST_DIR}/${name} @ONLY)
  add_custom_command(OUTPUT ${GAVRIX_DIST_DIR}/${name}.gz
    COMMAND gzip -n -9 -f -k ${GAVRIX_DIST_DIR}/${name}
    DEPENDS ${GAVRIX_DIST_DIR}/${name}
    COMMENT "Compressing ${name}")
  set(GAVRIX_GZIPPED ${GAVRIX_GZIPPED} ${GAVRIX_DIST_DIR}/${name}.gz PARENT_SCOPE)
endfunction()

set(VERSION ${PROJECT_VERSION})
foreach(page gavrix gavrix-scan gavrix-decode)
  gavrix_gzipped(${CMAKE_SOURCE_DIR}/man/${page}.1 ${page}.1)
  install(FILES ${GAVRIX_DIST_DIR}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
gavrix_gzipped(${CMAKE_SOURCE_DIR}/packaging/changelog.in changelog)
add_custom_target(gavrix_dist ALL DEPENDS ${GAVRIX_GZIPPED})

configure_file(packaging/gavrix.metainfo.xml.in ${GAVRIX_DIST_DIR}/${GAVRIX_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/copyright ${GAVRIX_DIST_DIR}/copyright @ONLY)
install(FILES ${GAVRIX_DIST_DIR}/${GAVRIX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/gavrix-scan.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME gavrix-scan)
install(FILES ${GAVRIX_DIST_DIR}/copyright ${GAVRIX_DIST_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/gavrix)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gavrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Gavrix developers")
set(CPACK_PACKAGE_CONTACT ${GAVRIX_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "browser of Half-Life and Source game servers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${GAVRIX_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${GAVRIX_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Country column reads the system country database and shows Debian's flag pictures.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "geoip-database, famfamfam-flag-png")
# CPack puts the summary first and indents these lines; an empty line becomes " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Gavrix finds Half-Life and Source engine game servers on the local network,
in IPv4 ranges and among favourite servers with the servers' UDP query
protocol, lists their game, name, map, players, access mark and ping, shows
a server's players and rules and starts the game to join it.

gavrix-scan runs the same scan from the command line and prints TSV or
JSON; gavrix-decode shows what the program makes of captured replies.")
include(CPack)
