# The browser build of the program: zorvanta.js + zorvanta.wasm. scripts/web packs
# them with the page (app/web) and the content recompressed for the web into a
# folder a static host serves (scripts/web-pack); the page fetches the content
# into the in-memory file system, the menu's part before the first frame.
# Library functions SDL's audio and main loop call that emcc does not pull in
# by itself; in a file because a '$' does not survive the build tool's shell.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

target_link_options(zorvanta PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sMAXIMUM_MEMORY=${ZORVANTA_WEB_MAX_MEMORY}
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','IDBFS','UTF8ToString','addRunDependency','removeRunDependency']"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json)
