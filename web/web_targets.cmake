# The two WebAssembly builds of the reader: the headless host under Node (vxlorva-node.js, the
# same program as the native headless one, for the tests), and the site for a browser in
# build/web/: index.html with vxlorva.js, vxlorva.wasm and the data pack a file at a time in data/.

vxl_reader_executable(vxlorva-node CHOICE vxl_host_choice_headless)
set_target_properties(vxlorva-node PROPERTIES SUFFIX .js)
# Node reads and writes the real files (the data pack in the current folder, screenshots, logs),
# and the program's exit code becomes the process's.
target_link_options(vxlorva-node PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node)

set(VXL_SITE_DIR ${PROJECT_BINARY_DIR}/../web CACHE PATH "Where the site is written")
vxl_reader_executable(vxlorva-browser CHOICE vxl_host_choice_browser ENTRY page_main.cpp)
# Linked whole into browser/ of the build; the site gets it split in two (below).
set_target_properties(vxlorva-browser PROPERTIES OUTPUT_NAME vxlorva SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/browser)
# The program's blocking key read and its delay yield to the browser through Asyncify: the page
# sleeps between wait points, and while it fetches a file of the data pack the program is about to
# open. The page writes the pack's files into the program's file system itself (web/tools/web_site.js
# lays them out in the site's data/ folder), the first screen's first, so nothing is packed here.
# Asyncify has to be able to unwind every function that may be on the stack at a sleep; with
# exceptions thrown through JavaScript that is nearly every function. The C++ library's streams,
# locales, file system, printf, strings, containers and number conversions never are (none of them
# calls back into the program's waits or file opens), and leaving them out makes the program a
# fifth smaller, which the first frame waits on. Nor is the catalogue of the volumes (addresses,
# cross-references, search and its stemmer), which reads what is already in the file system.
set(vxl_never_asleep
  catalogue::* english_UTF_8_* sb_stemmer* SN_* std::__2::unordered_map* std::__2::__bit_iterator*
  std::__2::num_get* std::__2::num_put* std::__2::money_get* std::__2::money_put* std::__2::time_get*
  std::__2::time_put* std::__2::codecvt* std::__2::locale* std::__2::ctype* std::__2::basic_filebuf*
  std::__2::basic_streambuf* std::__2::basic_ostream* std::__2::basic_istream* std::__2::basic_ios*
  std::__2::ios_base* std::__2::__stdinbuf* std::__2::__stdoutbuf* std::__2::basic_stringbuf*
  std::__2::numpunct* std::__2::moneypunct* std::__2::__fs::* std::__2::__num_get* std::__2::__num_put*
  std::__2::__time_get* std::__2::__money_put* std::__2::__money_get* *printf* *scanf* __floatscan fmt_fp
  std::__2::basic_string* std::__2::vector* std::__2::__vector_base* std::__2::__tree* std::__2::map*
  std::__2::__hash_table* std::__2::deque* std::__2::__deque_base* std::__2::__split_buffer* std::__2::to_string*
  std::__2::to_chars* std::__2::__shared* std::__2::shared_ptr*
  host::pageTextLines* host::ReaderNews::* platform::TextLayer::* host::runTextUtf8* host::cp437ToUtf8*
  lbm::GlyphDrawer::* std::__2::__stable_sort* std::__2::stable_sort* std::__2::__insertion_sort* std::__2::__sort*)
list(JOIN vxl_never_asleep "','" vxl_never_asleep)
target_link_options(vxlorva-browser PRIVATE
  -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['vxl_page_sleep','vxl_page_fetch_file']" "-sASYNCIFY_REMOVE=['${vxl_never_asleep}']"
  # emmalloc: a smaller allocator than dlmalloc, and the page allocates little.
  -sMALLOC=emmalloc -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1
  # The JavaScript takes only what the page gives it, and decodes text with the browser's own decoder.
  -sTEXTDECODER=2
  "-sINCOMING_MODULE_JS_API=['arguments','print','printErr','onExit','onAbort','preRun','onRuntimeInitialized','instantiateWasm']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','UTF8ToString','stringToUTF8','lengthBytesUTF8']"
  # The page's search calls the program's (src/host/browser/browser_search.cpp).
  "-sEXPORTED_FUNCTIONS=['_main','_vxl_links_query_buffer','_vxl_links_search','_vxl_links_mark_words']")
# The site's program in two: vxlorva.wasm with every function that runs from the start to the title
# screen's first key read, which the first frame waits for, and vxlorva-rest.wasm with the rest,
# which the page loads after the first frame (web/tools/web_split.js says how).
file(GLOB_RECURSE vxl_pack_files CONFIGURE_DEPENDS ${VXL_RUN_DIR}/*)
set(vxl_split_script ${PROJECT_SOURCE_DIR}/web/tools/web_split.js)
set(vxl_program_files ${VXL_SITE_DIR}/vxlorva.js ${VXL_SITE_DIR}/vxlorva.wasm ${VXL_SITE_DIR}/vxlorva-rest.wasm)
add_custom_command(OUTPUT ${vxl_program_files}
  COMMAND node ${vxl_split_script} $<TARGET_FILE:vxlorva-browser> ${VXL_SITE_DIR} --pack ${VXL_RUN_DIR}
          --work ${PROJECT_BINARY_DIR}/browser/split
  DEPENDS ${vxl_split_script} vxlorva-browser ${vxl_pack_files}
  COMMENT "Splitting the page's program: what the first frame needs, and the rest"
  VERBATIM)
# The page around it, copied whenever one of its files changes: index.html loads the page's
# modules and a feature's own scripts in the order it says (a new file goes there and here); the rest
# of the site is laid out last, from the finished files (web/tools/web_site.js): the data pack a file
# at a time under data/, the icons, the manifest, the service worker with its list of every file,
# and the compressed copies.
set(vxl_page_files
  index.html manifest.webmanifest page.css search.css reading.css
  # the page's modules
  page.js page_storage.js query_words.js message_dialog.js sound_clips.js sound_settings.js
  steady_selection.js reader_keys.js screen_canvas.js page_layout.js site_files.js site_worker.js reader_end.js
  program_rest.js program_start.js
  # the features
  links.js link_list_keys.js search.js text_layer.js live_region.js copy_article.js reading_list.js page_title.js
  share_entry.js screen_list.js row_clicks.js)
list(TRANSFORM vxl_page_files PREPEND ${PROJECT_SOURCE_DIR}/web/)
set(vxl_page_copies)
foreach(file IN LISTS vxl_page_files)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${VXL_SITE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${VXL_SITE_DIR}/${name}
    DEPENDS ${file})
  list(APPEND vxl_page_copies ${VXL_SITE_DIR}/${name})
endforeach()
# The installed app's screenshots (the manifest's) are the user guide's pictures of the page.
foreach(shot IN ITEMS "page.png;screenshot-wide.png" "page-phone.png;screenshot-narrow.png")
  list(GET shot 0 from)
  list(GET shot 1 to)
  add_custom_command(OUTPUT ${VXL_SITE_DIR}/${to}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/web/${from} ${VXL_SITE_DIR}/${to}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/web/${from})
  list(APPEND vxl_page_copies ${VXL_SITE_DIR}/${to})
endforeach()
set(vxl_site_script ${PROJECT_SOURCE_DIR}/web/tools/web_site.js)
# The title pictures by their number, for a page opened with ?P=N.
vxl_data_pack_files(vxl_title_pictures kTitlePictures)
list(TRANSFORM vxl_title_pictures REPLACE "^${VXL_RUN_DIR}/" "")
list(JOIN vxl_title_pictures "," vxl_title_pictures)
add_custom_command(OUTPUT ${VXL_SITE_DIR}/service-worker.js
  COMMAND node ${vxl_site_script} ${VXL_SITE_DIR} --pack ${VXL_RUN_DIR} --worker ${PROJECT_SOURCE_DIR}/web/service-worker.js
          --title-pictures ${vxl_title_pictures}
  DEPENDS ${vxl_site_script} ${PROJECT_SOURCE_DIR}/web/service-worker.js ${vxl_page_copies} ${vxl_pack_files}
          ${vxl_program_files}
  COMMENT "Laying out the site: the data pack, the icons, the manifest, the service worker, compressed copies"
  VERBATIM)
add_custom_target(vxl_site ALL DEPENDS ${VXL_SITE_DIR}/service-worker.js)
