# Run by CPack after debian-games.cmake, once every component is staged. The folders the
# install and CPack make take the builder's umask (0700 under umask 077, which leaves the
# installed game's data unreadable to every other user, and the package's bytes different from
# a build under umask 022), so every staged folder is set to 0755 here. The files keep the
# modes install() gives them, which no umask touches.
file(GLOB_RECURSE staged LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
set(folders ${CPACK_TEMPORARY_DIRECTORY})
foreach(path ${staged})
  if(IS_DIRECTORY ${path} AND NOT IS_SYMLINK ${path})
    list(APPEND folders ${path})
  endif()
endforeach()
file(CHMOD ${folders} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
