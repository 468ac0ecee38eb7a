# Installs the build into a fresh prefix and moves the prefix elsewhere, then
# builds a C host against the moved tree through its pkg-config file and runs
# it from a folder of its own. The installed libraries must find each other
# through $ORIGIN alone.
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DHOST_SOURCE=... -DC_COMPILER=...
#         [-DHOST_FLAGS=...] -P InstallHostTest.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(installed "${WORK_DIR}/installed")
set(moved "${WORK_DIR}/moved")
set(elsewhere "${WORK_DIR}/elsewhere")
file(MAKE_DIRECTORY "${elsewhere}" "${WORK_DIR}/config")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${installed}"
  RESULT_VARIABLE result OUTPUT_QUIET)
if(result)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
file(RENAME "${installed}" "${moved}")
foreach(path include/DraftelCore.h lib/pkgconfig/draftelcore.pc)
  if(NOT EXISTS "${moved}/${path}")
    message(FATAL_ERROR "${path} is not installed")
  endif()
endforeach()
foreach(library libDraftelCore.so libFerroPlatform.so)
  execute_process(COMMAND readelf -d "${moved}/lib/${library}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
  string(REGEX MATCH "R(UN)?PATH[^\n]*" runpath "${dynamic}")
  if(result OR NOT runpath MATCHES "RUNPATH.*\\[\\$ORIGIN/\\.\\./lib\\]$")
    message(FATAL_ERROR "${library} has no RUNPATH of $ORIGIN/../lib alone: '${runpath}'")
  endif()
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${moved}/lib/pkgconfig"
    pkg-config --cflags --libs draftelcore
  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(result)
  message(FATAL_ERROR "pkg-config does not find draftelcore")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(extra UNIX_COMMAND "${HOST_FLAGS}")
execute_process(COMMAND "${C_COMPILER}" -std=c11 -Wall -Wextra -Werror ${extra} "${HOST_SOURCE}" ${flags}
    "-Wl,-rpath,${moved}/lib" -o "${elsewhere}/host"
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result)
  message(FATAL_ERROR "the host does not build against the installed tree:\n${errors}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=LD_LIBRARY_PATH "XDG_CONFIG_HOME=${WORK_DIR}/config"
    "${elsewhere}/host"
  WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the host failed (${result}):\n${output}${errors}")
endif()
message(STATUS "${output}")
file(REMOVE_RECURSE "${WORK_DIR}")
