# cmake -DSTAGING=<folder> -DLIST=<file> -P PruneStaging.cmake
# Removes from the staging folder every file that LIST (the staged files' paths, one a line) does
# not name: what an earlier source list staged and the build no longer makes, so that the archive
# packed from the folder holds exactly what the build stages.
file(STRINGS ${LIST} kept)
file(GLOB_RECURSE present LIST_DIRECTORIES false ${STAGING}/*)
set(stale ${present})
if(kept)
  list(REMOVE_ITEM stale ${kept})
endif()
foreach(file IN LISTS stale)
  message(STATUS "Removing ${file}: no longer staged")
  file(REMOVE ${file})
endforeach()
