# Build helpers shared by every folder.

# ferro_add_subdirs(<folder>...): adds each sub-folder that has a CMakeLists.txt.
function(ferro_add_subdirs)
  foreach(folder IN LISTS ARGN)
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt")
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()

# ferro_engine_library(<name> SOURCES ... [LIBS ...]): a static engine library
# (-fPIC) that DraftelCore links whole.
function(ferro_engine_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/..")
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY FERRO_ENGINE_LIBS ${name})
endfunction()

# ferro_add_tests(<target> LABEL <label> SOURCES ... LIBS ...): one GoogleTest
# executable registered with CTest, labelled by its folder.
function(ferro_add_tests target)
  if(NOT FERRO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # The sanitized test build compiles the tests themselves unoptimised: the
  # assertion macros made them the slowest sources to build at -O1, and the
  # engine code under test keeps its optimisation.
  if(FERRO_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    PROPERTIES LABELS "${ARG_LABEL}"
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# ferro_add_benchmark(<target> SOURCES ... LIBS ...): a Google Benchmark program.
function(ferro_add_benchmark target)
  if(NOT FERRO_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
