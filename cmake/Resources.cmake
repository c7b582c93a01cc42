# Resource scripts (.rc) are compiled by a standard resource compiler into the standard binary .res
# format and linked into the program as data, where the layer's resource part indexes them.
find_program(GLENMOOR_WINDRES NAMES x86_64-w64-mingw32-windres windres REQUIRED)

# glenmoor_add_resources(TARGET RCFILE [INCLUDE_DIRS dir...])
function(glenmoor_add_resources target rcfile)
  cmake_parse_arguments(ARG "" "" "INCLUDE_DIRS;DEPENDS" ${ARGN})
  get_filename_component(rc_abs ${rcfile} ABSOLUTE)
  get_filename_component(rc_name ${rcfile} NAME_WE)
  get_filename_component(rc_dir ${rc_abs} DIRECTORY)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${rc_name}.res)
  set(obj ${CMAKE_CURRENT_BINARY_DIR}/${rc_name}_res.o)
  set(incs -I${rc_dir})
  foreach(d ${ARG_INCLUDE_DIRS})
    list(APPEND incs -I${d})
  endforeach()
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${GLENMOOR_WINDRES} ${incs} -O res -i ${rc_abs} -o ${res}
    DEPENDS ${rc_abs} ${ARG_DEPENDS}
    WORKING_DIRECTORY ${rc_dir}
    COMMENT "Compiling resources ${rc_name}.rc")
  # Embed the .res bytes as a C array with known symbol names for the layer's resource index.
  set(cfile ${CMAKE_CURRENT_BINARY_DIR}/${rc_name}_res.c)
  add_custom_command(
    OUTPUT ${cfile}
    COMMAND ${CMAKE_COMMAND} -DIN=${res} -DOUT=${cfile} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedRes.cmake
    DEPENDS ${res} ${PROJECT_SOURCE_DIR}/cmake/EmbedRes.cmake)
  target_sources(${target} PRIVATE ${cfile})
endfunction()
