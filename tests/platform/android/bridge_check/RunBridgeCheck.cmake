# Runs quelmar-bridge-check and compares its exit status, its standard output and its standard error with
# what is expected: the output file exactly, and each line of the errors file as a piece of standard
# error, in that order.
# -DTOOL= -DCLASSPATH= [-DCALLS=] -DEXPECTED_EXIT= [-DEXPECTED_OUTPUT=FILE] [-DEXPECTED_ERRORS=FILE]

set(arguments --classpath ${CLASSPATH})
if(DEFINED CALLS)
  list(APPEND arguments --calls ${CALLS})
endif()
execute_process(COMMAND ${TOOL} ${arguments}
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)

if(NOT status STREQUAL EXPECTED_EXIT)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED_EXIT}\nstdout:\n${output}\nstderr:\n${errors}")
endif()
if(DEFINED EXPECTED_OUTPUT)
  file(READ ${EXPECTED_OUTPUT} expected)
  if(NOT output STREQUAL expected)
    message(FATAL_ERROR "standard output differs\n--- got:\n${output}--- expected:\n${expected}\nstderr:\n${errors}")
  endif()
endif()
if(DEFINED EXPECTED_ERRORS)
  file(STRINGS ${EXPECTED_ERRORS} pieces)
  set(rest "${errors}")
  foreach(piece IN LISTS pieces)
    string(FIND "${rest}" "${piece}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "standard error lacks '${piece}' (in this order):\n${errors}")
    endif()
    string(LENGTH "${piece}" length)
    math(EXPR after "${found} + ${length}")
    string(SUBSTRING "${rest}" ${after} -1 rest)
  endforeach()
endif()
