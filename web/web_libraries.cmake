# zlib and libpng for the WebAssembly build, compiled from Debian's own sources of the versions
# the native build links (web/tools/web_build.sh fetches them into VXL_DEBIAN_SOURCES), so that a
# screenshot and a clip's crc32 come out byte for byte as they do natively.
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

# The program leaves through an exception from any depth, also across the browser's sleeps.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
