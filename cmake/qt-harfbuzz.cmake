# Loaded into Qt's own CMake run (CMAKE_PROJECT_INCLUDE) when scripts/windows.sh builds Qt
# for MinGW. HarfBuzz is written to be compiled as one translation unit: its files share
# large template headers that are then parsed and instantiated once, not 47 times. Its
# subsetter is left out, as Qt never calls it.
if(NOT COMMAND fribo_harfbuzz_als_eine_einheit)
  function(fribo_harfbuzz_als_eine_einheit)
    if(NOT TARGET BundledHarfbuzz)
      return()
    endif()
    get_target_property(quellen BundledHarfbuzz SOURCES)
    list(FILTER quellen EXCLUDE REGEX "hb-subset[^/]*\\.cc$")
    set_target_properties(BundledHarfbuzz PROPERTIES
      SOURCES "${quellen}" UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  endfunction()
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL fribo_harfbuzz_als_eine_einheit)
endif()
