# Which shared libraries a run loads, as the dynamic loader reports them (LD_DEBUG=files): a headless run
# that takes a screenshot loads neither SDL nor libnotify, nor the video module and its codec libraries; nor
# does a later headless launch that waits on home; a headless run that sets off the bomb loads the video
# module (and libvpx with it, never FFmpeg's libraries) when the explosion clip opens, and plays the clip's
# sound; a window run (SDL's
# dummy drivers) loads the window module, and SDL with it; a missing module is reported.
#   cmake -DQUELMAR=... -DWORK=... -DFIRST_LAUNCH=launch_to_welcome.script -P RunLoadedLibraries.cmake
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
# Fails when the loader's report `loaded` of the run `what` names one of the libraries after it.
function(expect_not_loaded what loaded)
  foreach(library ${ARGN})
    if(loaded MATCHES "file=[^\n]*${library}")
      string(REGEX MATCH "[^\n]*file=[^\n]*${library}[^\n]*" line "${loaded}")
      message(FATAL_ERROR "${what} loaded ${library}: ${line}")
    endif()
  endforeach()
endfunction()
expect_not_loaded("a headless run" "${loaded}" libSDL2 libnotify libquelmar_window libquelmar_video libvpx
                  libavcodec libavformat)

# A later launch on the same data directory, left on home for ten seconds.
execute_process(
  COMMAND ${QUELMAR} --headless --data-dir ${WORK}/home-data --script ${FIRST_LAUNCH}
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_QUIET
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the first launch ${FIRST_LAUNCH} ended with status ${status}\n${errors}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files ${QUELMAR} --headless --data-dir ${WORK}/home-data --run-for 10
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_QUIET
  ERROR_VARIABLE loaded)
if(NOT status EQUAL 0 OR NOT loaded MATCHES "file=libc\\.so")
  message(FATAL_ERROR "the headless run on home ended with status ${status}\n${loaded}")
endif()
expect_not_loaded("a headless run on home" "${loaded}" libquelmar_video libvpx libavcodec libavformat libSDL2)
# Without a screenshot it paints nothing: neither the paint module nor its font and picture libraries.
expect_not_loaded("a headless run without a screenshot" "${loaded}" libquelmar_paint libfreetype libharfbuzz
                  libpng16 libjpeg)

# The bomb set off at 5 s: the explosion popup opens its clip.
file(WRITE ${WORK}/bomb.script [=[
remote inter_welcome false
remote inter_home_category false
remote inter_category_item false
wait 6.5
tap LanguagePopup/en-US
tap LanguagePopup/nextButton
wait 1.5
tap WelcomeView/nextButton
wait 1
tap SelectModeView/Bomb
wait 1
tap SelectPreviewItemView/Item1
wait 1
expect-view BombGameView
tap BombGameView/startButton
wait 5
expect-popup BombExplosionPopup
wait 2
quit
]=])
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files ${QUELMAR} --headless --data-dir ${WORK}/bomb-data
          --trace ${WORK}/bomb-trace.jsonl --script ${WORK}/bomb.script
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE status
  OUTPUT_QUIET
  ERROR_VARIABLE loaded)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the bomb run ended with status ${status}\n${loaded}")
endif()
foreach(library libquelmar_video libvpx libopus)
  if(NOT loaded MATCHES "file=[^\n]*${library}")
    message(FATAL_ERROR "the bomb run did not load ${library}")
  endif()
endforeach()
# The clip's decoders are small libraries of their own: none of FFmpeg's, which pull in about 220 more.
expect_not_loaded("the headless bomb run" "${loaded}" libSDL2 libquelmar_window libavcodec libavformat libavutil
                  libswscale)
# The clip was decoded, not only its module loaded: its sound track played.
file(READ ${WORK}/bomb-trace.jsonl trace)
if(NOT trace MATCHES "\"clip\": *\"Assets/SFX/Bomb/Bomb_Explosion.wav\"[^\n]*\"group\": *\"Video\"")
  message(FATAL_ERROR "the bomb run played no sound from its clip; the trace:\n${trace}")
endif()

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

# Painting (the rasterizer with its font and picture libraries) is a module of its own, loaded by the first
# screenshot. The window run above named it as the window module's dependency.
if(NOT loaded MATCHES "file=[^\n]*libquelmar_paint")
  message(FATAL_ERROR "the window run did not load libquelmar_paint")
endif()
file(MAKE_DIRECTORY ${WORK}/paint ${WORK}/nopaint ${WORK}/window-paint)
# A screenshot loads the module, and its fonts with it.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files ${QUELMAR} --headless --data-dir ${WORK}/paint-data
          --script ${WORK}/shot.script
  WORKING_DIRECTORY ${WORK}/paint
  RESULT_VARIABLE status
  OUTPUT_QUIET
  ERROR_VARIABLE loaded)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/paint/shot.png)
  message(FATAL_ERROR "the headless screenshot run ended with status ${status} and no shot.png\n${loaded}")
endif()
foreach(library libquelmar_paint libfreetype)
  if(NOT loaded MATCHES "file=[^\n]*${library}")
    message(FATAL_ERROR "the headless screenshot run did not load ${library}")
  endif()
endforeach()
# A paint module that is not there: the screenshot fails the script with one clear line, as any failed
# screenshot does.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QUELMAR_PAINT_MODULE=missing ${QUELMAR} --headless --data-dir ${WORK}/nopaint-data
          --script ${WORK}/shot.script
  WORKING_DIRECTORY ${WORK}/nopaint
  RESULT_VARIABLE status
  OUTPUT_QUIET
  ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR NOT errors MATCHES "line 2 \\(screenshot shot.png\\): cannot load the paint module missing: "
   OR EXISTS ${WORK}/nopaint/shot.png)
  message(FATAL_ERROR "a missing paint module ended with status ${status}:\n${errors}")
endif()
# In the window the painter is already loaded with the window module; its screenshot uses that copy and
# looks for no second one.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY QUELMAR_PAINT_MODULE=missing
          SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ${QUELMAR} --data-dir ${WORK}/window-paint-data
          --script ${WORK}/shot.script
  WORKING_DIRECTORY ${WORK}/window-paint
  RESULT_VARIABLE status
  OUTPUT_QUIET
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/window-paint/shot.png)
  message(FATAL_ERROR "the window's screenshot ended with status ${status}:\n${errors}")
endif()
