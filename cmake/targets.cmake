# The kinds of library of the tree, each with the one root its files name headers from, so that no
# CMakeLists says again where the headers are.

# A library of src/: vxl_library(NAME SOURCE...), STATIC; with no sources an INTERFACE library (of
# headers alone). Its files, and those of whatever links it, name a header of src/ by its path
# there ("formats/line_table.h").
function(vxl_library name)
  if(ARGN)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  endif()
endfunction()

# A library of tools/: vxl_tool_library(NAME SOURCE...), STATIC. Its files name a header of tools/
# by its path there ("shared/pbm/pbm_writer.h"); a header of src/ comes with the src/ library it
# links.
function(vxl_tool_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/tools)
endfunction()
