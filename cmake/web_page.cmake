# The browser build's page: the game as throttle-rush.js/.wasm/.worker.js, the packed files
# in throttle-rush.data (the level data where an installed game keeps it, the interface font
# where the desktop's fallback looks for it), and index.html with its loader beside them.
set(THROTTLE_WEB_FONTS /usr/share/fonts/truetype/dejavu CACHE PATH
  "Folder with DejaVuSans.ttf and DejaVuSans-Bold.ttf, packed into the page")
set(font_folder /usr/share/fonts/truetype/dejavu)
set(web_link_options
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  # Workers are started before main: a thread cannot start while the main thread waits for it.
  -sPTHREAD_POOL_SIZE=6
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,addRunDependency,removeRunDependency
  -sEXIT_RUNTIME=0
  # SDL's web audio starts its sound on the first key, click or touch with these (kept in a
  # file: their names begin with a dollar sign, which the build tools would expand).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/sdl_audio_functions.json
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/data@/usr/share/throttle-rush"
  "SHELL:--preload-file ${THROTTLE_WEB_FONTS}/DejaVuSans.ttf@${font_folder}/DejaVuSans.ttf"
  "SHELL:--preload-file ${THROTTLE_WEB_FONTS}/DejaVuSans-Bold.ttf@${font_folder}/DejaVuSans-Bold.ttf")
target_link_options(throttle-rush PRIVATE ${web_link_options})
set_target_properties(throttle-rush PROPERTIES SUFFIX .js)
foreach(page_file index.html loader.js)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/${page_file} ${CMAKE_CURRENT_BINARY_DIR}/${page_file}
    COPYONLY)
endforeach()
