# Each layer's library compiles with the include flags of its own target, and those flags reach only its
# own folder and the folders below it. A probe that includes one header is compiled with each target's flags:
# the allowed ones must compile, the others must fail because the header is not found there.
#   cmake -DCOMPILER=... -DWORK=... -DSOURCE_DIR=... -DFLAGS_<layer>="dir|dir|..." -P CheckIncludeRoots.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# layer, header, whether it may include it
set(cases
  "engine|engine/core/Log.h|yes"
  "engine|app/core/ModeType.h|no"
  "engine|content/scenes/LaunchScene.h|no"
  "engine|platform/NativePlatform.h|no"
  "app|engine/core/Log.h|yes"
  "app|app/core/ModeType.h|yes"
  "app|content/scenes/LaunchScene.h|no"
  "app|platform/NativePlatform.h|no"
  "content|app/core/ModeType.h|yes"
  "content|content/scenes/LaunchScene.h|yes"
  "content|platform/NativePlatform.h|no"
  "platform|app/core/ModeType.h|yes"
  "platform|platform/NativePlatform.h|yes"
  "platform|content/scenes/LaunchScene.h|no")

set(problems "")
set(index 0)
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 layer)
  list(GET fields 1 header)
  list(GET fields 2 allowed)
  if(NOT DEFINED FLAGS_${layer} OR FLAGS_${layer} STREQUAL "")
    message(FATAL_ERROR "no include flags were given for the ${layer} layer")
  endif()
  string(REPLACE "|" ";" directories "${FLAGS_${layer}}")
  set(flags "")
  foreach(directory ${directories})
    list(APPEND flags "-I${directory}")
  endforeach()
  # Each probe in a folder of its own, so the include cannot be found beside it.
  math(EXPR index "${index} + 1")
  set(probe ${WORK}/probe-${index}/probe.cpp)
  file(WRITE ${probe} "#include \"${header}\"\nint main() { return 0; }\n")
  execute_process(
    COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${probe}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  if(allowed STREQUAL "yes" AND NOT status EQUAL 0)
    string(APPEND problems "${layer} cannot include ${header}, which it may:\n${errors}\n")
  elseif(allowed STREQUAL "no")
    if(status EQUAL 0)
      string(APPEND problems "${layer} can include ${header}, which lies above it or beside it\n")
    elseif(NOT errors MATCHES "${header}" OR NOT errors MATCHES "No such file")
      string(APPEND problems "${layer} including ${header} failed, but not for want of the header:\n${errors}\n")
    endif()
  endif()
endforeach()

# An include path climbing out with ../ would get past the roots.
foreach(layer engine app content platform)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(source ${sources})
    file(STRINGS ${source} climbing REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
    if(climbing)
      string(APPEND problems "${source} includes through a parent folder: ${climbing}\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
