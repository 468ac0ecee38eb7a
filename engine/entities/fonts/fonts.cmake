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
