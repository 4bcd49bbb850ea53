# The layers of src, lowest first: a file includes headers of its own folder
# and of lower layers only, never of a higher one. The units and the class
# view stand side by side: neither includes the other. The screens reach the
# program through ScreenHost, the class view through ClassHost.
#   catalogue < core < drill < units, class < menu < app
# Run: cmake -DSOURCE_DIR=<project> -P check_includes.cmake
set(layer_catalogue 0)
set(layer_core 1)
set(layer_drill 2)
set(layer_units 3)
set(layer_class 3)
set(layer_menu 4)
set(layer_app 5)
set(folders catalogue core drill units class menu app)

set(offenders "")
set(checked 0)
foreach(folder ${folders})
  file(GLOB_RECURSE sources "${SOURCE_DIR}/src/${folder}/*.h" "${SOURCE_DIR}/src/${folder}/*.cpp"
       "${SOURCE_DIR}/src/${folder}/*.inc")
  foreach(source ${sources})
    math(EXPR checked "${checked} + 1")
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][A-Za-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([A-Za-z_]+)/.*$" "\\1" included "${line}")
      if(NOT DEFINED layer_${included} OR included STREQUAL folder)
        continue() # a header of its own folder, or not one of src (Qt, the system)
      endif()
      if(NOT layer_${included} LESS layer_${folder})
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${source}")
        string(APPEND offenders "  ${rel} (${folder}) includes ${included}: ${line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no sources found under ${SOURCE_DIR}/src")
endif()
if(offenders)
  message(FATAL_ERROR "headers of a higher layer (or of a sibling) included:\n"
          "  (catalogue < core < drill < units, class < menu < app)\n${offenders}")
endif()
message(STATUS "${checked} files: none includes a header of a higher layer")
