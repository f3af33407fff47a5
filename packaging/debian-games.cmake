# Run by CPack once every component is staged: Debian keeps games in /usr/games, while a plain
# cmake --install puts the game in bin/. The game finds its data as ../share/games/skyframe
# from either folder.
set(staged ${CPACK_TEMPORARY_DIRECTORY}/skyframe/usr)
if(NOT EXISTS ${staged}/bin/skyframe)
  message(FATAL_ERROR "debian-games.cmake: no ${staged}/bin/skyframe to move")
endif()
file(MAKE_DIRECTORY ${staged}/games)
file(RENAME ${staged}/bin/skyframe ${staged}/games/skyframe)
file(GLOB left ${staged}/bin/*)
if(NOT left)
  file(REMOVE_RECURSE ${staged}/bin)
endif()
