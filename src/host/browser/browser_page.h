// The page the browser host runs in (web/page.js), reached only through these calls. The frame,
// the samples and the texts are handed over as pointers into the program's memory and read there
// at once; nothing on the page keeps them.
#pragma once

#include <cstdint>
#include <string>

namespace host::page {

// The key names the page knows and the characters it can type (browser_keys.h).
void setKeys(const std::string& keyLines, const std::string& characters);
// Frame rows `first` to `first + count - 1` of a 320 x 200 RGBA picture, drawn onto the canvas.
void drawRows(const std::uint8_t* rgba, int first, int count);
// Sleeps: `milliseconds`, or with -1 until a key comes. The page's keys wait on it meanwhile.
void sleep(int milliseconds);
// The next key the page has (character | scan << 8, or kPageCtrlBreak), or -1 when it has none.
int takeKey();
// Unsigned 8-bit mono samples at `rate`, at the mixer's master volume: they cut off what plays.
void play(const std::uint8_t* samples, int count, int rate, int volume);
// Returns once the data pack's file `dosName` is in the program's file system, fetched by the page
// when it was not yet there; at once when the pack has no such file.
void fetchFile(const std::string& dosName);
// Whether the whole program is in the page: the page loads the rest of it after the first frame
// (web/program_rest.js), and the reading aids and addresses wait for it.
bool programWhole();
// The program has ended with `exitCode`, having written `message` to its console.
void ended(int exitCode, const std::string& message);
// The screen's text, for the page to lay over the canvas: one line for each run, "X Y WIDTH TEXT",
// in the screen's pixels, the text in UTF-8; empty when the screen shows none.
void showText(const std::string& lines);
// The menu's or the index's rows as a list for a screen reader: a name line, then a line for each
// row, "*" before the selected one and " " before the others; empty outside a list.
void showList(const std::string& list);
// The row of the menu or the index the page's user clicked or tapped since it was last asked, as
// chosen_row.h codes it, or -1 for none. A choice wakes a sleep until a key comes.
int takeChosenRow();
// Whether the page asks for a steady selection (the index's pulse held).
bool steadySelection();
// A few words for the page's live region: what changed on the screen.
void announce(const std::string& news);
// The entry in the viewer, for the page's "Copy article": its name, blank line, lines and blank
// line, and its address (the page puts it after its own); both empty outside the viewer.
void showArticle(const std::string& text, const std::string& address);

}  // namespace host::page
