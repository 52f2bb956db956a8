# Which shared libraries a run loads, as the dynamic loader reports them (LD_DEBUG=files): a headless run
# that takes a screenshot loads neither SDL nor libnotify; a window run (SDL's dummy drivers) loads the
# window module, and SDL with it; a missing module is reported.
#   cmake -DQUELMAR=... -DWORK=... -P RunLoadedLibraries.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/shot.script "wait 1\nscreenshot shot.png\n")

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files ${QUELMAR} --headless --data-dir ${WORK}/data --script ${WORK}/shot.script
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_QUIET
  ERROR_VARIABLE loaded)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the headless run ended with status ${status}\n${loaded}")
endif()
if(NOT EXISTS ${WORK}/shot.png)
  message(FATAL_ERROR "the headless run wrote no screenshot")
endif()
# The loader's report is read at all: the rasterizer's font library is in it.
if(NOT loaded MATCHES "file=libfreetype")
  message(FATAL_ERROR "the loader reported no libfreetype; LD_DEBUG gave:\n${loaded}")
endif()
foreach(library libSDL2 libnotify libquelmar_window)
  if(loaded MATCHES "file=${library}")
    string(REGEX MATCH "[^\n]*file=${library}[^\n]*" line "${loaded}")
    message(FATAL_ERROR "a headless run loaded ${library}: ${line}")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
          ${QUELMAR} --data-dir ${WORK}/window-data --run-for 1
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_QUIET
  ERROR_VARIABLE loaded)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the window run ended with status ${status}\n${loaded}")
endif()
foreach(library libquelmar_window libSDL2)
  if(NOT loaded MATCHES "file=[^\n]*${library}")
    message(FATAL_ERROR "the window run did not load ${library}")
  endif()
endforeach()

# A window module that is not there: a clear line and status 1, not a crash.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QUELMAR_WINDOW_MODULE=${WORK}/no-such-module.so SDL_VIDEODRIVER=dummy
          ${QUELMAR} --data-dir ${WORK}/missing-data --run-for 1
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_QUIET
  ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR NOT errors MATCHES "cannot load the window module ${WORK}/no-such-module.so")
  message(FATAL_ERROR "a missing window module ended with status ${status}:\n${errors}")
endif()
