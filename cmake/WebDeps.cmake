# The web build's font and picture libraries (zlib, libpng, FreeType, HarfBuzz, libjpeg-turbo), built for
# WebAssembly by scripts/web-deps into a prefix outside the checkout. Include this after project() under
# emcmake and before platform/render: its pkg_check_modules call then finds these instead of the
# machine's own libraries, with no change of its own. The prefix holds static archives, and its .pc files
# name every archive a link needs under plain `--libs`.
#
# QUELMAR_WEB_DEPS_PREFIX, when given, names the prefix; otherwise `scripts/web-deps --print-prefix` does,
# asked afresh at every configure so that a new Debian or emscripten version is noticed.

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "WebDeps.cmake is for the WebAssembly build (configure it with emcmake)")
endif()

if(QUELMAR_WEB_DEPS_PREFIX)
  set(_web_deps_prefix "${QUELMAR_WEB_DEPS_PREFIX}")
else()
  execute_process(
    COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../scripts/web-deps" --print-prefix
    OUTPUT_VARIABLE _web_deps_prefix
    ERROR_VARIABLE _web_deps_error
    RESULT_VARIABLE _web_deps_status
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
  if(NOT _web_deps_status EQUAL 0)
    message(FATAL_ERROR "The web libraries are not built: ${_web_deps_error}\n"
                        "Run scripts/web-deps (or make web-deps) first.")
  endif()
endif()

if(NOT EXISTS "${_web_deps_prefix}/web-deps.txt")
  message(FATAL_ERROR "${_web_deps_prefix} is not a complete web-deps prefix; run scripts/web-deps")
endif()
message(STATUS "Web libraries: ${_web_deps_prefix}")

# A build folder configured before against another prefix (an older version), or before this file was
# part of it, forgets what it found: pkg-config's results and every cached path into the old prefix.
if(NOT DEFINED CACHE{QUELMAR_WEB_DEPS_CONFIGURED} OR NOT QUELMAR_WEB_DEPS_CONFIGURED STREQUAL _web_deps_prefix)
  get_cmake_property(_web_deps_cached CACHE_VARIABLES)
  foreach(_web_deps_name IN LISTS _web_deps_cached)
    set(_web_deps_at -1)
    if(QUELMAR_WEB_DEPS_CONFIGURED)
      string(FIND "$CACHE{${_web_deps_name}}" "${QUELMAR_WEB_DEPS_CONFIGURED}" _web_deps_at)
    endif()
    if(_web_deps_name MATCHES "^(__pkg_config_checked_|pkgcfg_lib_)" OR _web_deps_at GREATER -1)
      unset(${_web_deps_name} CACHE)
    endif()
  endforeach()
  unset(_web_deps_cached)
  unset(_web_deps_name)
  unset(_web_deps_at)
endif()
set(QUELMAR_WEB_DEPS_CONFIGURED "${_web_deps_prefix}" CACHE INTERNAL "The web libraries' prefix of the last configure")

# pkg-config reads only the prefix's .pc files, never the machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${_web_deps_prefix}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# Emscripten's toolchain confines find_library and find_path to its sysroot; the prefix is a second root,
# so the archives pkg-config names are found where they are (and the libraries' CMake files too).
list(APPEND CMAKE_FIND_ROOT_PATH "${_web_deps_prefix}")
list(APPEND CMAKE_PREFIX_PATH "${_web_deps_prefix}")
set(QUELMAR_WEB_DEPS_DIR "${_web_deps_prefix}")

unset(_web_deps_prefix)
unset(_web_deps_error)
unset(_web_deps_status)
