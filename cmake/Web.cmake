# The browser build of the program: zorvanta.js + .wasm + .data (the assets),
# loaded by our own page (app/web), which is copied beside them.
# Library functions SDL's audio and main loop call that emcc does not pull in
# by itself; in a file because a '$' does not survive the build tool's shell.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

target_link_options(zorvanta PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sMAXIMUM_MEMORY=${ZORVANTA_WEB_MAX_MEMORY}
  -sENVIRONMENT=web
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS','IDBFS','UTF8ToString']"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
set_property(TARGET zorvanta APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/index.html)

file(GLOB ZV_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*)
foreach(f ${ZV_PAGE_FILES})
  get_filename_component(name ${f} NAME)
  add_custom_command(TARGET zorvanta POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} $<TARGET_FILE_DIR:zorvanta>/${name})
endforeach()
