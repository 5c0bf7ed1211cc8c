# The sample title of another build tree (GT_DATA_TREE, configured from the preset
# GT_DATA_PRESET), included by data/CMakeLists.txt in place of the data's own rules: the targets
# of the same names build that tree's title, and gt_sample_data points at it.
set(GT_DATA_PRESET "dev" CACHE STRING "The preset that configures GT_DATA_TREE when it is missing")
set(GT_DATA_DIR ${GT_DATA_TREE}/data)
set(GT_DATA_DIR ${GT_DATA_DIR} PARENT_SCOPE)
# Always run: the other tree's own build knows what is out of date, and says "no work to do".
add_custom_target(sample_data ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DTREE=${GT_DATA_TREE}
    -DPRESET=${GT_DATA_PRESET} -P ${PROJECT_SOURCE_DIR}/cmake/BuildDataTree.cmake
  COMMENT "Bringing the sample title in ${GT_DATA_TREE} up to date"
  USES_TERMINAL
  VERBATIM)
add_custom_target(sample_sounds)
add_dependencies(sample_sounds sample_data)
add_custom_target(pack_islands)
add_dependencies(pack_islands sample_data)
add_library(gt_sample_data INTERFACE)
target_compile_definitions(gt_sample_data INTERFACE
  GT_SAMPLE_DATA_DIR="${GT_DATA_DIR}/"
  GT_SAMPLE_SYSTEM_AUDIO_DIR="${GT_DATA_DIR}/system/audio/")
add_dependencies(gt_sample_data sample_data)
