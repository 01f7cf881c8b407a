// What a reader's session adds around the program's screens in the window and in a headless run:
// the search panel (Ctrl+F or /), Back and Forward (Alt+Left, Alt+Right), the reading list
// (Ctrl+D), the outline of the words a search found, and the state kept between runs (the last
// address, the reading list, the entries read last). It reaches a screen only by the program's own
// keys (travel.h); what it shows it draws on the overlay, never in the program's video memory.
//
// A host passes it the place the program tells, calls onTheWay first at every wait point, offers it
// every key the user types before the program gets it (takeKey), holds the program at its wait
// point while holdsProgram() (the panel is open: the program's time stands still, as the index's
// pulse does while the viewer is open), and draws overlay() over the screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue/address.h"
#include "catalogue/catalogue.h"
#include "catalogue/search.h"
#include "host/core/overlay/overlay.h"
#include "host/core/overlay/overlay_text.h"
#include "host/core/travel/travel.h"
#include "host/session/page_links.h"
#include "host/session/panel_drawing.h"
#include "host/session/reader_history.h"
#include "host/session/reading_list.h"
#include "host/session/search_panel.h"
#include "host/session/state_file.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/pc.h"

namespace host {

// '/' opens the search panel as Ctrl+F does; the session's other keys are the key table's host
// keys (formats/key_table.h).
inline constexpr std::uint8_t kSlash = '/';

struct SessionSettings {
  // The state file; nothing keeps no state (a headless run without --state-dir).
  std::optional<std::filesystem::path> stateFile;
  bool resume = false;                           // --resume: set out for the last address at the start
  std::vector<platform::KeyStroke> openingKeys;  // --open's keys, typed from the start
  // The data pack's volumes when they are read already (the ones --open's keys were found in);
  // else the session reads them when it first needs them.
  std::shared_ptr<const catalogue::Catalogue> catalogue;
};

class ReaderSession {
 public:
  // `notes` gets the session's lines for the terminal (the state file's, --resume's).
  ReaderSession(SessionSettings settings, std::ostream& notes);
  // The stream is asked for when the session first has a line for it (most runs have none, and
  // the first stream a program makes builds the locale).
  using NotesStream = std::function<std::ostream&()>;
  ReaderSession(SessionSettings settings, NotesStream notes);

  void readerAt(const formats::ReaderPlace& place);
  // Called first at every wait point; true while the reader is on its way to an address, when the
  // host shows nothing, plays nothing and takes no input.
  bool onTheWay(platform::Pc& pc, platform::WaitPoint point);
  bool travelling() const { return travel_.travelling(); }

  // A key the user typed; true when the session took it, else the program gets it. Any key takes
  // the short line and the outlines away.
  bool takeKey(platform::Pc& pc, platform::KeyStroke key);
  // A key that takeKey may take, whatever the screen: the panel's, the reading list's, history's
  // and the cross-references' keys.
  static bool mayTakeKey(platform::KeyStroke key);
  // The mouse's back and forward buttons; a click on the screen at frame pixel (x, y).
  void back(platform::Pc& pc);
  void forward(platform::Pc& pc);
  void click(platform::Pc& pc, int x, int y);
  // The mouse is over a cross-reference of the page (the window shows a hand there).
  bool overLink(const platform::Pc& pc, int x, int y) {
    return !panel_.isOpen() && linkAt(linksOnPage(pc), x, y) != nullptr;
  }

  // The panel is open: the host holds the program at this wait point and gives every key here.
  bool holdsProgram() const { return panel_.isOpen(); }
  // Ctrl-Break, or the window closed: the panel lets the program go so that it can end.
  void breakPressed();

  // What to draw over the screen, or nothing when there is nothing; `version()` changes whenever
  // what it draws does.
  const Overlay* overlay(const platform::Pc& pc);
  std::uint64_t version() const { return version_; }

  // The program ended: the state is written.
  void programEnded();

  const ReaderHistory& history() const { return history_; }
  const ReadingList& readingList() const { return readingList_; }
  const SearchPanel& panel() const { return panel_; }
  const std::string& note() const { return note_; }

 private:
  const catalogue::Catalogue* volumes();
  const catalogue::SearchIndex* searchIndex();
  std::string addressOf(const formats::ReaderPlace& place);
  // The entry the viewer shows, or nothing on the other screens.
  const catalogue::Entry* entryShown();
  void remember(const formats::ReaderPlace& place, const std::string& address);
  // Sets out for `address` from wherever the reader is; false, with a note, when it names nothing.
  enum class Why { open, history };
  bool goTo(const std::string& address, Why why, const std::string& outlineQuery = {});
  void goThroughHistory(bool forwards);
  void toggleReadingList(const std::string& address);
  // Tab and Shift+Tab choose among the page's cross-references, Enter opens the one chosen; true when
  // the key was one of these (the viewer acts on none of them).
  bool linkKey(const platform::Pc& pc, platform::KeyStroke key);
  // The cross-references of the viewer's page, found when first asked for after the page changed
  // (a run that never asks, as a headless walk, never pays for them).
  const std::vector<PageLink>& linksOnPage(const platform::Pc& pc);
  void chooseLink(std::optional<std::size_t> link);
  void openPanel(platform::Pc& pc);
  void panelKey(platform::KeyStroke key);
  void arrived(platform::Pc& pc);
  void say(const std::string& cp437);
  void clearMarks();
  void changed() { ++version_; }
  ReaderState state() const;
  void save();

  std::ostream& notesStream() { return notes_(); }

  NotesStream notes_;
  SessionSettings settings_;
  std::optional<StateFile> stateFile_;
  bool started_ = false;
  std::filesystem::path folder_;  // the data pack's, known from the first wait
  std::shared_ptr<const catalogue::Catalogue> catalogue_;
  std::unique_ptr<catalogue::SearchIndex> index_;

  Travel travel_;
  Why travelWhy_ = Why::open;
  std::string outlineQuery_;  // the words the way's search found, to outline on arrival
  std::optional<formats::ReaderPlace> place_;
  std::string lastAddress_;

  ReaderHistory history_;
  ReadingList readingList_;
  EntriesReadLast readLast_;
  SearchPanel panel_;

  std::string note_;                 // code page 437
  std::vector<ScreenBox> marks_;     // the found words on the screen
  std::vector<PageLink> pageLinks_;  // the cross-references on the viewer's page
  bool pageLinksStale_ = true;       // the place changed since they were found
  std::optional<std::size_t> chosenLink_;
  std::optional<OverlayText> font_;
  // Taken when something is first drawn: most runs never show a panel, a note or an outline, and
  // the overlay's 256 KB would otherwise be cleared at every start.
  std::unique_ptr<Overlay> overlay_;
  std::uint64_t version_ = 0;
  std::uint64_t drawn_ = ~std::uint64_t{0};
};

}  // namespace host
