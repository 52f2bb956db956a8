# Settings of the browser build, read by the top CMakeLists.txt under emcmake (the `web` preset).
# Debian's emscripten brings its own C and C++ runtimes; anything else comes as headers from Debian
# (nlohmann's JSON) or is built for wasm by scripts/web-deps (the rasterizer's libraries).

# Wasm tail calls: our Task's symmetric transfer needs them (Debian's chromium and node 20 run them).
# Emscripten's own exception handling: libpng and libjpeg report errors with setjmp, which this
# emscripten cannot mix with wasm's native exceptions in one function.
add_compile_options(-mtail-call -fexceptions)
add_link_options(-mtail-call -fexceptions)
# Wasm's 128-bit vectors (every browser with tail calls has them): the rasterizer's SSE2 loops compile to
# them through emscripten's SSE2 header.
add_compile_options(-msimd128 -msse2)
add_link_options(-msimd128)
# The coroutine types come from std::experimental (compat/coroutine); this compiler says so at every use.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# This libc++ has only <experimental/coroutine>; compat/ gives the standard names.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)

# nlohmann's JSON is header-only: Debian's copy, through a folder holding only it, so the host's other
# headers never mix with emscripten's.
set(QUELMAR_WEB_JSON_INCLUDE ${CMAKE_BINARY_DIR}/web-json-include)
file(MAKE_DIRECTORY ${QUELMAR_WEB_JSON_INCLUDE})
if(NOT EXISTS ${QUELMAR_WEB_JSON_INCLUDE}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${QUELMAR_WEB_JSON_INCLUDE}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${QUELMAR_WEB_JSON_INCLUDE})
# No threads in the page (it must run from a plain static server, without cross-origin isolation).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Where the page's file system holds the content's data files and the generated asset folder.
set(QUELMAR_WEB_CONTENT_DIR /content)
add_library(quelmar_assets_dir INTERFACE)
target_compile_definitions(quelmar_assets_dir INTERFACE QUELMAR_ASSET_DIR="/assets")
# The native build whose generator made the asset folder the page packages (make web sets it).
set(QUELMAR_WEB_ASSETS "" CACHE PATH "The generated asset folder of a native build")
