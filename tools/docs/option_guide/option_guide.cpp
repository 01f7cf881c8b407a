/*
 * Produces a Markdown table and a roff list from the reader's own option table, and checks the
 * longer guide texts against that table. The guide texts are kept here and pair with the options
 * by position alone, so the check has to come out empty before the Markdown table can be relied
 * on. The roff list uses none of these texts: it takes names, values and help straight from the
 * options.
 */
#include "docs/option_guide/option_guide.h"

#include "formats/key_table.h"
#include "host/core/options/host_options.h"

namespace option_guide {

// Built once, on the first call. The key names in the `keys` row come from the host's own lists,
// so that text follows them without an edit here. Descriptions go into a table row as they stand,
// so a line break or a bare pipe in one would cut the row or the cell short.
const std::vector<GuideRow>& guideRows() {
  static const std::vector<GuideRow> rows{
      {"headless", "no window and no sleeping: keys come from `--keys`, time is virtual, screenshots on request"},
      {"keys",
       "the headless key script: a key by its name, `" + host::namedKeyList() + "`, a host key (`" +
           host::hostKeyList() +
           "`: the search panel, the reading list, Back and Forward, as in the "
           "window; see \"Search, history and the reading list\"), a single character, `char:N`, `scan:N` (0 then "
           "scan code N), `wait:MS`, `shot:PATH` (a 320 x 200 PNG of the program's screen in graphics mode, the text "
           "screen as UTF-8 in text mode), `view:PATH` (the screen as the window shows it, with the host's panel, "
           "short line or outlines over it), `text:PATH` (the screen's text, see \"The screen's text\" below), "
           "`click:X,Y` (a click at pixel X, Y of the 320 x 200 screen), `break`; a PATH of `-` is standard output "
           "(`--keys \"shot:- Esc\" > title.png` writes the same PNG as `shot:title.png`); `wait:MS` holds every later "
           "token, shots and further waits included, until that much virtual time has passed, so `wait:20 shot:a "
           "wait:20 shot:b` shows the index's pulse one pass apart; when the script runs out the program gets "
           "Ctrl-Break; a shot that cannot be written ends the run there with exit code 1. A key script needs "
           "`--headless`: without it the run is refused (exit code 2), since a window takes its keys from the "
           "keyboard"},
      {"keys-file",
       "the key script read from a file; one that is not found, is a folder, is not readable or is empty ends the "
       "run at once with exit code 1 and the reason"},
      {"clock", "headless: the time of day at the start (default 12:00:00), which seeds the random choices"},
      {"heap", "the size of the modelled PC's heap"},
      {"data",
       "the data pack's folder, in which the program's DOS paths are resolved (default: see \"Setting up and the data "
       "pack\")"},
      {"sound-log",
       "headless: one line for every clip the card plays (a log, like a shot, that cannot be written ends the run "
       "there with exit code 1)"},
      {"debug-log",
       "headless: the program's trace lines, such as the largest free block at every visit of the topic menu"},
      {"port-log",
       "headless: every port read and write of the run in order, one a line (`out 03C9 3F`, `in 022E FF`, "
       "`outw 03D4 0E0A`)"},
      {"scale",
       "window: 320 x 240 times N (default 3); a scale too large for the screen's usable area gives the largest "
       "that fits, with one line saying so"},
      {"fullscreen", "window: start in full screen"},
      {"open",
       "start at an entry, a line of an entry or a volume's index by its address (see Addresses), as the keys a "
       "user would type take the reader there, with nothing shown or heard on the way; a bad address ends with "
       "exit code 2"},
      {"find",
       "write every entry of every volume that holds all the words (see Search), one line each: its address at "
       "the snippet's line, name and snippet separated by tabs, and \"hidden\" or \"section\" after a fourth tab "
       "for a hidden entry or a heading, best first; exit code 0 with results, 1 without, 3 when a volume could "
       "not be read (each named on stderr; the others are searched)"},
      {"no-hidden", "with `--find`: list no hidden entry"},
      {"print",
       "write an entry's name and then its lines as the volume holds them, in UTF-8; a bad address ends with "
       "exit code 2"},
      {"links",
       "write an entry's cross-references, one a line: its line number (0 for the name), the words as written "
       "and the address it opens, or \"names nothing\" or \"fits equally: ...\", separated by tabs; for a "
       "volume's address, every entry's, each line's address first; a bad address ends with exit code 2"},
      {"resume",
       "start at the address read last (kept in the state file, see \"Where I was\"), as `--open` would; with no "
       "address kept, or one that leads nowhere now, one line says so and the reader starts at the topic menu"},
      {"state-dir",
       "the folder of the state file `state.txt` (the last address, the reading list and the entries read last; "
       "default `$XDG_STATE_HOME/vxlorva`, else `~/.local/state/vxlorva`); a headless run keeps a state file only "
       "with this option"},
      {"help", "the list of options"},
      {"version", "the version of the reader (and of its tools and package)"},
  };
  return rows;
}

// Compares index by index without realigning, so one missing row also shows up in the rows after
// it. With options a, b, c and rows a, c, it reports that row 2 is c where the option is --b, and
// that --c has no row.
std::string mismatches() {
  const std::vector<host::HostOption>& options = host::hostOptionTable();
  const std::vector<GuideRow>& rows = guideRows();
  std::string found;
  // Runs to the longer length so that leftovers on either side are reported. Both bounds checks
  // must precede the name comparison, which indexes both lists.
  for (std::size_t i = 0; i < std::max(options.size(), rows.size()); ++i) {
    if (i >= rows.size()) found += "--" + options[i].name + " has no row in the user guide's table\n";
    else if (i >= options.size()) found += "the guide's row " + std::string(rows[i].name) + " is for no option\n";
    else if (options[i].name != rows[i].name)
      found += "the guide's row " + std::to_string(i + 1) + " is " + std::string(rows[i].name) + ", the option --" +
               options[i].name + "\n";
  }
  return found;
}

std::string markdownTable() {
  std::string text = "| option | what it does |\n|---|---|\n";
  const std::vector<GuideRow>& rows = guideRows();
  const std::vector<host::HostOption>& options = host::hostOptionTable();
  // Stops at the shorter list and compares no names; surplus entries are dropped here without a
  // word, and mismatches() is what reports them.
  for (std::size_t i = 0; i < options.size() && i < rows.size(); ++i) {
    text += "| `" + host::spelling(options[i]) + "` | " + rows[i].text + " |\n";
  }
  return text;
}

namespace {

// Text for a manual page: the help's lines joined, roff's escape character and dashes escaped,
// and a line that would start with a control character guarded.
std::string roffText(const std::string& text) {
  // Builds a new string one character at a time, so the backslashes it adds are not escaped again:
  // --no-hidden becomes \-\-no\-hidden.
  std::string out;
  for (const char c : text) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else if (c == '\n') out += ' ';
    else out += c;
  }
  // Line breaks are spaces by now, so only the first character can start a line. \& prints nothing
  // but keeps a leading dot or apostrophe from being read as a request.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

}  // namespace

std::string manualList() {
  std::string text;
  for (const host::HostOption& option : host::hostOptionTable()) {
    text += ".TP\n";
    std::string value = option.value;
    // The value goes inside a quoted macro argument, which a double quote of its own would end
    // early. Erasing from a copy leaves the option table unchanged.
    std::erase(value, '"');
    // .BI alternates bold and italic and joins its arguments without a gap, hence the space inside
    // the quotes: name scale with value N gives .BI \-\-scale " N".
    if (value.empty()) text += ".B " + roffText("--" + option.name) + '\n';
    else text += ".BI " + roffText("--" + option.name) + " \" " + value + "\"\n";
    // The full stop is added here, so a help text should end without one.
    text += roffText(option.help) + ".\n";
  }
  return text;
}

}  // namespace option_guide
