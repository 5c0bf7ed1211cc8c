# cmake -DSTAGING=<folder> -DLIST=<file> -P PruneStaging.cmake
# Removes from the staging folder every file that LIST (the staged files' paths, one a line) does
# not name: what an earlier source list staged and the build no longer makes, so that the archive
# packed from the folder holds exactly what the build stages.
# Read as UTF-8: by default file(STRINGS) ends a string at every byte beyond ASCII, so that a
# name such as "Zürich.oot" would never match its file and be removed at every build.
file(STRINGS ${LIST} kept ENCODING UTF-8)
file(GLOB_RECURSE present LIST_DIRECTORIES false ${STAGING}/*)
set(stale ${present})
if(kept)
  list(REMOVE_ITEM stale ${kept})
endif()
foreach(file IN LISTS stale)
  message(STATUS "Removing ${file}: no longer staged")
  file(REMOVE ${file})
endforeach()
