# Resource scripts (.rc) are compiled by a standard resource compiler into the standard binary .res
# format and linked into the program as data, where the layer's resource part indexes them. The host C
# compiler preprocesses the script, so nothing but the script's own includes is read.
find_program(GLENMOOR_WINDRES NAMES x86_64-w64-mingw32-windres windres REQUIRED)

# glenmoor_add_resources(TARGET RCFILE [INCLUDE_DIRS dir...] [DEPENDS file...])
function(glenmoor_add_resources target rcfile)
  cmake_parse_arguments(ARG "" "" "INCLUDE_DIRS;DEPENDS" ${ARGN})
  get_filename_component(rc_abs ${rcfile} ABSOLUTE)
  get_filename_component(rc_name ${rcfile} NAME_WE)
  get_filename_component(rc_dir ${rc_abs} DIRECTORY)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(res ${out_dir}/${rc_name}.res)
  set(incs -I${rc_dir})
  foreach(d ${ARG_INCLUDE_DIRS})
    list(APPEND incs -I${d})
  endforeach()
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${GLENMOOR_WINDRES} --preprocessor=${CMAKE_C_COMPILER} --preprocessor-arg=-E
            --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED ${incs} -O res -i ${rc_abs} -o ${res}
    DEPENDS ${rc_abs} ${ARG_DEPENDS}
    WORKING_DIRECTORY ${rc_dir}
    COMMENT "Compiling resources ${rc_name}.rc"
    VERBATIM)
  # The .res bytes become a C array that registers itself with the layer when the module loads.
  set(cfile ${out_dir}/${rc_name}_res.c)
  add_custom_command(
    OUTPUT ${cfile}
    COMMAND ${CMAKE_COMMAND} -DIN=${res} -DOUT=${cfile} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedRes.cmake
    DEPENDS ${res} ${PROJECT_SOURCE_DIR}/cmake/EmbedRes.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${cfile})
  if(TARGET plat_resources)
    target_link_libraries(${target} PRIVATE plat_resources)
  endif()
endfunction()
