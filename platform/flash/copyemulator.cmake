# Run at every build (cmake -P): copies the Ruffle emulator from SOURCE to TARGET when it is
# there and differs from the copy, so that installing it later needs a build, not a configure.
# Without it the player starts and says that its emulator is missing.
if(NOT EXISTS "${SOURCE}/ruffle.js")
  if(EXISTS "${TARGET}")
    file(REMOVE_RECURSE "${TARGET}")
  endif()
  message(STATUS "Ruffle is missing (${SOURCE}): run scripts/install-deps.sh; "
                 "vemo_flashplayer plays nothing and the tests that play movies are skipped.")
  return()
endif()
file(READ "${SOURCE}/package.json" source_package)
set(target_package "")
if(EXISTS "${TARGET}/package.json" AND EXISTS "${TARGET}/ruffle.js")
  file(READ "${TARGET}/package.json" target_package)
endif()
if(NOT source_package STREQUAL target_package)
  message(STATUS "Copying the Ruffle emulator beside the programs")
  file(REMOVE_RECURSE "${TARGET}")
  file(COPY "${SOURCE}/" DESTINATION "${TARGET}")
endif()
