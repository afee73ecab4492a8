# Warnings are errors only when asked (CI and scripts/test ask): someone building
# from source with a newer compiler is not stopped by a warning it added.
option(ZORVANTA_WERROR "Treat compiler warnings as errors" OFF)

function(zorvanta_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<BOOL:${ZORVANTA_WERROR}>:-Werror>
    -Wno-missing-field-initializers
    # GCC 12 reports impossible overlaps inside std::string at -O3 (a known false positive).
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
  if(EMSCRIPTEN)
    # The browser build's libc++ 13 has coroutines only in std::experimental
    # (engine/core/Coroutine.h); its clang 14 notes at every co_await that this goes away in 15.
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
  endif()
  if(ZORVANTA_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    # Linked position-dependent: the undefined-behaviour checks leave a
    # descriptor with pointers for each check, and a position-independent program
    # relocates over a million of them at every start, a tenth of a second for
    # each of the hundreds of programs a test run starts.
    get_target_property(kind ${target} TYPE)
    if(kind STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE -fsanitize=address,undefined -no-pie)
    else()
      target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
  endif()
endfunction()
