# Each folder of src/ is a room: one static library whose link line is exactly
# the rooms it may use. Its own includes are checked against that line at every
# build, so an arrow the design does not have stops the build instead of
# creeping in through the shared include folder.
#
# morvidan_room(NAME [USES room...] [LIBRARIES target...] [EXCLUDE file...])
function(morvidan_room name)
  cmake_parse_arguments(PARSE_ARGV 1 room "" "" "USES;LIBRARIES;EXCLUDE")
  set(folder ${CMAKE_SOURCE_DIR}/src/${name})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  foreach(excluded IN LISTS room_EXCLUDE)
    list(REMOVE_ITEM sources ${folder}/${excluded})
  endforeach()
  add_library(morvidan_${name} STATIC ${sources})
  target_include_directories(morvidan_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  set(rooms)
  foreach(used IN LISTS room_USES)
    list(APPEND rooms morvidan_${used})
  endforeach()
  target_link_libraries(morvidan_${name} PUBLIC ${rooms} ${room_LIBRARIES})
  morvidan_check_arrows(morvidan_${name} ${name} "${room_USES}" ${sources} ${headers})
endfunction()

# An executable whose sources may include the rooms it links.
function(morvidan_program target room)
  cmake_parse_arguments(PARSE_ARGV 2 program "" "" "SOURCES;USES")
  list(TRANSFORM program_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]")
  add_executable(${target} ${program_SOURCES})
  set(rooms)
  foreach(used IN LISTS program_USES)
    list(APPEND rooms morvidan_${used})
  endforeach()
  target_link_libraries(${target} PRIVATE ${rooms})
  morvidan_check_arrows(${target} ${room} "${program_USES}" ${program_SOURCES})
endfunction()

function(morvidan_check_arrows target room uses)
  set(files ${ARGN})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/arrows/${target}.checked)
  add_custom_command(OUTPUT ${stamp}
                     COMMAND ${CMAKE_COMMAND} -DROOM=${room} "-DUSES=${uses}" "-DFILES=${files}"
                             -DSOURCE_ROOT=${CMAKE_SOURCE_DIR}/src -DSTAMP=${stamp}
                             -P ${CMAKE_SOURCE_DIR}/cmake/CheckArrows.cmake
                     DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/CheckArrows.cmake
                     COMMENT "Checking the arrows of ${target}" VERBATIM)
  add_custom_target(${target}_arrows DEPENDS ${stamp})
  add_dependencies(${target} ${target}_arrows)
endfunction()
