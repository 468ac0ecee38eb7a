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
# (-fPIC) that DraftelCore links whole. Symbols are hidden: the library
# exports only the functions its C interface marks.
#
# Engine headers are included by their path below engine/ ("view/DrWindow.h").
# Each library's folder is reached through an include folder of its own in the
# build tree, which holds only that folder (a link engine-include/<name>/view
# to engine/view), so a library sees its own headers and those of the
# libraries it lists under LIBS (and theirs), never another's.
function(ferro_engine_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}/engine" "${CMAKE_CURRENT_SOURCE_DIR}")
  set(root "${PROJECT_BINARY_DIR}/engine-include/${name}")
  cmake_path(GET folder PARENT_PATH parent)
  file(MAKE_DIRECTORY "${root}/${parent}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${root}/${folder}" SYMBOLIC)
  target_include_directories(${name} PUBLIC "${root}")
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY FERRO_ENGINE_LIBS ${name})
endfunction()

# ferro_links_platform(<out> <library>...): TRUE when one of the libraries is
# FerroPlatform or links it, directly or through the libraries it links.
function(ferro_links_platform out)
  set(todo ${ARGN})
  set(seen "")
  set(${out} FALSE PARENT_SCOPE)
  while(todo)
    list(POP_FRONT todo lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib STREQUAL "FerroPlatform")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(lib IN_LIST seen OR NOT TARGET "${lib}")
      continue()
    endif()
    list(APPEND seen "${lib}")
    get_target_property(deps "${lib}" INTERFACE_LINK_LIBRARIES)
    if(deps)
      list(APPEND todo ${deps})
    endif()
  endwhile()
endfunction()

# ferro_add_tests(<target> LABEL <label> SOURCES ... LIBS ... [SHARDS <n>]): one
# GoogleTest executable registered with CTest, labelled by its folder.
#
# The executable runs as a few CTest entries, "<target>/<i>", each one shard of
# its cases (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX), so CTest still runs them in
# parallel while every process start serves many cases. A failing shard prints
# the names of the failing cases. One case is run by name with
#   build/test/<folder>/<target> --gtest_filter=Suite.Case
# The shard count follows the number of cases unless SHARDS gives it.
set(FERRO_TESTS_PER_SHARD 50 CACHE STRING "GoogleTest cases per CTest shard")
set(FERRO_MAX_SHARDS 12 CACHE STRING "Most CTest shards of one test executable")

function(ferro_add_tests target)
  if(NOT FERRO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABEL;SHARDS" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  # FerroTestLocale takes LC_NUMERIC from the environment, so that a run under
  # LC_ALL=de_DE.UTF-8 shows what follows the locale.
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} FerroTestLocale GTest::gtest GTest::gtest_main)
  ferro_links_platform(uses_platform ${ARG_LIBS})
  if(uses_platform)
    target_link_libraries(${target} PRIVATE FerroTestRules)
  endif()
  # The sanitized test build compiles the tests themselves unoptimised: the
  # assertion macros made them the slowest sources to build at -O1, and the
  # engine code under test keeps its optimisation.
  if(FERRO_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  # A position-dependent executable starts without relocating its data (the
  # dynamic loader's relocation of a large sanitized PIE dominated start-up).
  target_link_options(${target} PRIVATE -no-pie)

  set(shards ${ARG_SHARDS})
  if(NOT shards)
    set(cases 0)
    foreach(source IN LISTS ARG_SOURCES)
      file(STRINGS "${source}" found REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
      list(LENGTH found n)
      math(EXPR cases "${cases} + ${n}")
    endforeach()
    math(EXPR shards "(${cases} + ${FERRO_TESTS_PER_SHARD} - 1) / ${FERRO_TESTS_PER_SHARD}")
    if(shards LESS 1)
      set(shards 1)
    elseif(shards GREATER FERRO_MAX_SHARDS)
      set(shards ${FERRO_MAX_SHARDS})
    endif()
  endif()

  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${target}/${index} COMMAND ${target} --gtest_brief=1
             WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
    set_tests_properties(${target}/${index} PROPERTIES
      LABELS "${ARG_LABEL}"
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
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

# ferro_add_desktop_test(<name> SCRIPT <file.py> PROGRAM <target> [TIMEOUT <s>]
#                        [HELPERS <target>...] [ENV <VAR=value>...]):
# a test of the desktop harness (platform/testing/desktop/ferro_desktop.py),
# registered as "desktop/<name>" with the label `desktop`. The script starts
# its own X server and window manager and drives the program, whose path it
# finds in FERRO_DESKTOP_PROGRAM; the helpers' paths (programs the test runs
# beside it, such as readers of the files it saves) are in
# FERRO_DESKTOP_HELPER_<target>; ENV adds variables of the test's own;
# pictures of failures go to the build folder.
set(FERRO_DESKTOP_DRIVER "${CMAKE_CURRENT_LIST_DIR}/../platform/testing/desktop")
# The system interpreter: the X bindings are Debian's python3-xlib.
find_program(FERRO_DESKTOP_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT FERRO_DESKTOP_PYTHON)
  find_program(FERRO_DESKTOP_PYTHON NAMES python3 REQUIRED)
endif()

function(ferro_add_desktop_test name)
  if(NOT FERRO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SCRIPT;PROGRAM;TIMEOUT" "HELPERS;ENV" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 90)
  endif()
  cmake_path(ABSOLUTE_PATH ARG_SCRIPT BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  cmake_path(ABSOLUTE_PATH FERRO_DESKTOP_DRIVER NORMALIZE OUTPUT_VARIABLE driver)
  set(environment "PYTHONPATH=${driver}" "FERRO_DESKTOP_PROGRAM=$<TARGET_FILE:${ARG_PROGRAM}>"
      "FERRO_DESKTOP_SHOTS=${CMAKE_CURRENT_BINARY_DIR}")
  foreach(helper IN LISTS ARG_HELPERS)
    list(APPEND environment "FERRO_DESKTOP_HELPER_${helper}=$<TARGET_FILE:${helper}>")
  endforeach()
  list(APPEND environment ${ARG_ENV})
  # Each case of the module is an entry of its own, desktop/<name>/<case>
  # (its name without "test_"), so CTest runs the cases side by side: every
  # case has its own X server on a free display. A module without cases
  # found here runs whole as desktop/<name>.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ARG_SCRIPT}")
  file(STRINGS "${ARG_SCRIPT}" lines REGEX "^(class [A-Za-z_][A-Za-z0-9_]*\\(|    def test_[A-Za-z0-9_]+\\()")
  set(class "")
  set(entries "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^class ([A-Za-z_][A-Za-z0-9_]*)\\(")
      set(class "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^    def test_([A-Za-z0-9_]+)\\(" AND class)
      set(test desktop/${name}/${CMAKE_MATCH_1})
      add_test(NAME ${test} COMMAND "${FERRO_DESKTOP_PYTHON}" "${ARG_SCRIPT}" "${class}.test_${CMAKE_MATCH_1}"
               WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
      list(APPEND entries ${test})
    endif()
  endforeach()
  if(NOT entries)
    add_test(NAME desktop/${name} COMMAND "${FERRO_DESKTOP_PYTHON}" "${ARG_SCRIPT}"
             WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    set(entries desktop/${name})
  endif()
  set_tests_properties(${entries} PROPERTIES
    LABELS desktop
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "${environment}")
endfunction()
