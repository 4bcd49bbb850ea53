# cmake -DPROGRAM=path/to/kaperon6 -P unknown_option.cmake
execute_process(COMMAND ${PROGRAM} --no-such-option
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "exit status ${rc}, expected 2")
endif()
if(NOT err MATCHES "^kaperon6: unknown option --no-such-option\n使い方: kaperon6 .*\nusage: kaperon6 .*\n詳しくは / more: kaperon6 --help\n$")
  message(FATAL_ERROR "unexpected error output:\n${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "unexpected standard output:\n${out}")
endif()
