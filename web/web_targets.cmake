# The two WebAssembly builds of the reader: the headless host under Node (vxlorva-node.js, the
# same program as the native headless one, for the tests), and the site for a browser in
# build/web/: index.html with vxlorva.js, vxlorva.wasm and the data pack in vxlorva.data.

vxl_reader_executable(vxlorva-node CHOICE vxl_host_choice_headless)
set_target_properties(vxlorva-node PROPERTIES SUFFIX .js)
# Node reads and writes the real files (the data pack in the current folder, screenshots, logs),
# and the program's exit code becomes the process's.
target_link_options(vxlorva-node PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node)

set(VXL_SITE_DIR ${PROJECT_BINARY_DIR}/../web CACHE PATH "Where the site is written")
vxl_reader_executable(vxlorva-browser CHOICE vxl_host_choice_browser)
set_target_properties(vxlorva-browser PROPERTIES OUTPUT_NAME vxlorva SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${VXL_SITE_DIR})
# The program's blocking key read and its delay yield to the browser through Asyncify: the page
# sleeps between wait points. The data pack is the native build's, packed as the site's .data.
target_link_options(vxlorva-browser PRIVATE
  -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['vxl_page_sleep']" -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  --preload-file ${VXL_RUN_DIR}@/)
# The page around it, copied whenever one of its files changes.
set(vxl_page_copies)
foreach(file IN ITEMS index.html page.js page.css)
  add_custom_command(OUTPUT ${VXL_SITE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${file} ${VXL_SITE_DIR}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${file})
  list(APPEND vxl_page_copies ${VXL_SITE_DIR}/${file})
endforeach()
add_custom_target(vxl_site_page ALL DEPENDS ${vxl_page_copies})
file(GLOB_RECURSE vxl_pack_files CONFIGURE_DEPENDS ${VXL_RUN_DIR}/*)
set_property(TARGET vxlorva-browser APPEND PROPERTY LINK_DEPENDS ${vxl_pack_files})
