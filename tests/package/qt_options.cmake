# cmake -DPROGRAM=path/to/kaperon6 -DWORKDIR=scratch/folder -P qt_options.cmake
# Starts the program with no display and no QT_QPA_PLATFORM, only Qt's own
# -platform option, and our options after Qt's: it must paint its first
# screen and end normally (--first-frame).
file(REMOVE_RECURSE ${WORKDIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        --unset=QT_QPA_PLATFORM JACK_NO_START_SERVER=1
                        ${PROGRAM} -platform offscreen -style Fusion --workdir ${WORKDIR} --first-frame
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit status ${rc}\n${out}\n${err}")
endif()
if(NOT out MATCHES "^first-frame main_cpu_ms=[0-9.]+ hwm_kb=[0-9]+\nchime-ready\nunit-ready hwm_kb=[0-9]+\nfirst-right hwm_kb=[0-9]+\n$")
  message(FATAL_ERROR "unexpected standard output:\n${out}\n${err}")
endif()
if(NOT EXISTS ${WORKDIR}/syo6a)
  message(FATAL_ERROR "--workdir after Qt's options was not used")
endif()
file(REMOVE_RECURSE ${WORKDIR})
