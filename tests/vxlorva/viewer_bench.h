// A machine with a small volume open, as the topic menu leaves it for the subject index: a plain
// title picture held, a font sheet whose glyphs tell what and in which colours they were drawn,
// and fixture clips whose first sample tells a step sound from a long one.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/recording/recording_host.h"
#include "lbm/lbm.h"
#include "platform/pc.h"
#include "platform/program_exit.h"
#include "platform/services.h"
#include "shared/pbm/pbm_writer.h"
#include "support/exit_code.h"
#include "support/scratch_folder.h"
#include "vxlorva/vxlorva.h"
#include "wav/wav.h"

namespace viewer_testing {

// The title picture is this one colour all over, so any text left on it shows.
inline constexpr std::uint8_t kBackground = 7;
// Every fixture glyph: rows 0 to 5 in sheet value 241 (the main colour), row 6 in 240 (the second
// colour), and in row 7 its first column holds the glyph's own character code, which every colour
// pair draws as itself, and the rest is blank: where a glyph starts and which it is can be read
// back from the screen.
inline constexpr int kMainRow = 0;
inline constexpr int kSecondRow = 6;
inline constexpr int kCodeRow = 7;
inline constexpr std::uint8_t kDotSample = 0x44;
inline constexpr std::uint8_t kLongSample = 0x99;

// Lines joined with CR LF, each ended by it.
inline std::string crlf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

inline const std::string kHeading = "\x9c";

// A name that the fixture font draws readably: "E07", "E123".
inline std::string entryName(int k) {
  std::string digits = std::to_string(k);
  if (digits.size() < 2) digits = "0" + digits;
  return "E" + digits;
}

// `count` entry lines, the last the closing one; each followed by one body line. Entries in
// `headings` and `hidden` get those markers.
inline std::string indexVolume(int count, const std::vector<int>& headings = {}, const std::vector<int>& hidden = {}) {
  std::vector<std::string> lines{"Volume preface"};
  for (int k = 0; k < count; ++k) {
    std::string marker = "@";
    for (int h : headings)
      if (h == k) marker = kHeading;
    for (int h : hidden)
      if (h == k) marker = "^";
    lines.push_back(marker + entryName(k));
    lines.push_back("body");
  }
  return crlf(lines);
}

inline pbm::Picture fixtureFontSheet() {
  pbm::Picture sheet;
  for (const lbm::GlyphCell& cell : lbm::kGlyphCells) {
    if (cell.width <= 1) continue;  // codes without a cell of their own share another's column
    for (int column = 0; column < cell.width; ++column) {
      for (int row = 0; row < lbm::kGlyphHeight; ++row) {
        const std::uint8_t value = row < kSecondRow ? 241 : row == kSecondRow ? 240 : column == 0 ? cell.code : 0;
        sheet.at(cell.column + column, cell.row + row) = value;
      }
    }
  }
  return sheet;
}

// Keys come one at a time from `keys`; a key test with none left finds no key (an idle pass),
// a key read with none left presses Ctrl-Break, so a run always ends.
class ViewerHost : public testing_support::RecordingHost {
 public:
  // Called each time the program waits for a key (the viewer does, the index only tests).
  std::function<void()> beforeKeyRead;
  // The host's user asked for a steady selection.
  bool pulseHeld = false;
  bool selectionPulseHeld() override { return pulseHeld; }

  void wait(platform::Pc& pc, platform::WaitPoint point, std::uint32_t milliseconds) override {
    if (point == platform::WaitPoint::keyRead && beforeKeyRead) beforeKeyRead();
    if (point == platform::WaitPoint::keyTest && keys.empty()) {
      ++keyTests;
      return;
    }
    RecordingHost::wait(pc, point, milliseconds);
  }
};

struct Row {
  std::string text;
  std::uint8_t main = 0;
  std::uint8_t second = 0;
  friend bool operator==(const Row&, const Row&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Row& row) {
  return out << '"' << row.text << "\" " << int{row.main} << '/' << int{row.second};
}

// What the viewer shows when it waits for a key, and what it did to get there since the wait before.
struct Screen {
  std::string title;
  std::vector<std::string> page;
  int repaints = 0;
  std::string sounds;
};

struct BenchOptions {
  bool sound = false;
};

// The files of a run: the volume, the title picture, the font sheet and the clips.
class BenchFiles {
 public:
  explicit BenchFiles(const std::string& volumeBytes) {
    folder_.write("DATA/VOL.TXT", volumeBytes);
    pbm::Picture title;
    std::fill(title.pixels.begin(), title.pixels.end(), kBackground);
    for (int c = 0; c < 256; ++c) title.setColour(static_cast<std::uint8_t>(c), {static_cast<std::uint8_t>(c), 0, 0});
    pbm::writePbmFile(folder_.path() / "lbm" / "TITLE.LBM", title);
    pbm::writePbmFile(folder_.path() / "lbm" / "FONT.LBM", fixtureFontSheet());
    writeClips(vxlorva::dotClips, kDotSample);
    writeClips(vxlorva::longClips, kLongSample);
  }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  template <std::size_t N>
  void writeClips(const std::array<std::string_view, N>& names, std::uint8_t sample) const {
    for (std::string_view name : names) {
      std::string file(name.substr(name.find('\\') + 1));
      folder_.write("WAVS/" + file, std::string(44, '\0') + std::string(64, static_cast<char>(sample)));
    }
  }

  testing_support::ScratchFolder folder_{"viewer", {"DATA", "lbm", "WAVS"}};
};

class Bench : private BenchFiles {
 public:
  explicit Bench(const std::string& volumeBytes, BenchOptions options = {})
      : BenchFiles(volumeBytes), pc(host, {.currentDirectory = path()}), scope(pc) {
    vxlorva::resetProgram();
    lbm::resetModule();
    lbm::loadfont();
    lbm::Setmode(lbm::kGraphicsMode);
    lbm::loadlbm("lbm\\TITLE.LBM", 2);
    wav::startUp();
    vxlorva::sound = options.sound;
    vxlorva::cteller = 1;
    vxlorva::oppned = true;
    // As the topic menu leaves it for a volume.
    vxlorva::choose = 0;
    vxlorva::Init("DATA\\VOL.TXT");
    vxlorva::x = 0;
    vxlorva::y = 23;
    vxlorva::slutt = false;
    vxlorva::Newfile = true;
    pc.ports.startRecording();
  }

  ViewerHost host;
  platform::Pc pc;
  platform::MachineScope scope;

  void type(std::initializer_list<std::uint16_t> codes) {
    for (std::uint16_t code : codes) host.typeKeyCode(code);
  }

  // One turn of the title screen's loop: an index pass, then a pulse step. The exit code when
  // the program ended inside it (a Ctrl-Break once the viewer has used up the keys), else -1.
  int pass() {
    return testing_support::exitCodeOf([] {
             vxlorva::Main();
             vxlorva::Cycle();
           })
        .value_or(-1);
  }

  // Passes until every typed key has been read, at least one. A viewer left open ends the run
  // with Ctrl-Break when it asks for a key beyond them, its last screen still shown. Returns the
  // exit code, or -1.
  int run(int limit = 500) {
    for (int i = 0; i < limit; ++i) {
      const int code = pass();
      if (code != -1) return code;
      if (host.keys.empty() && !pc.keyboard.keyWaiting()) return -1;
    }
    return -1;
  }

  // Moves the index's selection to `entry` the way the index keeps it: a key that does nothing
  // else, after which the window follows the selection.
  void select(std::uint16_t entry) {
    run();
    vxlorva::choose = entry;
    type({'z'});
    run();
  }

  // From now on, the screen at every wait for a key goes into `screens`.
  void watchKeyWaits() {
    host.beforeKeyRead = [this] { screens.push_back(Screen{title(), pageTexts(), takeRepaints(), takeSounds()}); };
  }
  std::vector<Screen> screens;

  std::uint8_t pixel(int column, int row) const { return pc.memory.frameBuffer()[row * 320 + column]; }
  bool clean() const {
    for (std::uint8_t value : pc.memory.frameBuffer()) {
      if (value != kBackground) return false;
    }
    return true;
  }

  // The text drawn with its first glyph's top-left corner at (column, top), read back glyph by
  // glyph from the code row.
  std::string textAt(int column, int top) const {
    std::string text;
    int pen = column;
    while (pen < 320) {
      const std::uint8_t code = pixel(pen, top + kCodeRow);
      if (code < 32 || code > 126 || lbm::fbredde[code] < 2) break;
      text += static_cast<char>(code);
      pen += lbm::fbredde[code] - 1;
    }
    return text;
  }
  Row rowAt(int top) const {
    Row row{textAt(5, top), 0, 0};
    if (!row.text.empty()) {
      row.main = pixel(5, top + kMainRow);
      row.second = pixel(5, top + kSecondRow);
    }
    return row;
  }

  // The subject index's rows from the top, without the empty rows at the end.
  std::vector<std::string> indexTexts() const { return texts(8, 23); }
  Row indexRow(int r) const { return rowAt(8 + 8 * r); }

  // The viewer's title and its page rows.
  std::string title() const { return textAt(5, 5); }
  Row titleRow() const { return rowAt(5); }
  std::vector<std::string> pageTexts() const { return texts(15, 22); }

  // How often the picture has been painted since the last call: each paint starts the palette
  // at colour 0.
  int takeRepaints() {
    int count = 0;
    for (const platform::PortAccess& access : pc.ports.recordedWrites()) {
      if (access.port == platform::Vga::kDacWriteIndexPort && access.value == 0) ++count;
    }
    pc.ports.startRecording();
    return count;
  }

  // The sounds played since the last call: "d" for a step sound, "L" for a long one.
  std::string takeSounds() {
    std::string sounds;
    for (std::size_t i = clipsSeen_; i < host.clips.size(); ++i) {
      const auto& samples = host.clips[i].samples;
      sounds += samples.empty() ? '?' : samples[0] == kDotSample ? 'd' : samples[0] == kLongSample ? 'L' : '?';
    }
    clipsSeen_ = host.clips.size();
    return sounds;
  }

 private:
  std::vector<std::string> texts(int firstTop, int rows) const {
    std::vector<std::string> found;
    for (int r = 0; r < rows; ++r) found.push_back(textAt(5, firstTop + 8 * r));
    while (!found.empty() && found.back().empty()) found.pop_back();
    return found;
  }

  std::size_t clipsSeen_ = 0;
};

// Entry names from..to, as the index or a page shows them.
inline std::vector<std::string> names(int from, int to) {
  std::vector<std::string> found;
  for (int k = from; k <= to; ++k) found.push_back(entryName(k));
  return found;
}

}  // namespace viewer_testing
