# Runs one headless script against a fresh data directory: cmake -DQUELMAR=... -DSCRIPT=... -DWORK=... -P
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

# A script may come with NAME.trace beside it: what its trace must hold. Each line is
#   SECTION MIN MAX TEXT[ && TEXT...]
# and counts the trace lines that contain every TEXT: in the whole trace when SECTION is "*", else
# between the "mark" line whose text is SECTION and the next mark. MAX may be "any". '#' starts a comment.
get_filename_component(script_dir ${SCRIPT} DIRECTORY)
get_filename_component(script_name ${SCRIPT} NAME_WE)
set(trace_expectations ${script_dir}/${script_name}.trace)
if(EXISTS ${trace_expectations})
  file(STRINGS ${WORK}/trace.jsonl trace_lines)
  file(STRINGS ${trace_expectations} expectations)
  set(failures "")
  foreach(expectation IN LISTS expectations)
    if(expectation MATCHES "^[ \t]*(#.*)?$")
      continue()
    endif()
    if(NOT expectation MATCHES "^([^ ]+) ([0-9]+) ([0-9]+|any) (.+)$")
      message(FATAL_ERROR "${trace_expectations}: cannot read '${expectation}'")
    endif()
    set(section ${CMAKE_MATCH_1})
    set(minimum ${CMAKE_MATCH_2})
    set(maximum ${CMAKE_MATCH_3})
    string(REPLACE " && " ";" needles "${CMAKE_MATCH_4}")
    set(inside OFF)
    if(section STREQUAL "*")
      set(inside ON)
    endif()
    set(count 0)
    foreach(line IN LISTS trace_lines)
      if(NOT section STREQUAL "*" AND line MATCHES "\"type\":\"mark\"")
        string(FIND "${line}" "\"text\":\"${section}\"" at)
        if(at EQUAL -1)
          set(inside OFF)
        else()
          set(inside ON)
        endif()
        continue()
      endif()
      if(NOT inside)
        continue()
      endif()
      set(all ON)
      foreach(needle IN LISTS needles)
        string(FIND "${line}" "${needle}" at)
        if(at EQUAL -1)
          set(all OFF)
          break()
        endif()
      endforeach()
      if(all)
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
    if(count LESS minimum OR (NOT maximum STREQUAL "any" AND count GREATER maximum))
      string(APPEND failures "\n  ${expectation}: found ${count}")
    endif()
  endforeach()
  if(NOT failures STREQUAL "")
    message(FATAL_ERROR "the trace of ${SCRIPT} does not hold what ${trace_expectations} expects:${failures}")
  endif()
endif()
