#include "formats/png_encoding.h"

#include <png.h>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace formats {

namespace {

// The two functions of libpng's simplified API that write a PNG. Natively libpng is loaded when
// the first PNG is written, not at every start: a run that writes none (most do) would otherwise
// map and bind libpng and the libraries it needs (zlib, the maths library) before its first screen.
// The WebAssembly build has libpng compiled in.
struct PngWriter {
  decltype(&png_image_write_to_memory) write = nullptr;
  decltype(&png_image_free) free = nullptr;
  std::string error;  // why libpng cannot be had, when it cannot
};

const PngWriter& pngWriter() {
  static const PngWriter writer = [] {
    PngWriter loaded;
#if defined(__EMSCRIPTEN__)
    loaded.write = &png_image_write_to_memory;
    loaded.free = &png_image_free;
#else
    // The library of the header's version, by its soname, found as the dynamic linker finds one.
    static_assert(PNG_LIBPNG_VER_SONUM == 16, "the soname below is libpng 1.6's");
    constexpr const char* kLibrary = "libpng16.so.16";
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) {
      loaded.write =
          reinterpret_cast<decltype(&png_image_write_to_memory)>(dlsym(library, "png_image_write_to_memory"));
      loaded.free = reinterpret_cast<decltype(&png_image_free)>(dlsym(library, "png_image_free"));
    }
    if (loaded.write == nullptr || loaded.free == nullptr) {
      const char* reason = dlerror();
      loaded.error = reason != nullptr ? reason : std::string(kLibrary) + " lacks the simplified write API";
      loaded.write = nullptr;
    }
#endif
    return loaded;
  }();
  return writer;
}

}  // namespace

PngBytes encodeRgbPng(std::span<const std::uint8_t> rgb, int width, int height) {
  const PngWriter& libpng = pngWriter();
  PngBytes png;
  if (libpng.write == nullptr) {
    png.error = libpng.error;
    return png;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With no buffer the write only counts the file's size (png_image_write_get_memory_size).
  if (libpng.write(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) != 0) {
    png.bytes.resize(size);
    if (libpng.write(&image, png.bytes.data(), &size, 0, rgb.data(), 0, nullptr) != 0) {
      png.bytes.resize(size);
      return png;
    }
  }
  png.bytes.clear();
  png.error = image.message;
  libpng.free(&image);
  return png;
}

}  // namespace formats
