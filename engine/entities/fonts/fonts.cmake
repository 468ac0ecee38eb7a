# Fonts: the three built-in stroke fonts are generated from Hershey stroke
# data into a C++ source of the build; TrueType outlines come from FreeType,
# faces are found with fontconfig.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)

set(FERRO_HERSHEY_DIR "/usr/share/hershey-fonts" CACHE PATH "Folder of the Hershey .jhf stroke data")
set(fonts_generator "${PROJECT_SOURCE_DIR}/tools/fonts/gen_stroke_fonts.py")
set(fonts_generated "${CMAKE_CURRENT_BINARY_DIR}/fonts/FontResources.cpp")
add_custom_command(
  OUTPUT "${fonts_generated}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/fonts"
  COMMAND Python3::Interpreter "${fonts_generator}" "${fonts_generated}"
          "${FERRO_HERSHEY_DIR}/rowmans.jhf" "${FERRO_HERSHEY_DIR}/rowmand.jhf"
  DEPENDS "${fonts_generator}" "${FERRO_HERSHEY_DIR}/rowmans.jhf" "${FERRO_HERSHEY_DIR}/rowmand.jhf"
  COMMENT "Generating the built-in stroke fonts"
  VERBATIM)
target_sources(DrEntities PRIVATE "${fonts_generated}")
target_link_libraries(DrEntities PUBLIC Freetype::Freetype Fontconfig::Fontconfig)

# The stroke fonts the sample drawings' text styles name, as .drf files in
# the engine's fonts folder (the folder "Fonts" beside libDraftelCore.so),
# each from the Hershey face of its style.
set(font_files_folder "${PROJECT_BINARY_DIR}/engine/Fonts")
set(font_file_specs
  "dim=futural" "italic=timesi" "scripts=scripts" "timesou=timesrb:duplex" "gothicg=gothicger"
  "GothicE_RegRZT=gothiceng" "SansSerif_RegRZT=futuram:duplex")
set(font_file_outputs "")
set(font_file_args "")
set(font_file_sources "")
foreach(font_entry IN LISTS font_file_specs)
  string(REGEX MATCH "^([^=]+)=([^:]+)(:duplex)?$" _ "${font_entry}")
  list(APPEND font_file_outputs "${font_files_folder}/${CMAKE_MATCH_1}.drf")
  list(APPEND font_file_sources "${FERRO_HERSHEY_DIR}/${CMAKE_MATCH_2}.jhf")
  list(APPEND font_file_args "${CMAKE_MATCH_1}=${FERRO_HERSHEY_DIR}/${CMAKE_MATCH_2}.jhf${CMAKE_MATCH_3}")
endforeach()
# The Hershey licence's acknowledgements go with the font data.
set(font_notice "${CMAKE_CURRENT_SOURCE_DIR}/fonts/HersheyFonts.txt")
add_custom_command(
  OUTPUT ${font_file_outputs} "${font_files_folder}/HersheyFonts.txt"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${font_files_folder}"
  COMMAND Python3::Interpreter "${fonts_generator}" --files "${font_files_folder}" ${font_file_args}
  COMMAND "${CMAKE_COMMAND}" -E copy "${font_notice}" "${font_files_folder}/HersheyFonts.txt"
  DEPENDS "${fonts_generator}" ${font_file_sources} "${font_notice}"
  COMMENT "Generating the stroke font files"
  VERBATIM)
add_custom_target(engine_font_files ALL DEPENDS ${font_file_outputs})
install(FILES ${font_file_outputs} "${font_notice}" DESTINATION lib/Fonts)
