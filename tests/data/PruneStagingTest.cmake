# cmake -DWORK=<scratch folder> -DSOURCE=<source tree> -P PruneStagingTest.cmake
# A source removed from the title leaves the staging folder (and so the archive packed from it):
# the prune keeps exactly the listed files, nested ones and names with spaces or letters beyond
# ASCII included.
file(REMOVE_RECURSE ${WORK})
set(listed ${WORK}/staging/a.oot ${WORK}/staging/xml/design/b.xml "${WORK}/staging/c d.txt"
  "${WORK}/staging/Zürich.oot" "${WORK}/staging/xml/São Paulo.xml")
set(stale ${WORK}/staging/old.oot ${WORK}/staging/xml/gone.xml ${WORK}/staging/Genève.oot)
foreach(file IN LISTS listed stale)
  file(WRITE "${file}" "x")
endforeach()
list(JOIN listed "\n" lines)
file(WRITE ${WORK}/staged.txt "${lines}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DSTAGING=${WORK}/staging -DLIST=${WORK}/staged.txt
  -P ${SOURCE}/cmake/PruneStaging.cmake RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the prune failed: ${result}")
endif()
foreach(file IN LISTS listed)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "a listed file was removed: ${file}")
  endif()
endforeach()
foreach(file IN LISTS stale)
  if(EXISTS "${file}")
    message(FATAL_ERROR "a file no longer listed stayed: ${file}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
