# What `cmake --install` puts in place, and the Debian package CPack makes of
# it. Debian's games layout comes from the packaging configure (./package):
# CMAKE_INSTALL_PREFIX=/usr and CMAKE_INSTALL_BINDIR=games.
include(GNUInstallDirs)

# The icon, drawn at build time from the screen model's own pixels of the
# miner's glyph, one PNG per size of the hicolor theme.
morvidan_room(icon USES console miner picture EXCLUDE make_icons.cpp)
morvidan_program(make_icons icon SOURCES src/icon/make_icons.cpp USES icon)
set(icon_folder ${CMAKE_BINARY_DIR}/icons)
set(icon_files)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND icon_files ${icon_folder}/hicolor/${size}x${size}/apps/morvidan.png)
endforeach()
add_custom_command(OUTPUT ${icon_files} COMMAND make_icons ${icon_folder} DEPENDS make_icons
                   COMMENT "Drawing the icon")

# Debian wants manual pages and the changelog compressed, reproducibly (-n).
find_program(GZIP gzip REQUIRED)
set(man_page ${CMAKE_BINARY_DIR}/morvidan.6.gz)
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${man_page}
                   COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/data/morvidan.6 > ${man_page}
                   DEPENDS ${CMAKE_SOURCE_DIR}/data/morvidan.6)
add_custom_command(OUTPUT ${changelog}
                   COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/data/changelog > ${changelog}
                   DEPENDS ${CMAKE_SOURCE_DIR}/data/changelog)
add_custom_target(install_data ALL DEPENDS ${icon_files} ${man_page} ${changelog})

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS morvidan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
if(MORVIDAN_WINDOW)
  # One page covers both programs.
  file(CREATE_LINK morvidan.6.gz ${CMAKE_BINARY_DIR}/morvidan-sdl.6.gz SYMBOLIC)
  install(FILES ${CMAKE_BINARY_DIR}/morvidan-sdl.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc/morvidan)
install(FILES ${CMAKE_SOURCE_DIR}/data/copyright DESTINATION ${doc_folder})
install(FILES ${changelog} DESTINATION ${doc_folder})
if(MORVIDAN_WINDOW)
  install(TARGETS morvidan-sdl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(application_id io.github.morvidan.morvidan)  # the desktop entry's and AppStream's
  install(FILES ${CMAKE_SOURCE_DIR}/data/${application_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/data/${application_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY ${icon_folder}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvidan)
set(CPACK_PACKAGE_VENDOR "morvidan developers")
set(CPACK_PACKAGE_CONTACT "morvidan developers <morvidan@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "classic gold-digging game for a 40x25 character screen")
set(CPACK_PACKAGE_DESCRIPTION "The miner leaves the bank, rides the lift down the shaft and digs
through earth for 5 money a cell. Hidden deposits set off underground
events: a gold nugget, a spring that floods the passages, a landslide,
sandstone or rock. Gold is sold at the bank; 10000 wins, and the best
five scores are kept in a winners' table.
.
morvidan plays in any terminal, morvidan-sdl in a window that shows the
original 320x200 pixels. The game's texts are Czech; the manual page
translates them.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
include(CPack)
