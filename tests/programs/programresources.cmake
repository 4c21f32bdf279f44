# vemo_add_resource_test(test program): a test that links what the program links, sets up every
# compiled-in resource tree of it (its static libraries' trees, and the shared libraries the built
# program really needs), and opens each ":/" name the program's sources use.

# The project's own libraries a target is made of, depth first, each once.
function(vemo_collect_libraries target out)
  set(seen ${${out}})
  get_target_property(direct ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(lib IN LISTS direct interface)
    if(NOT TARGET ${lib} OR lib IN_LIST seen)
      continue()
    endif()
    get_target_property(imported ${lib} IMPORTED)
    if(imported)
      continue()
    endif()
    list(APPEND seen ${lib})
    set(${out} ${seen})
    vemo_collect_libraries(${lib} ${out})
    set(seen ${${out}})
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Absolute paths of a target's sources with the given extensions.
function(vemo_target_files target extensions out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(files)
  foreach(source IN LISTS sources)
    get_filename_component(ext ${source} LAST_EXT)
    if(NOT ext IN_LIST extensions)
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
    list(APPEND files ${path})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The resource lists (.qrc) a target compiles: its own and those rcc is run on by hand
# (a generated qrc_NAME.cpp beside its NAME.qrc).
function(vemo_target_qrcs target out)
  vemo_target_files(${target} ".qrc" qrcs)
  vemo_target_files(${target} ".cpp" sources)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME_WE)
    if(name MATCHES "^qrc_(.+)$")
      get_filename_component(dir ${source} DIRECTORY)
      list(APPEND qrcs ${dir}/${CMAKE_MATCH_1}.qrc)
    endif()
  endforeach()
  set(${out} ${qrcs} PARENT_SCOPE)
endfunction()

# vemo_add_resource_test(test program [PICTURES_ONLY]): PICTURES_ONLY checks that each name
# stands for one picture, not that every name the sources use opens.
function(vemo_add_resource_test test program)
  cmake_parse_arguments(ARG "PICTURES_ONLY" "" "" ${ARGN})
  set(pictures_only 0)
  if(ARG_PICTURES_ONLY)
    set(pictures_only 1)
  endif()
  set(libraries)
  vemo_collect_libraries(${program} libraries)
  vemo_target_files(${program} ".cpp;.h;.ui" scanned)
  vemo_target_qrcs(${program} compiled)
  set(inits "")
  set(uses_webchannel 0)
  foreach(lib IN LISTS libraries)
    vemo_target_qrcs(${lib} lib_qrcs)
    list(APPEND compiled ${lib_qrcs})
    get_target_property(linked ${lib} LINK_LIBRARIES)
    get_target_property(linked_interface ${lib} INTERFACE_LINK_LIBRARIES)
    if("Qt5::WebChannel" IN_LIST linked OR "Qt5::WebChannel" IN_LIST linked_interface)
      set(uses_webchannel 1)   # Qt's channel script lives in its module, set up with the first channel
    endif()
    get_target_property(type ${lib} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      continue()   # shared libraries register their trees when loaded, object libraries when linked
    endif()
    vemo_target_files(${lib} ".cpp;.h;.ui" files)
    list(APPEND scanned ${files})
    vemo_target_files(${lib} ".qrc" qrcs)
    foreach(qrc IN LISTS qrcs)
      get_filename_component(name ${qrc} NAME_WE)
      string(APPEND inits "    Q_INIT_RESOURCE(${name});\n")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES scanned)
  string(REPLACE ";" "\\n" scanned_text "${scanned}")
  list(REMOVE_DUPLICATES compiled)
  string(REPLACE ";" "\\n" compiled_text "${compiled}")
  set(header ${CMAKE_CURRENT_BINARY_DIR}/${test}_program.h)
  file(WRITE ${header}.in
    "// Written by tests/programs/programresources.cmake for ${program}.\n"
    "#include <QtGlobal>\n"
    "static const char programName[] = \"${program}\";\n"
    "#define PROGRAM_USES_WEBCHANNEL ${uses_webchannel}\n"
    "#define PROGRAM_PICTURES_ONLY ${pictures_only}\n"
    "static const char programSources[] = \"${scanned_text}\";\n"
    "static const char programQrcs[] = \"${compiled_text}\";\n"
    "static void initProgramResources()\n{\n${inits}}\n")
  configure_file(${header}.in ${header} COPYONLY)
  vemo_add_test(${test} SOURCES ${CMAKE_SOURCE_DIR}/tests/programs/tst_programresources.cpp QT Widgets)
  target_link_libraries(${test} PRIVATE $<TARGET_PROPERTY:${program},LINK_LIBRARIES>)
  target_include_directories(${test} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
  target_compile_definitions(${test} PRIVATE PROGRAM_HEADER="${test}_program.h"
                                             PROGRAM_FILE="$<TARGET_FILE:${program}>")
  add_dependencies(${test} ${program})
endfunction()
