# The build's copy of the Flash emulator (platform/flash/copyemulator.cmake), run as the build
# runs it: an emulator installed after the configure step arrives with the next build, a new
# version replaces the old copy, an unchanged one is not copied again, and a removed one goes.
# cmake -DSCRIPT=<copyemulator.cmake> -DWORK=<scratch folder> -P tst_copyemulator.cmake
set(src "${WORK}/src")
set(dst "${WORK}/bin/ruffle")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(build)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${src} -DTARGET=${dst} -P ${SCRIPT}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the copy step failed: ${out}")
  endif()
endfunction()

# expect("what it proves" <condition words...>)
function(expect what)
  if(${ARGN})
    message(STATUS "PASS: ${what}")
  else()
    message(FATAL_ERROR "FAIL: ${what}")
  endif()
endfunction()

build()
expect("no emulator installed: nothing beside the programs" NOT EXISTS "${dst}")

file(WRITE "${src}/ruffle.js" "window.RufflePlayer = {};")
file(WRITE "${src}/package.json" "{\"version\":\"0.6.0\"}")
file(WRITE "${src}/aaaa.wasm" "wasm 1")
build()
expect("installed after the configure step: the next build copies it"
       EXISTS "${dst}/ruffle.js" AND EXISTS "${dst}/aaaa.wasm")

file(WRITE "${dst}/marker" "left by the test")
build()
expect("unchanged emulator: not copied again" EXISTS "${dst}/marker")

file(WRITE "${src}/package.json" "{\"version\":\"0.7.0\"}")
file(REMOVE "${src}/aaaa.wasm")
file(WRITE "${src}/bbbb.wasm" "wasm 2")
build()
expect("another version: the copy is replaced whole"
       EXISTS "${dst}/bbbb.wasm" AND NOT EXISTS "${dst}/aaaa.wasm" AND NOT EXISTS "${dst}/marker")

file(REMOVE_RECURSE "${src}")
build()
expect("emulator removed: the copy goes too" NOT EXISTS "${dst}")
