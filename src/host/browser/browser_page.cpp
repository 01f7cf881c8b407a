#include "host/browser/browser_page.h"

// The page exists only in a browser: elsewhere this file is empty, and nothing calls the page.
#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

// Each call goes to the page's object `Module.page`; sleep hands the page the means to wake the
// program, which Asyncify turns into a return from here.
EM_JS(void, vxl_page_set_keys, (const char* keyLines, const char* characters),
      { Module.page.setKeys(UTF8ToString(keyLines), UTF8ToString(characters)); });
EM_JS(void, vxl_page_draw_rows, (const std::uint8_t* rgba, int first, int count),
      { Module.page.drawRows(HEAPU8, rgba, first, count); });
EM_JS(void, vxl_page_sleep, (int milliseconds),
      { Asyncify.handleSleep(function(wakeUp) { Module.page.sleep(milliseconds, wakeUp); }); });
EM_JS(int, vxl_page_take_key, (), { return Module.page.takeKey(); });
EM_JS(void, vxl_page_play, (const std::uint8_t* samples, int count, int rate, int volume),
      { Module.page.play(HEAPU8.subarray(samples, samples + count), rate, volume); });
EM_JS(int, vxl_page_file_here, (const char* dosName), { return Module.page.fileHere(UTF8ToString(dosName)) ? 1 : 0; });
EM_JS(void, vxl_page_fetch_file, (const char* dosName),
      { Asyncify.handleSleep(function(wakeUp) { Module.page.fetchFile(UTF8ToString(dosName), wakeUp); }); });
// A page that does not load the program in parts has it whole from the start.
EM_JS(int, vxl_page_program_whole, (), { return !Module.page.programWhole || Module.page.programWhole() ? 1 : 0; });
EM_JS(void, vxl_page_ended, (int exitCode, const char* message),
      { Module.page.ended(exitCode, UTF8ToString(message)); });
// The reading aids are scripts of their own on the page; a page without them is told nothing.
EM_JS(void, vxl_page_show_text, (const char* lines), {
  if (Module.page.showText) Module.page.showText(UTF8ToString(lines));
});
EM_JS(void, vxl_page_announce, (const char* news), {
  if (Module.page.announce) Module.page.announce(UTF8ToString(news));
});
EM_JS(void, vxl_page_show_list, (const char* list), {
  if (Module.page.showList) Module.page.showList(UTF8ToString(list));
});
EM_JS(int, vxl_page_take_chosen_row, (), { return Module.page.takeChosenRow ? Module.page.takeChosenRow() : -1; });
EM_JS(int, vxl_page_steady_selection, (), { return Module.page.steadySelection ? 1 : 0; });
EM_JS(void, vxl_page_show_article, (const char* text, const char* address), {
  if (Module.page.showArticle) Module.page.showArticle(UTF8ToString(text), UTF8ToString(address));
});

namespace host::page {

void setKeys(const std::string& keyLines, const std::string& characters) {
  vxl_page_set_keys(keyLines.c_str(), characters.c_str());
}
void drawRows(const std::uint8_t* rgba, int first, int count) { vxl_page_draw_rows(rgba, first, count); }
void sleep(int milliseconds) { vxl_page_sleep(milliseconds); }
int takeKey() { return vxl_page_take_key(); }
void play(const std::uint8_t* samples, int count, int rate, int volume) { vxl_page_play(samples, count, rate, volume); }
// The sleep is entered only when the page has to wait for the file, so that the page never wakes
// the program from within the call that put it to sleep.
void fetchFile(const std::string& dosName) {
  if (vxl_page_file_here(dosName.c_str()) == 0) vxl_page_fetch_file(dosName.c_str());
}
bool programWhole() { return vxl_page_program_whole() != 0; }
void ended(int exitCode, const std::string& message) { vxl_page_ended(exitCode, message.c_str()); }
void showText(const std::string& lines) { vxl_page_show_text(lines.c_str()); }
void announce(const std::string& news) { vxl_page_announce(news.c_str()); }
void showList(const std::string& list) { vxl_page_show_list(list.c_str()); }
int takeChosenRow() { return vxl_page_take_chosen_row(); }
bool steadySelection() { return vxl_page_steady_selection() != 0; }
void showArticle(const std::string& text, const std::string& address) {
  vxl_page_show_article(text.c_str(), address.c_str());
}

}  // namespace host::page

#endif  // __EMSCRIPTEN__
