# The world map: mapgen reads the text sources of assets/src/map and writes map.zt5map into
# the build's assets folder, and a picture of the world into contact/ to look at.
file(GLOB mapgen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/mapgen/*.cpp)
add_executable(mapgen ${mapgen_sources})
target_compile_options(mapgen PRIVATE ${MARROW_WARNINGS})
target_include_directories(mapgen PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(mapgen PRIVATE ${MARROW_LINK})

set(mapgen_src_dir ${CMAKE_SOURCE_DIR}/assets/src/map)
file(GLOB mapgen_inputs CONFIGURE_DEPENDS ${mapgen_src_dir}/*.txt)
add_custom_command(
  OUTPUT ${MARROW_ASSETS_DIR}/map.zt5map ${CMAKE_BINARY_DIR}/contact/world.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/contact
  COMMAND mapgen ${mapgen_src_dir} ${MARROW_ASSETS_DIR}/map.zt5map ${CMAKE_BINARY_DIR}/contact/world.png
  DEPENDS mapgen ${mapgen_inputs}
  COMMENT "Building the world map"
  VERBATIM)
add_custom_target(assets_map DEPENDS ${MARROW_ASSETS_DIR}/map.zt5map)
add_dependencies(marrow_assets assets_map)
