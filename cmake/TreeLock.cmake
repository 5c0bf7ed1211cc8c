# cmake -DTREE=<build tree> -P TreeLock.cmake -- <command> [arguments...]
# Runs the command while holding the tree's lock, the one BuildDataTree.cmake takes, so that
# ./run.sh's build of the dev tree and a test tree bringing the same tree's sample title up to
# date never run two ninjas in one tree. CMake's lock is a POSIX record lock, which flock(1)
# does not see: whatever shares the lock takes it through CMake.
file(MAKE_DIRECTORY ${TREE})
file(LOCK ${TREE}/sample_title.lock GUARD PROCESS TIMEOUT 3600 RESULT_VARIABLE locked)
if(NOT locked EQUAL 0)
  message(FATAL_ERROR "could not lock ${TREE}/sample_title.lock: ${locked}")
endif()
# The command is what follows the script's name (the argument after -P) and the "--" that keeps
# cmake itself from reading the command's options as its own.
set(command)
set(script_at -1)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
  if(script_at GREATER_EQUAL 0 AND i GREATER script_at)
    math(EXPR after_script "${i} - ${script_at}")
    if(NOT (after_script EQUAL 1 AND "${CMAKE_ARGV${i}}" STREQUAL "--"))
      list(APPEND command "${CMAKE_ARGV${i}}")
    endif()
  elseif(script_at LESS 0 AND "${CMAKE_ARGV${i}}" STREQUAL "-P")
    math(EXPR script_at "${i} + 1")
  endif()
endforeach()
list(LENGTH command words)
if(words EQUAL 0)
  message(FATAL_ERROR "usage: cmake -DTREE=<build tree> -P TreeLock.cmake -- <command> [arguments...]")
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${command} failed: ${status}")
endif()
