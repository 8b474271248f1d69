# The graphic assets: artgen builds the glyph sheets, pictures and palette from the
# readable sources in assets/src/art into the build's assets folder, and contact sheets
# of the glyph sheets into contact/ beside it (not shipped, for looking at).
file(GLOB artgen_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/artgen/*.cpp)
add_executable(artgen ${artgen_sources})
target_compile_options(artgen PRIVATE ${MARROW_WARNINGS})
target_include_directories(artgen PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(artgen PRIVATE ${MARROW_LINK})

file(GLOB art_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/src/art/*)
set(art_outputs)
foreach(name spectrum8x8_font spectrum16x16_font dressing16x16_font heads16x16_font critter16x16_font
             mon16x16_font assets16x16_font skulls16x16_font finish16x16_font title loadtext loader)
  list(APPEND art_outputs ${MARROW_ASSETS_DIR}/${name}.png)
endforeach()
list(APPEND art_outputs ${MARROW_ASSETS_DIR}/spectrum48.zt5palette)
add_custom_command(OUTPUT ${art_outputs}
  COMMAND artgen ${CMAKE_SOURCE_DIR}/assets/src/art ${MARROW_ASSETS_DIR} ${CMAKE_BINARY_DIR}/contact
  DEPENDS artgen ${art_sources}
  COMMENT "Drawing the graphic assets"
  VERBATIM)
add_custom_target(assets_art DEPENDS ${art_outputs})
add_dependencies(marrow_assets assets_art)
