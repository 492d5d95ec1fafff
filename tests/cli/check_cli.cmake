# Runs lorvex-cli once and checks its exit status and output.
#   CLI       the program; EMULATOR the cross-compiling emulator (may be empty)
#   ARGS      its arguments, separated by "|"
#   RC        the exit status expected
#   EXPECT    regular expressions the output (stdout and stderr) must match, separated by "|"
#   REJECT    regular expressions it must not match, separated by "|"
#   CLEAN     a folder removed before the run
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" expect "${EXPECT}")
string(REPLACE "|" ";" reject "${REJECT}")
if(CLEAN)
  file(REMOVE_RECURSE "${CLEAN}")
endif()
execute_process(COMMAND ${EMULATOR} ${CLI} ${args}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT rc STREQUAL RC)
  message(FATAL_ERROR "exit status ${rc}, expected ${RC}; output:\n${all}")
endif()
foreach(re IN LISTS expect)
  if(NOT all MATCHES "${re}")
    message(FATAL_ERROR "output does not match \"${re}\":\n${all}")
  endif()
endforeach()
foreach(re IN LISTS reject)
  if(all MATCHES "${re}")
    message(FATAL_ERROR "output matches \"${re}\":\n${all}")
  endif()
endforeach()
