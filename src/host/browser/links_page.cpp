#include "host/browser/links_page.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

// Each call goes to the page's object `Module.page.links`, when the page has one.
// The page keeps the address until it is copied out: first its length in UTF-8, then its bytes.
EM_JS(int, vxl_links_address_bytes, (), {
  const links = Module.page && Module.page.links;
  return links ? lengthBytesUTF8(links.wantedAddress()) : 0;
});
EM_JS(void, vxl_links_take_address, (char* into, int size),
      { stringToUTF8(Module.page.links.takeAddress(), into, size); });
EM_JS(void, vxl_links_reader_at, (int level, const char* address, const char* volume, const char* title), {
  const links = Module.page && Module.page.links;
  if (links) links.readerAt(level, UTF8ToString(address), UTF8ToString(volume), UTF8ToString(title));
});
EM_JS(void, vxl_links_say, (const char* text), {
  const links = Module.page && Module.page.links;
  if (links) links.say(UTF8ToString(text));
});
EM_JS(void, vxl_links_refused, (), {
  const links = Module.page && Module.page.links;
  if (links && links.refused) links.refused();
});

namespace host::links_page {

std::string takeAddress() {
  const int bytes = vxl_links_address_bytes();
  if (bytes <= 0) return {};
  std::string text(static_cast<std::size_t>(bytes) + 1, '\0');
  vxl_links_take_address(text.data(), bytes + 1);
  text.resize(static_cast<std::size_t>(bytes));
  return text;
}
void readerAt(int level, const std::string& address, const std::string& volume, const std::string& title) {
  vxl_links_reader_at(level, address.c_str(), volume.c_str(), title.c_str());
}
void say(const std::string& text) { vxl_links_say(text.c_str()); }
void refused() { vxl_links_refused(); }

}  // namespace host::links_page

#else

namespace host::links_page {

std::string takeAddress() { return {}; }
void readerAt(int, const std::string&, const std::string&, const std::string&) {}
void say(const std::string&) {}
void refused() {}

}  // namespace host::links_page

#endif  // __EMSCRIPTEN__
