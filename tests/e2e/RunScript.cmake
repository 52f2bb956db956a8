# Runs one headless script against a fresh data directory: cmake -DQUELMAR=... -DSCRIPT=... -DWORK=... -P
# With -DTRACE_CHECK=..., the trace is then checked against the script's #expect-trace lines.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# A script that plays a later launch runs its first launch before it, on the same data directory.
if(DEFINED PRELUDE)
  execute_process(
    COMMAND ${QUELMAR} --headless --data-dir ${WORK}/data --script ${PRELUDE}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    OUTPUT_QUIET
    ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the first launch ${PRELUDE} ended with status ${status}\n${errors}")
  endif()
endif()
execute_process(
  COMMAND ${QUELMAR} --headless --data-dir ${WORK}/data --trace ${WORK}/trace.jsonl --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} ended with status ${status}\n${errors}")
endif()
if(DEFINED TRACE_CHECK)
  execute_process(
    COMMAND ${TRACE_CHECK} ${SCRIPT} ${WORK}/trace.jsonl
    RESULT_VARIABLE status
    ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the trace of ${SCRIPT} (${WORK}/trace.jsonl) misses what the script expects\n${errors}")
  endif()
endif()
