#include "host/session/reader_session.h"

#include <algorithm>

#include "catalogue/commands.h"
#include "formats/code_page_437.h"
#include "formats/glyph_tables.h"
#include "formats/key_table.h"
#include "formats/quoted.h"
#include "host/core/travel/travel_to.h"
#include "host/session/page_spans.h"

namespace host {

namespace {

using Screen = formats::ReaderPlace::Screen;

// The key is the host key of that name: the same character, or for an extended key the same scan.
bool is(platform::KeyStroke key, std::string_view name) {
  const std::optional<formats::KeyStroke> stroke = hostKey(name);
  return stroke && key.character == stroke->character && (key.character != 0 || key.scan == stroke->scan);
}

// A line in code page 437 from UTF-8 (names in the notes are the catalogue's UTF-8).
std::string cp437Line(std::string_view utf8) {
  std::string line;
  for (const platform::KeyStroke& stroke : textKeyStrokes(utf8)) line += static_cast<char>(stroke.character);
  return line;
}

// An address without the line it may name: the entry's own.
std::string entryPart(const std::string& address) {
  const std::size_t at = address.rfind('@');
  if (at == std::string::npos || at + 1 == address.size()) return address;
  for (std::size_t i = at + 1; i < address.size(); ++i) {
    if (address[i] < '0' || address[i] > '9') return address;
  }
  return address.substr(0, at);
}

// The font sheet the program holds, read once: it never changes while the program runs.
std::vector<std::uint8_t> fontSheetOf(const platform::Pc& pc) {
  std::vector<std::uint8_t> sheet;
  if (const std::optional<platform::FarPtr>& at = pc.screenText.fontSheet()) {
    for (std::uint16_t i = 0; i < kFontSheetBytes; ++i) sheet.push_back(pc.memory.read(at->plus(i).linear()));
  }
  return sheet;
}

}  // namespace

ReaderSession::ReaderSession(SessionSettings settings, std::ostream& notes)
    : ReaderSession(std::move(settings), [&notes]() -> std::ostream& { return notes; }) {}

ReaderSession::ReaderSession(SessionSettings settings, NotesStream notes)
    : notes_(std::move(notes)), settings_(std::move(settings)), catalogue_(settings_.catalogue) {
  travel_.start(settings_.openingKeys);
  if (settings_.stateFile) {
    stateFile_.emplace(*settings_.stateFile, notesStream());
    const ReaderState state = stateFile_->load(settings_.resume);
    lastAddress_ = state.lastAddress;
    readingList_.set(state.readingList);
    readLast_.set(state.readLast);
  }
}

const catalogue::Catalogue* ReaderSession::volumes() {
  if (folder_.empty()) return nullptr;
  if (!catalogue_) catalogue_ = std::make_shared<const catalogue::Catalogue>(catalogue::Catalogue::read(folder_));
  return catalogue_.get();
}

const catalogue::SearchIndex* ReaderSession::searchIndex() {
  const catalogue::Catalogue* catalogue = volumes();
  if (catalogue == nullptr) return nullptr;
  if (!index_) index_ = std::make_unique<catalogue::SearchIndex>(*catalogue);
  return index_.get();
}

const catalogue::Entry* ReaderSession::entryShown() {
  if (!place_ || place_->screen != Screen::viewer || volumes() == nullptr) return nullptr;
  const catalogue::Volume* volume = catalogue_->volumeAtRow(place_->menuRow);
  if (volume == nullptr || place_->entry >= volume->entries.size()) return nullptr;
  return &volume->entries[place_->entry];
}

std::string ReaderSession::addressOf(const formats::ReaderPlace& place) {
  if (place.screen == Screen::menu) return {};
  const catalogue::Catalogue* catalogue = volumes();
  const catalogue::Volume* volume = catalogue != nullptr ? catalogue->volumeAtRow(place.menuRow) : nullptr;
  if (volume == nullptr) return {};
  if (place.screen == Screen::index) return catalogue::volumeAddress(*volume);
  if (place.entry >= volume->entries.size()) return {};
  const catalogue::Entry& entry = volume->entries[place.entry];
  // A page past the first is named by its last line, which opening the address brings into view at
  // the page's foot: the same page the reader left.
  if (place.firstLine <= 1 || entry.lines.empty()) return entry.address;
  const auto last = std::min<std::size_t>(static_cast<std::size_t>(std::max(1, place.lastLine)), entry.lines.size());
  return catalogue::lineAddress(entry, static_cast<std::uint16_t>(last));
}

void ReaderSession::readerAt(const formats::ReaderPlace& place) {
  travel_.readerAt(place);
  if (place_ != place) {
    pageLinksStale_ = true;
    if (chosenLink_) chooseLink(std::nullopt);
  }
  place_ = place;
  if (travel_.travelling()) return;
  const std::string address = addressOf(place);
  if (address.empty()) return;
  // Another page of the entry shown is the same place of the history, now at that page.
  const std::optional<std::string> current = history_.current();
  if (current && entryPart(*current) == entryPart(address)) history_.arrivedAt(address);
  else history_.visit(address);
  remember(place, address);
}

// Where the reader was: the entry read last, kept while the reader only steps back from it to its
// volume's index (as on the way out of the program); any other place takes its place.
void ReaderSession::remember(const formats::ReaderPlace& place, const std::string& address) {
  if (place.screen == Screen::viewer) readLast_.read(entryPart(address));
  const bool backInItsIndex = place.screen == Screen::index && lastAddress_.starts_with(address + "/");
  if (!backInItsIndex) lastAddress_ = address;
}

bool ReaderSession::onTheWay(platform::Pc& pc, platform::WaitPoint point) {
  if (!started_) {
    started_ = true;
    folder_ = pc.files.currentDirectory();
    // --resume: the last address, reached from the start as --open reaches its own.
    if (settings_.resume && !lastAddress_.empty()) {
      const catalogue::Destination destination = catalogue::findAddress(*volumes(), lastAddress_);
      if (!destination.found()) {
        notesStream() << "vxlorva: the last address read, " << formats::quoted(lastAddress_) << ", leads nowhere now ("
                      << destination.error << "); starting at the topic menu\n"
                      << std::flush;
      } else {
        if (!destination.note.empty()) notesStream() << "vxlorva: " << destination.note << '\n' << std::flush;
        travel_.start(catalogue::keyStrokes(catalogue::keyPath(destination)));
      }
    } else if (settings_.resume && stateFile_ && stateFile_->found() == StateFile::Found::state) {
      notesStream() << "vxlorva: the state file names no last address yet; starting at the topic menu\n" << std::flush;
    }
  }
  if (travel_.onTheWay(pc, point)) return true;
  if (travel_.takeArrival()) arrived(pc);
  return false;
}

// The viewer has drawn its page and told where it is before it waits, so the screen's text is the
// page's until the place changes.
const std::vector<PageLink>& ReaderSession::linksOnPage(const platform::Pc& pc) {
  if (pageLinksStale_ && place_ && !travel_.travelling() && pc.vga.graphics()) {
    pageLinksStale_ = false;
    pageLinks_.clear();
    if (place_->screen == Screen::viewer && volumes() != nullptr) {
      pageLinks_ = pageLinks(*volumes(), *place_, pc.screenText.runs());
    }
  }
  return pageLinks_;
}

// Where a way has led: the place told before this wait. History remembers it (a way back or
// forward moves through the history instead), and the words a search found are outlined.
void ReaderSession::arrived(platform::Pc& pc) {
  if (place_) {
    const std::string address = addressOf(*place_);
    if (!address.empty()) {
      if (travelWhy_ == Why::history) history_.arrivedAt(address);
      else history_.visit(address);
      remember(*place_, address);
    }
  }
  travelWhy_ = Why::open;
  if (!outlineQuery_.empty()) {
    marks_.clear();
    const catalogue::Entry* entry = entryShown();
    if (entry != nullptr && pc.vga.graphics() && searchIndex() != nullptr) {
      std::vector<EntrySpan> spans;
      for (const catalogue::TextSpan& span : index_->wordsIn(*entry, outlineQuery_, true)) {
        spans.push_back({span.line, span.offset, span.length});
      }
      marks_ = spanBoxes(pc.screenText.runs(), *place_, *entry, spans);
    }
    outlineQuery_.clear();
    changed();
  }
}

bool ReaderSession::goTo(const std::string& address, Why why, const std::string& outlineQuery) {
  const catalogue::Catalogue* catalogue = volumes();
  if (catalogue == nullptr) return false;
  const catalogue::Destination destination = catalogue::findAddress(*catalogue, address);
  if (!destination.found()) {
    say(cp437Line(destination.error));
    return false;
  }
  if (!destination.note.empty()) say(cp437Line(destination.note));
  travelTo(travel_, destination);
  travelWhy_ = why;
  outlineQuery_ = outlineQuery;
  return true;
}

void ReaderSession::goThroughHistory(bool forwards) {
  // The place shown now may not be in the history yet (the menu is never in it): Back then goes
  // to the place last visited.
  const std::optional<std::string> target = forwards ? history_.forward() : history_.back();
  if (!target) {
    say(forwards ? "nothing further forward" : "nothing further back");
    return;
  }
  goTo(*target, Why::history);
}

void ReaderSession::back(platform::Pc& pc) {
  if (travel_.travelling() || panel_.isOpen() || !pc.vga.graphics()) return;
  clearMarks();
  goThroughHistory(false);
}

void ReaderSession::forward(platform::Pc& pc) {
  if (travel_.travelling() || panel_.isOpen() || !pc.vga.graphics()) return;
  clearMarks();
  goThroughHistory(true);
}

// A click on a row of the panel opens it, as Enter does; a click beside the panel closes it, as Esc
// does. Without the panel, a click on a cross-reference opens what it names.
void ReaderSession::click(platform::Pc& pc, int x, int y) {
  if (travel_.travelling()) return;
  if (!panel_.isOpen()) {
    clearMarks();
    if (const PageLink* link = linkAt(linksOnPage(pc), x, y)) goTo(link->address, Why::open);
    return;
  }
  const PanelSpot spot = panelSpotAt(panel_, x, y);
  if (spot.kind == PanelSpot::Kind::outside) {
    panelKey(*namedKey("Esc"));
  } else if (spot.kind == PanelSpot::Kind::row && panel_.chooseRow(spot.row)) {
    panelKey(*namedKey("Enter"));
  }
}

void ReaderSession::toggleReadingList(const std::string& address) {
  const catalogue::Catalogue* catalogue = volumes();
  const catalogue::Destination destination =
      catalogue != nullptr ? catalogue::findAddress(*catalogue, address) : catalogue::Destination{};
  const std::string name = destination.entry != nullptr ? destination.entry->name : cp437Line(address);
  const bool kept = readingList_.toggle(address);
  say((kept ? "Kept on the reading list: " : "Taken off the reading list: ") + name);
  panel_.listsChanged(readingList_.addresses(), readLast_.addresses());
  save();
}

void ReaderSession::openPanel(platform::Pc& pc) {
  const catalogue::SearchIndex* index = searchIndex();
  if (index == nullptr || !pc.vga.graphics()) return;
  panel_.open(*catalogue_, *index, readingList_.addresses(), readLast_.addresses());
  changed();
}

bool ReaderSession::takeKey(platform::Pc& pc, platform::KeyStroke key) {
  if (panel_.isOpen()) {
    panelKey(key);
    return true;
  }
  clearMarks();
  if (!pc.vga.graphics()) return false;
  if (is(key, "ctrl+f") || key.character == kSlash) {
    openPanel(pc);
    return true;
  }
  if (is(key, "ctrl+d")) {
    const std::string address =
        place_ && place_->screen == Screen::viewer ? entryPart(addressOf(*place_)) : std::string();
    if (address.empty()) say("Ctrl+D keeps the entry being read: open one first");
    else toggleReadingList(address);
    return true;
  }
  if (is(key, "alt+left") || is(key, "alt+right")) {
    goThroughHistory(is(key, "alt+right"));
    return true;
  }
  return linkKey(pc, key);
}

bool ReaderSession::mayTakeKey(platform::KeyStroke key) {
  return is(key, "ctrl+f") || key.character == kSlash || is(key, "ctrl+d") || is(key, "alt+left") ||
         is(key, "alt+right") || key.character == 9 || (key.character == 0 && key.scan == 15);
}

bool ReaderSession::linkKey(const platform::Pc& pc, platform::KeyStroke key) {
  const bool tab = key.character == 9;
  const bool shiftTab = key.character == 0 && key.scan == 15;
  const bool enter = key.character == 13;
  // Only these keys ask for the page's cross-references, so the others never make them.
  if (!(tab || shiftTab || (enter && chosenLink_)) || !place_ || place_->screen != Screen::viewer ||
      linksOnPage(pc).empty()) {
    if (chosenLink_) chooseLink(std::nullopt);
    return false;
  }
  if (enter) {
    const std::string address = pageLinks_[*chosenLink_].address;
    chooseLink(std::nullopt);
    goTo(address, Why::open);
    return true;
  }
  const std::size_t count = pageLinks_.size();
  if (!chosenLink_) chooseLink(tab ? 0 : count - 1);
  else chooseLink(tab ? (*chosenLink_ + 1) % count : (*chosenLink_ + count - 1) % count);
  return true;
}

// The chosen reference is outlined, and the short line says where Enter takes the reader.
void ReaderSession::chooseLink(std::optional<std::size_t> link) {
  chosenLink_ = link;
  if (link) {
    const PageLink& chosen = pageLinks_[*link];
    say(cp437Line("Enter opens " + chosen.words + " (" + chosen.address.substr(0, chosen.address.find('/')) + ")"));
  }
  changed();
}

void ReaderSession::panelKey(platform::KeyStroke key) {
  if (!note_.empty()) {
    note_.clear();
    changed();
  }
  if (is(key, "ctrl+d")) {
    if (const SearchPanel::Row* row = panel_.chosenRow()) toggleReadingList(row->address);
    return;
  }
  if (is(key, "ctrl+f")) return;
  switch (panel_.key(key)) {
    case SearchPanel::Outcome::unchanged:
      return;
    case SearchPanel::Outcome::changed:
    case SearchPanel::Outcome::closed:
      changed();
      return;
    case SearchPanel::Outcome::opening: {
      const SearchPanel::Row row = *panel_.chosenRow();
      const std::string query = panel_.query().empty() ? std::string() : panel_.queryUtf8();
      panel_.close();
      changed();
      goTo(row.address, Why::open, query);
      return;
    }
  }
}

void ReaderSession::breakPressed() {
  if (!panel_.isOpen()) return;
  panel_.close();
  changed();
}

void ReaderSession::say(const std::string& cp437) {
  note_ = cp437;
  changed();
}

void ReaderSession::clearMarks() {
  if (note_.empty() && marks_.empty()) return;
  note_.clear();
  marks_.clear();
  changed();
}

const Overlay* ReaderSession::overlay(const platform::Pc& pc) {
  if (!panel_.isOpen() && note_.empty() && marks_.empty() && !chosenLink_) return nullptr;
  if (drawn_ == version_) return overlay_.get();
  if (!font_) {
    font_.emplace(fontSheetOf(pc));
  }
  if (overlay_) {
    overlay_->clear();
  } else {
    overlay_ = std::make_unique<Overlay>();
  }
  Overlay& overlay = *overlay_;
  drawOutlines(overlay, marks_);
  if (chosenLink_ && *chosenLink_ < pageLinks_.size()) {
    for (const ScreenBox& box : pageLinks_[*chosenLink_].boxes) drawChosenBox(overlay, box);
  }
  if (panel_.isOpen()) drawPanel(overlay, *font_, panel_);
  if (!note_.empty()) drawNote(overlay, *font_, note_);
  drawn_ = version_;
  return overlay_.get();
}

ReaderState ReaderSession::state() const {
  return ReaderState{lastAddress_, readingList_.addresses(), readLast_.addresses()};
}

void ReaderSession::save() {
  if (stateFile_) stateFile_->save(state());
}

void ReaderSession::programEnded() { save(); }

}  // namespace host
