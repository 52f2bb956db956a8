# Opening the second real gun marks its item key (31 x GUN + 1 = 32) in "savegame.data", and a later
# launch on the same data directory keeps it. cmake -DQUELMAR=... -DSCRIPT=... -DWORK=... -P
cmake_policy(SET CMP0054 NEW)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
function(check_marked when)
  file(READ ${WORK}/data/savegame.data record)
  string(JSON used ERROR_VARIABLE problem GET "${record}" gunUsed 32)
  if(problem OR NOT used STREQUAL "ON")
    message(FATAL_ERROR "${when}, savegame.data does not mark item 32: ${record}")
  endif()
endfunction()
execute_process(COMMAND ${QUELMAR} --headless --data-dir ${WORK}/data --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the first launch ended with status ${status}\n${errors}")
endif()
check_marked("after opening gun 2")
execute_process(COMMAND ${QUELMAR} --headless --data-dir ${WORK}/data --run-for 2
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the second launch ended with status ${status}\n${errors}")
endif()
check_marked("after a restart")
