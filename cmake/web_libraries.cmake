# The browser build's libraries: SDL2 and SQLite built for WebAssembly from Debian's source
# packages, and the header-only libraries, all in the folder scripts/build-web.sh fills.
# Nothing here looks in the host's /usr: its C library headers would shadow the browser's.
set(THROTTLE_WEB_DEPS "" CACHE PATH "Folder with the browser build's include/ and lib/")
if(NOT EXISTS "${THROTTLE_WEB_DEPS}/lib/libSDL2.a" OR
   NOT EXISTS "${THROTTLE_WEB_DEPS}/lib/libsqlite3.a")
  message(FATAL_ERROR "THROTTLE_WEB_DEPS (${THROTTLE_WEB_DEPS}) has no libSDL2.a or libsqlite3.a: "
    "build the browser version with scripts/build-web.sh")
endif()

# Threads: the sounds are made on a worker, as on the desktop.
add_compile_options(-pthread -fexceptions
  # libc++ 13 keeps coroutines under std::experimental, which clang 14 calls deprecated.
  -Wno-deprecated-experimental-coroutine)
# What the browser's C and C++ libraries lack or name otherwise (floating-point from_chars,
# PAGE_SIZE), set right before every C++ file.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:CXX>:-include${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/libc_compat.h>")
add_link_options(-pthread -fexceptions)

set(web_include ${THROTTLE_WEB_DEPS}/include)

add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE ${web_include})
target_link_libraries(SQLite::SQLite3 INTERFACE ${THROTTLE_WEB_DEPS}/lib/libsqlite3.a)

foreach(header_only nlohmann_json::nlohmann_json CLI11::CLI11 glm::glm)
  add_library(${header_only} INTERFACE IMPORTED)
  target_include_directories(${header_only} INTERFACE ${web_include})
endforeach()

# Not a system folder: Emscripten's own older SDL headers sit in the system path before it.
add_library(web_sdl2 INTERFACE)
target_include_directories(web_sdl2 INTERFACE ${web_include}/SDL2)
target_link_libraries(web_sdl2 INTERFACE ${THROTTLE_WEB_DEPS}/lib/libSDL2.a)
add_library(web::sdl2 ALIAS web_sdl2)

# The stb parts the desktop takes from Debian's shared library are compiled in; the GL header
# the renderer includes is the browser's WebGL 2 (OpenGL ES 3.0) one.
add_library(web_stb STATIC ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/sdl/web/stb_parts.c)
target_include_directories(web_stb PUBLIC ${web_include}/stb
  ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/sdl/web/include)
add_library(web::stb ALIAS web_stb)
