# Plays scripts in the window (SDL's dummy video and audio drivers, so no display is needed):
#   cmake -DQUELMAR=... -DTRACE_CHECK=... -DSCRIPT=... -DWORK=... -P RunInWindow.cmake
# The script runs in the window and headless; each trace must meet the script's #expect-trace lines, the
# two must hold the same marks and sounds in the same order, and the window's screenshot must be written
# and be the headless one's, pixel for pixel.
# A script that fails in the window ends it with status 1 and its line; one that does not parse, with 2.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/window ${WORK}/headless)
set(in_window ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy)

# The marks and sounds of a trace, one "type text" entry each, in order and without their times.
function(marks_and_sounds trace out)
  file(STRINGS ${trace} lines)
  set(entries "")
  foreach(line IN LISTS lines)
    string(JSON type ERROR_VARIABLE problem GET "${line}" type)
    if(type STREQUAL "mark")
      string(JSON text GET "${line}" text)
      list(APPEND entries "mark ${text}")
    elseif(type STREQUAL "sound")
      string(JSON clip GET "${line}" clip)
      list(APPEND entries "sound ${clip}")
    endif()
  endforeach()
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

foreach(mode window headless)
  set(command ${in_window} ${QUELMAR})
  if(mode STREQUAL "headless")
    set(command ${QUELMAR} --headless)
  endif()
  # Under the sanitizers, LeakSanitizer's own stop-the-world tracer now and then crashes at exit (about
  # one run in a hundred under load) when it meets a thread that the app joined a moment before. That
  # is the runtime failing, not a leak report nor our code, so such a run is played once more from a
  # clean folder; any other failure, a leak report included, ends the test at once.
  foreach(attempt 1 2 3)
    file(REMOVE_RECURSE ${WORK}/${mode})
    file(MAKE_DIRECTORY ${WORK}/${mode})
    execute_process(
      COMMAND ${command} --data-dir ${WORK}/${mode}/data --trace ${WORK}/${mode}/trace.jsonl --script ${SCRIPT}
      WORKING_DIRECTORY ${WORK}/${mode}
      RESULT_VARIABLE status
      OUTPUT_QUIET
      ERROR_VARIABLE errors)
    if(status EQUAL 0 OR NOT errors MATCHES "Tracer caught signal" OR NOT errors MATCHES "LeakSanitizer has encountered a fatal error")
      break()
    endif()
    message(STATUS "LeakSanitizer's tracer crashed at the end of the ${mode} run (attempt ${attempt}); playing it again")
  endforeach()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${SCRIPT} ended with status ${status} (${mode})\n${errors}")
  endif()
  execute_process(COMMAND ${TRACE_CHECK} ${SCRIPT} ${WORK}/${mode}/trace.jsonl RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the trace of ${SCRIPT} (${WORK}/${mode}/trace.jsonl) misses what the script expects\n${errors}")
  endif()
  marks_and_sounds(${WORK}/${mode}/trace.jsonl entries_${mode})
endforeach()

if(NOT entries_window STREQUAL entries_headless)
  string(REPLACE ";" "\n  " window "${entries_window}")
  string(REPLACE ";" "\n  " headless "${entries_headless}")
  message(FATAL_ERROR "the window's marks and sounds differ from the headless run's\nwindow:\n  ${window}\nheadless:\n  ${headless}")
endif()
file(SIZE ${WORK}/window/gun-shot.png shot_bytes)
if(NOT EXISTS ${WORK}/window/gun-shot.png OR shot_bytes LESS 10000)
  message(FATAL_ERROR "the window's screenshot ${WORK}/window/gun-shot.png is missing or blank")
endif()
# The screen has come to rest when the screenshot is taken, so the window's picture and the headless
# one are the same file, pixel for pixel.
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/window/gun-shot.png ${WORK}/headless/gun-shot.png
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the window's screenshot ${WORK}/window/gun-shot.png differs from the headless one "
                      "${WORK}/headless/gun-shot.png")
endif()

# A failing expectation ends the window with status 1 and names its line; a script that does not parse
# stops before any window opens, with status 2; a window closed before its script ends (SDL turns the
# TERM signal into the window's quit event) ends with status 1 too.
file(WRITE ${WORK}/fails.script "wait 0.2\nexpect-view NoSuchView\nwait 30\n")
file(WRITE ${WORK}/bad.script "wait 0.2\nfly away\n")
file(WRITE ${WORK}/long.script "wait 60\n")
foreach(case "fails.script|-|1|line 2 (expect-view NoSuchView): no view 'NoSuchView' is registered"
             "bad.script|-|2|bad.script: line 2"
             "long.script|timeout --preserve-status -s TERM 3|1|the window was closed before the script")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 script)
  list(GET fields 1 wrapper)
  list(GET fields 2 wanted_status)
  list(GET fields 3 wanted_message)
  if(wrapper STREQUAL "-")
    set(wrapper "")
  endif()
  separate_arguments(wrapper)
  execute_process(
    COMMAND ${in_window} ${wrapper} ${QUELMAR} --data-dir ${WORK}/data-${script} --script ${WORK}/${script}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    OUTPUT_QUIET
    ERROR_VARIABLE errors)
  string(FIND "${errors}" "${wanted_message}" at)
  if(NOT status EQUAL wanted_status OR at EQUAL -1)
    message(FATAL_ERROR "${script} in the window: status ${status}, wanted ${wanted_status} with '${wanted_message}'\n${errors}")
  endif()
endforeach()
