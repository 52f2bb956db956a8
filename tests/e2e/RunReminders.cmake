# The reminder series as a new user meets it: a first launch on 2026-03-02 at 10:00 books 36 reminders at
# 21:00 local time on days 1, 3, 5, 7 and 8 to 39 after it, on five channels, with the translated titles
# and texts in title-index order; a launch an hour later on the same data directory books none, and one
# fourteen days later is counted by analytics on the fifteenth day of the app's life.
# cmake -DQUELMAR=... -DWORK=... -DTRANSLATIONS=... -P RunReminders.cmake
cmake_policy(SET CMP0054 NEW)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_launch local_time trace)
  execute_process(
    COMMAND ${QUELMAR} --headless --data-dir ${WORK}/data --trace ${trace} --run-for 1 --local-time ${local_time}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status
    OUTPUT_QUIET
    ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the launch at ${local_time} ended with status ${status}\n${errors}")
  endif()
endfunction()

# The notification lines of a trace, one JSON object a list element.
function(notification_lines trace out)
  file(STRINGS ${trace} lines REGEX "\"type\":\"notification\"")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

run_launch(2026-03-02T10:00:00 ${WORK}/first.jsonl)
run_launch(2026-03-02T11:00:00 ${WORK}/second.jsonl)

file(READ ${TRANSLATIONS} translations)
set(days 1 3 5 7)
foreach(day RANGE 8 39)
  list(APPEND days ${day})
endforeach()

notification_lines(${WORK}/first.jsonl lines)
set(sends 0)
set(channels "")
foreach(line IN LISTS lines)
  string(JSON op GET "${line}" op)
  string(JSON channel GET "${line}" channel)
  if(op STREQUAL "channel")
    list(APPEND channels ${channel})
    continue()
  endif()
  if(NOT op STREQUAL "send")
    message(FATAL_ERROR "the first launch did more than book: ${line}")
  endif()
  list(GET days ${sends} day)
  if(sends LESS 4)
    set(title_index ${sends})
    set(expected_channel channel_day_${day})
  else()
    math(EXPR title_index "(4 + ${sends} - 4) % 10")
    set(expected_channel daily_channel)
  endif()
  # Day N after 2026-03-02: March has 31 days, April follows.
  math(EXPR date "2 + ${day}")
  if(date GREATER 31)
    math(EXPR date "${date} - 31")
    set(month 04)
  else()
    set(month 03)
  endif()
  if(date LESS 10)
    set(date 0${date})
  endif()
  string(JSON fire GET "${line}" fireTime)
  string(JSON title GET "${line}" title)
  string(JSON text GET "${line}" text)
  string(JSON expected_title GET "${translations}" terms noti_title_${title_index} en-US)
  string(JSON expected_text GET "${translations}" terms noti_message_${title_index} en-US)
  if(NOT fire STREQUAL "2026-${month}-${date}T21:00:00" OR NOT channel STREQUAL expected_channel OR
     NOT title STREQUAL expected_title OR NOT text STREQUAL expected_text)
    message(FATAL_ERROR "booking ${sends} (day ${day}, title ${title_index}) is wrong: ${line}")
  endif()
  math(EXPR sends "${sends} + 1")
endforeach()
if(NOT sends EQUAL 36)
  message(FATAL_ERROR "the first launch booked ${sends} reminders, not 36")
endif()
list(REMOVE_DUPLICATES channels)
list(LENGTH channels channel_count)
if(NOT channel_count EQUAL 5)
  message(FATAL_ERROR "the first launch registered the channels ${channels}, not five")
endif()

notification_lines(${WORK}/second.jsonl later)
if(NOT "${later}" STREQUAL "")
  message(FATAL_ERROR "the launch an hour later booked again: ${later}")
endif()
file(READ ${WORK}/data/notification.dat record)
string(JSON first GET "${record}" firstTimePlay)
string(JSON last GET "${record}" lastTimePlay)
# One hour is 36000000000 ticks of 100 ns.
math(EXPR hour "${last} - ${first}")
if(NOT hour EQUAL 36000000000)
  message(FATAL_ERROR "the later launch did not move lastTimePlay one hour on: ${first} -> ${last}")
endif()

# Analytics reads the same local clock as the reminders: a launch fourteen days on is on day 15, as the
# end of its session says (sent by the launch after it).
run_launch(2026-03-16T10:00:00 ${WORK}/later.jsonl)
run_launch(2026-03-16T10:30:00 ${WORK}/after-later.jsonl)
foreach(launch second:1 after-later:15)
  string(REPLACE ":" ";" launch ${launch})
  list(GET launch 0 name)
  list(GET launch 1 day)
  file(STRINGS ${WORK}/${name}.jsonl ended REGEX "\"name\":\"end_session\",\"params\"")
  if(NOT ended MATCHES "\"RD\":\"${day}\"")
    message(FATAL_ERROR "the session before the ${name} launch reports the wrong retention day (not ${day}): ${ended}")
  endif()
endforeach()
