# cmake -DSOURCE=<source> -DTREE=<build tree> -DPRESET=<preset> -P BuildDataTree.cmake
# Configures TREE from PRESET when it has never been, then builds its sample title. A lock in the
# tree keeps two trees that share it, and ./run.sh building the tree itself (TreeLock.cmake), from
# running its build at once.
file(MAKE_DIRECTORY ${TREE})
file(LOCK ${TREE}/sample_title.lock GUARD PROCESS TIMEOUT 3600 RESULT_VARIABLE locked)
if(NOT locked EQUAL 0)
  message(FATAL_ERROR "could not lock ${TREE}/sample_title.lock: ${locked}")
endif()
if(NOT EXISTS ${TREE}/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} --preset ${PRESET} WORKING_DIRECTORY ${SOURCE}
    OUTPUT_QUIET RESULT_VARIABLE configured)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "configuring ${TREE} with the preset ${PRESET} failed")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${TREE} --target sample_data sample_sounds
  RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the sample title in ${TREE} failed")
endif()
