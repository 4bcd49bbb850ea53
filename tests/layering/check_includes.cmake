# The screens reach the program only through ScreenHost: nothing under
# src/drill, src/menu or src/units includes a header of src/app.
# Run: cmake -DSOURCE_DIR=<project> -P check_includes.cmake
set(offenders "")
foreach(folder drill menu units)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/src/${folder}/*.h" "${SOURCE_DIR}/src/${folder}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]app/")
    foreach(line ${lines})
      file(RELATIVE_PATH rel "${SOURCE_DIR}" "${source}")
      string(APPEND offenders "  ${rel}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(offenders)
  message(FATAL_ERROR "headers of src/app included by the screens:\n${offenders}")
endif()
message(STATUS "no screen includes a header of src/app")
