# Plays one headless script once for each screen size, each on a fresh data directory:
# cmake -DQUELMAR=... -DSCRIPT=... -DWORK=... -DSCREENS="1080x1920;1768x2208" -P RunOnScreens.cmake
file(REMOVE_RECURSE ${WORK})
foreach(screen IN LISTS SCREENS)
  file(MAKE_DIRECTORY ${WORK}/${screen})
  execute_process(
    COMMAND ${QUELMAR} --headless --screen ${screen} --data-dir ${WORK}/${screen}/data --script ${SCRIPT}
    WORKING_DIRECTORY ${WORK}/${screen}
    RESULT_VARIABLE status
    OUTPUT_QUIET
    ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "on a ${screen} screen the script ${SCRIPT} ended with status ${status}\n${errors}")
  endif()
endforeach()
