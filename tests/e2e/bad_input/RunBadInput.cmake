# Bad command-line and script input as a new user gives it: each is refused with exit status 2 and one
# line that names the problem, or, for a script with a byte-order mark, accepted.
# cmake -DQUELMAR=... -DWORK=... -P RunBadInput.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/scripts)
execute_process(COMMAND printf "\\357\\273\\277wait 0.5\\nquit\\n" OUTPUT_FILE ${WORK}/scripts/bom.script)
execute_process(COMMAND printf "wait 1\\nta\\000p x\\n" OUTPUT_FILE ${WORK}/scripts/nul.script)
file(WRITE ${WORK}/scripts/huge-wait.script "wait 1\nwait 1e300\n")
file(CREATE_LINK ${WORK}/gone ${WORK}/dangling SYMBOLIC)
# A remote configuration nested far beyond any real one.
string(REPEAT "[" 100000 open)
string(REPEAT "]" 100000 close)
file(WRITE ${WORK}/deep.json "{\"inter_home\": ${open}${close}}")

function(expect_refusal label expected)
  execute_process(COMMAND ${QUELMAR} --headless --data-dir ${WORK}/data ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 2)
    message(SEND_ERROR "${label}: expected exit status 2, got ${status}\n${errors}")
    return()
  endif()
  string(FIND "${errors}" "${expected}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${label}: expected the message to hold '${expected}', got:\n${errors}")
  endif()
endfunction()

expect_refusal("a huge --run-for" "--run-for takes at most 2592000 seconds (30 days), not '1e300'" --run-for 1e300)
expect_refusal("a directory as the script" "' is a directory; give the script file itself" --script ${WORK}/scripts)
expect_refusal("a huge wait in a script" "huge-wait.script: line 2: 'wait' takes at most 2592000 seconds (30 days), not '1e300'"
               --script ${WORK}/scripts/huge-wait.script)
expect_refusal("a NUL byte in a script" "line 2 holds a NUL byte" --script ${WORK}/scripts/nul.script)
expect_refusal("an endless script" "'/dev/zero' line 1 holds a NUL byte" --script /dev/zero)
string(REPEAT "x" 5000 long_line)
file(WRITE ${WORK}/scripts/long-line.script "wait 1\nmark ${long_line}\n")
expect_refusal("a script line past its limit" "long-line.script' line 2 is longer than 4096 bytes"
               --script ${WORK}/scripts/long-line.script)
expect_refusal("a deeply nested remote configuration" "--remote-config: " --remote-config ${WORK}/deep.json)

execute_process(COMMAND ${QUELMAR} --headless --data-dir ${WORK}/dangling --run-for 0.1
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 2 OR NOT errors MATCHES "is a symbolic link to '.*gone', which does not exist")
  message(SEND_ERROR "a dangling link as the data directory: status ${status}\n${errors}")
endif()

execute_process(COMMAND ${QUELMAR} --headless --data-dir ${WORK}/data --script ${WORK}/scripts/bom.script
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(SEND_ERROR "a script with a byte-order mark: status ${status}\n${errors}")
endif()

# A trace that cannot be written ends the run with status 1 and says so; the run is not passed silently.
file(WRITE ${WORK}/scripts/short.script "wait 2\nquit\n")
foreach(run "--script;${WORK}/scripts/short.script" "--run-for;2")
  execute_process(COMMAND ${QUELMAR} --headless --data-dir ${WORK}/data --trace /dev/full ${run}
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 1 OR NOT errors MATCHES "cannot write the trace '/dev/full': No space left on device")
    message(SEND_ERROR "a trace onto a full disk (${run}): status ${status}\n${errors}")
  endif()
endforeach()
