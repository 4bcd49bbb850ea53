# The class view's libraries are loaded only with it: the records screen with
# the chime ready maps neither Qt Charts nor Print Support; a report loads
# the class view's module and both.
# Run: cmake -DPROGRAM=<kaperon6> -DWORKDIR=<empty folder> -P class_view_module.cmake
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
set(ENV{LD_DEBUG} files)
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${PROGRAM} --workdir ${WORKDIR} --first-frame
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE loads TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "chime-ready")
  message(FATAL_ERROR "--first-frame failed (${rc}): ${out}")
endif()
foreach(lib libQt6Charts libQt6PrintSupport kaperon6-class)
  if(loads MATCHES "file=[^ ]*${lib}")
    message(FATAL_ERROR "the records screen loaded ${lib}")
  endif()
endforeach()
if(NOT loads MATCHES "file=libasound\\.so\\.2")
  message(FATAL_ERROR "the chime did not load the sound library")
endif()
execute_process(COMMAND ${PROGRAM} --workdir ${WORKDIR} --report csv
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE loads TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "番号,名前,")
  message(FATAL_ERROR "--report csv failed (${rc}): ${out}")
endif()
foreach(lib kaperon6-class libQt6Charts libQt6PrintSupport)
  if(NOT loads MATCHES "file=[^ ]*${lib}")
    message(FATAL_ERROR "the report did not load ${lib}")
  endif()
endforeach()
message(STATUS "records screen without the class view's libraries; the report loads them")
