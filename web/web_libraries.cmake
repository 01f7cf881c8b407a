# zlib, libpng and Snowball's English stemmer for the WebAssembly build, compiled from Debian's own
# sources of the versions the native build links (web/tools/web_build.sh fetches them into
# VXL_DEBIAN_SOURCES), so that a screenshot and a clip's crc32 come out byte for byte as they do
# natively, and a search finds what it finds natively.
if(NOT VXL_DEBIAN_SOURCES)
  message(FATAL_ERROR "VXL_DEBIAN_SOURCES: the folder with Debian's zlib and libpng sources (web/tools/web_build.sh)")
endif()
file(GLOB vxl_zlib_dir LIST_DIRECTORIES true ${VXL_DEBIAN_SOURCES}/zlib-*)
file(GLOB vxl_png_dir LIST_DIRECTORIES true ${VXL_DEBIAN_SOURCES}/libpng1.6-*)
if(NOT vxl_zlib_dir OR NOT vxl_png_dir)
  message(FATAL_ERROR "no zlib-* or libpng1.6-* under ${VXL_DEBIAN_SOURCES}")
endif()

set(vxl_zlib_sources adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate
    inftrees trees uncompr zutil)
list(TRANSFORM vxl_zlib_sources PREPEND ${vxl_zlib_dir}/)
list(TRANSFORM vxl_zlib_sources APPEND .c)
add_library(vxl_debian_zlib STATIC ${vxl_zlib_sources})
target_include_directories(vxl_debian_zlib SYSTEM PUBLIC ${vxl_zlib_dir})
target_compile_definitions(vxl_debian_zlib PRIVATE HAVE_UNISTD_H)
target_compile_options(vxl_debian_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS vxl_debian_zlib)

# libpng's configuration is its own default one, as Debian builds it.
set(vxl_png_config ${CMAKE_BINARY_DIR}/debian-libpng)
file(MAKE_DIRECTORY ${vxl_png_config})
configure_file(${vxl_png_dir}/scripts/pnglibconf.h.prebuilt ${vxl_png_config}/pnglibconf.h COPYONLY)
set(vxl_png_sources png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans
    pngwio pngwrite pngwtran pngwutil)
list(TRANSFORM vxl_png_sources PREPEND ${vxl_png_dir}/)
list(TRANSFORM vxl_png_sources APPEND .c)
add_library(vxl_debian_png STATIC ${vxl_png_sources})
target_include_directories(vxl_debian_png SYSTEM PUBLIC ${vxl_png_dir} ${vxl_png_config})
target_compile_options(vxl_debian_png PRIVATE -w)
target_link_libraries(vxl_debian_png PUBLIC vxl_debian_zlib)
add_library(PNG::PNG ALIAS vxl_debian_png)

# Snowball's compiler (built here with the machine's C compiler, as Debian builds libstemmer)
# writes the English stemmer's C from its algorithm; the stemmer's own front (libstemmer_c.in)
# gets the one module, in UTF-8, from Snowball's own list maker.
file(GLOB vxl_snowball_dir LIST_DIRECTORIES true ${VXL_DEBIAN_SOURCES}/snowball-*)
if(NOT vxl_snowball_dir)
  message(FATAL_ERROR "no snowball-* under ${VXL_DEBIAN_SOURCES}")
endif()
set(vxl_snowball ${CMAKE_BINARY_DIR}/debian-snowball)
if(NOT EXISTS ${vxl_snowball}/libstemmer/libstemmer_utf8.c)
  file(MAKE_DIRECTORY ${vxl_snowball}/src_c ${vxl_snowball}/libstemmer)
  file(GLOB vxl_snowball_compiler ${vxl_snowball_dir}/compiler/*.c)
  execute_process(COMMAND cc -O1 -w -o ${vxl_snowball}/snowball ${vxl_snowball_compiler} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${vxl_snowball}/snowball ${vxl_snowball_dir}/algorithms/english.sbl
                  -o ${vxl_snowball}/src_c/stem_UTF_8_english -eprefix english_UTF_8_ -r ${vxl_snowball_dir}/runtime -u
                  COMMAND_ERROR_IS_FATAL ANY)
  file(WRITE ${vxl_snowball}/modules.txt "english UTF_8 english,en,eng\n")
  execute_process(COMMAND perl ${vxl_snowball_dir}/libstemmer/mkmodules.pl ${vxl_snowball}/libstemmer/modules_utf8.h
                  src_c ${vxl_snowball}/modules.txt ${vxl_snowball}/mkinc_utf8.mak utf8 COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${vxl_snowball_dir}/libstemmer/libstemmer_c.in vxl_stemmer_front)
  string(REPLACE "@MODULES_H@" "modules_utf8.h" vxl_stemmer_front "${vxl_stemmer_front}")
  string(REPLACE "../include/" "${vxl_snowball_dir}/include/" vxl_stemmer_front "${vxl_stemmer_front}")
  string(REPLACE "../runtime/" "${vxl_snowball_dir}/runtime/" vxl_stemmer_front "${vxl_stemmer_front}")
  file(WRITE ${vxl_snowball}/libstemmer/libstemmer_utf8.c "${vxl_stemmer_front}")
endif()
add_library(vxl_debian_stemmer STATIC ${vxl_snowball}/libstemmer/libstemmer_utf8.c
            ${vxl_snowball}/src_c/stem_UTF_8_english.c ${vxl_snowball_dir}/runtime/api.c
            ${vxl_snowball_dir}/runtime/utilities.c)
target_include_directories(vxl_debian_stemmer SYSTEM PUBLIC ${vxl_snowball_dir}/include)
target_compile_options(vxl_debian_stemmer PRIVATE -w)
add_library(Snowball::stemmer ALIAS vxl_debian_stemmer)

# The program leaves through an exception from any depth, also across the browser's sleeps.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
