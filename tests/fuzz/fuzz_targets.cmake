# libFuzzer targets, one per reader of outside bytes: tests/fuzz/<name>.cpp is
# the target fuzz_<name>, its seeds in tests/fuzz/corpus/<name>/. Included by
# the top-level CMakeLists.txt with TESS_FUZZ=ON (clang only); nothing else is
# built then but the libraries the targets link.
set(fuzz_libraries
  map_file       tess_files
  type_file      tess_files
  sprite_file    tess_kit
  block_file     tess_kit
  library_file   tess_kit
  runner_script  tess_headless
  delay_argument tess_app
  png_file       tess_companion
  tmx_file       tess_companion
  output_writer  tess_platform
  terrain_file   tess_kit)

# Libraries are built only when a target needs them.
foreach(library tess_formats tess_platform tess_kit tess_xms tess_editor_state tess_modes
                tess_files tess_objects tess_tools tess_app tess_headless tess_sdl tess_companion)
  if(TARGET ${library})
    set_target_properties(${library} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endforeach()

file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
set(fuzz_targets)
foreach(source IN LISTS fuzz_sources)
  get_filename_component(name ${source} NAME_WE)
  if(name STREQUAL "fuzz_support")
    continue()
  endif()
  list(FIND fuzz_libraries ${name} at)
  if(at LESS 0)
    message(FATAL_ERROR "tests/fuzz/${name}.cpp: add its libraries to tests/fuzz/fuzz_targets.cmake")
  endif()
  math(EXPR at "${at} + 1")
  list(GET fuzz_libraries ${at} libraries)
  add_executable(fuzz_${name} ${source} ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_support.cpp)
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(fuzz_${name} PRIVATE ${libraries} tess_headless)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  list(APPEND fuzz_targets fuzz_${name})
endforeach()
add_custom_target(fuzz_all DEPENDS ${fuzz_targets})
