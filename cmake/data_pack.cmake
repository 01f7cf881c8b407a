# The data pack's files as the build names them, from the one list the program opens and the
# generators write (src/formats/data_pack.h).
set(vxl_data_pack_list ${PROJECT_SOURCE_DIR}/src/formats/data_pack.h)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vxl_data_pack_list})

# VARIABLE: the files of the ARRAY of data_pack.h (kTitlePictures, kLongClips, kStepClips) as paths
# under VXL_RUN_DIR, in the list's order.
function(vxl_data_pack_files variable array)
  file(READ ${vxl_data_pack_list} list)
  string(REGEX MATCH "${array}{[^}]*}" items "${list}")
  if(NOT items)
    message(FATAL_ERROR "src/formats/data_pack.h has no list ${array}")
  endif()
  string(REGEX MATCHALL "\"[^\"]+\"" names "${items}")
  set(files)
  foreach(name IN LISTS names)
    string(REPLACE "\"" "" name "${name}")
    string(REPLACE "\\\\" "/" name "${name}")
    list(APPEND files ${VXL_RUN_DIR}/${name})
  endforeach()
  set(${variable} ${files} PARENT_SCOPE)
endfunction()
