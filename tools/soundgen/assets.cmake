# The sound set and the song, built from the recipes and the score in assets/src/sound/.
file(GLOB soundgen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/soundgen/*.cpp)
add_executable(soundgen ${soundgen_sources})
target_compile_options(soundgen PRIVATE ${MARROW_WARNINGS})
target_include_directories(soundgen PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(soundgen PRIVATE ${MARROW_LINK})

file(GLOB sound_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/src/sound/*)
add_custom_command(
  OUTPUT ${MARROW_ASSETS_DIR}/sounds3.in ${MARROW_ASSETS_DIR}/tunes2.rs
  COMMAND soundgen build ${CMAKE_SOURCE_DIR}/assets/src/sound ${MARROW_ASSETS_DIR}
  DEPENDS soundgen ${sound_sources}
  COMMENT "Building the sound set and the song"
  VERBATIM)
add_custom_target(assets_sound DEPENDS ${MARROW_ASSETS_DIR}/sounds3.in ${MARROW_ASSETS_DIR}/tunes2.rs)
add_dependencies(marrow_assets assets_sound)
