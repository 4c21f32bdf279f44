# One place that says how a library, a program and a test are declared.

# vemo_add_library(name [SHARED] SOURCES ... [QT Widgets Network ...] [LIBS other ...])
# Headers of a library are found by file name from every target that links it.
function(vemo_add_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;QT;LIBS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  set(qt_targets Qt5::Core)
  foreach(module IN LISTS ARG_QT)
    list(APPEND qt_targets Qt5::${module})
  endforeach()
  target_link_libraries(${name} PUBLIC ${qt_targets} ${ARG_LIBS})
endfunction()

# vemo_add_program(name SOURCES ... [QT ...] [LIBS ...])
function(vemo_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;QT;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set(qt_targets Qt5::Core)
  foreach(module IN LISTS ARG_QT)
    list(APPEND qt_targets Qt5::${module})
  endforeach()
  target_link_libraries(${name} PRIVATE ${qt_targets} ${ARG_LIBS})
endfunction()

# Environment every test runs with, so that a test also runs alone from ctest -R.
set(VEMO_TEST_RUNTIME_DIR ${CMAKE_BINARY_DIR}/xdg-runtime)
file(MAKE_DIRECTORY ${VEMO_TEST_RUNTIME_DIR})
file(CHMOD ${VEMO_TEST_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(VEMO_STANDIN_DIR ${CMAKE_BINARY_DIR}/standin)
set(VEMO_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen"
  "QTWEBENGINE_DISABLE_SANDBOX=1"
  "QT_QUICK_BACKEND=software"
  "XDG_RUNTIME_DIR=${VEMO_TEST_RUNTIME_DIR}"
  "VEMO_SERVICES_INI=${VEMO_STANDIN_DIR}/services.ini"
  "VEMO_STANDIN_DIR=${VEMO_STANDIN_DIR}"
  "VEMO_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
  # No session bus: one that GDBus autolaunched on a test's private X server dies with that
  # server and ends the test with SIGTERM.
  "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/vemo-test-no-session-bus")

# vemo_add_test(tst_name SOURCES ... [QT ...] [LIBS ...] [FIXTURES standin] [TIMEOUT s] [SERVES_SHARE]
#               [COUNTING_VIEW])
# FIXTURES names CTest fixtures the test needs (for example the local platform stand-in).
# SERVES_SHARE: the test serves a Samba share to FUSE clients of its own (TestShareServer).
# COUNTING_VIEW: the test counts file calls through a view of a folder (tests/core/countingview.h).
function(vemo_add_test name)
  cmake_parse_arguments(ARG "SERVES_SHARE;COUNTING_VIEW" "TIMEOUT" "SOURCES;QT;LIBS;FIXTURES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set(qt_targets Qt5::Core Qt5::Test)
  foreach(module IN LISTS ARG_QT)
    list(APPEND qt_targets Qt5::${module})
  endforeach()
  target_link_libraries(${name} PRIVATE ${qt_targets} ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    VEMO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VEMO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  # Each test program in a folder of its own: what the shell keeps beside its program (user data,
  # records, settings) is then the test's own, and tests running side by side do not share it.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testbin/${name})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${VEMO_TEST_ENVIRONMENT}" TIMEOUT ${ARG_TIMEOUT})
  if(ARG_FIXTURES)
    # Tests of one fixture share its server state (fault switches, request log): one at a time.
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${ARG_FIXTURES}")
    set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK ${ARG_FIXTURES})
  endif()
  if(ARG_SERVES_SHARE)
    # Several programs each serving a share at once, with their clients, make smbnetfs drop its
    # connection for seconds, failing every step meanwhile: one such program at a time.
    set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK samba_share)
  endif()
  if(ARG_COUNTING_VIEW)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/core)
    target_compile_definitions(${name} PRIVATE VEMO_COUNTING_VIEW_PROGRAM="$<TARGET_FILE:countingviewfs>")
    add_dependencies(${name} countingviewfs)
  endif()
endfunction()
