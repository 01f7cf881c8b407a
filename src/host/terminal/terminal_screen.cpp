/*
 * Draws the PC's text memory on a terminal and holds back console messages while it does. The
 * first show switches to the alternate screen, and later ones repaint only when the cells or the
 * terminal's size changed. From then on write stores its text, and end leaves the alternate screen
 * and prints what was stored. After end, show does nothing and write prints at once.
 */
#include "host/terminal/terminal_screen.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "formats/code_page_437.h"
#include "host/terminal/crash_guard.h"
#include "platform/pc.h"

namespace host {

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr std::uint8_t kCursorOffBit = 0x20;

constexpr const char* kEnterAlternateScreen = "\x1b[?1049h\x1b[H\x1b[2J";
constexpr const char* kLeaveAlternateScreen = "\x1b[?1049l";
constexpr const char* kResetColours = "\x1b[0m";
constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";

// The text-mode colours 0 to 7 (black, blue, green, cyan, red, magenta, brown, grey) in the
// terminal's order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr std::array<int, 8> kTerminalColour{0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

TerminalSize standardOutputSize() {
  winsize size{};
  // Some terminals report 0 for a size they do not know, which counts as a failure and gives the
  // default 80 x 25.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
  return TerminalSize{size.ws_col, size.ws_row};
}

std::string attributeColours(std::uint8_t attribute) {
  const int foreground = attribute & 0x0F;
  // The top bit of the attribute is dropped. For 0x1E the foreground is 14, bright, so 90 + 3, and
  // the background is 1, so 40 + 4: the sequence is ESC[0;93;44m.
  const int background = (attribute >> 4) & 0x07;
  const int foregroundBase = (foreground & 0x08) != 0 ? 90 : 30;
  return "\x1b[0;" + std::to_string(foregroundBase + kTerminalColour[foreground & 0x07]) + ";" +
         std::to_string(40 + kTerminalColour[background]) + "m";
}

TerminalScreen::TerminalScreen(std::ostream& out, std::function<TerminalSize()> size, bool isStandardOutput)
    : out_(out), size_(std::move(size)), isStandardOutput_(isStandardOutput) {}

TerminalScreen::~TerminalScreen() { end(); }

void TerminalScreen::write(std::string_view text, std::uint8_t attribute) {
  if (onAlternateScreen_) {
    // The text is copied because the view may not outlive this call.
    kept_.emplace_back(std::string(text), attribute);
    return;
  }
  writeColoured(text, attribute);
  out_ << std::flush;
}

// The colours end before every line end, so that no line is painted to its end in them.
void TerminalScreen::writeColoured(std::string_view text, std::uint8_t attribute) {
  while (!text.empty()) {
    const std::size_t lineEnd = text.find('\n');
    const std::string_view line = text.substr(0, lineEnd);
    if (!line.empty()) out_ << attributeColours(attribute) << line << kResetColours;
    if (lineEnd == std::string_view::npos) break;
    out_ << '\n';
    text.remove_prefix(lineEnd + 1);
  }
}

void TerminalScreen::enter() {
  out_ << kEnterAlternateScreen;
  onAlternateScreen_ = true;
  if (isStandardOutput_) {
    // The crash handler writes to standard output, so it is set up only when that is the terminal
    // drawn on.
    guardAgainstCrashes();
    markTerminalChanged(true);
  }
}

void TerminalScreen::show(const platform::Pc& pc) {
  if (ended_) return;
  Cells cells{};
  const auto screen = pc.memory.textScreen();
  std::copy(screen.begin(), screen.end(), cells.begin());
  const TerminalSize size = size_();
  const bool hideCursor = (pc.vga.crtcRegister(platform::Vga::kCursorStartRegister) & kCursorOffBit) != 0;

  const bool firstShow = !onAlternateScreen_;
  if (firstShow) enter();
  if (firstShow || cells != shownCells_ || !(size == shownSize_)) paint(cells, size);
  // The first show sends the cursor's state in any case, as cursorHidden_ says nothing yet about
  // the terminal.
  if (firstShow || hideCursor != cursorHidden_) {
    out_ << (hideCursor ? kHideCursor : kShowCursor);
    cursorHidden_ = hideCursor;
  }
  out_ << std::flush;
}

void TerminalScreen::paint(const Cells& cells, TerminalSize size) {
  // After a change of size, cells from the old layout could remain where nothing is painted over
  // them.
  if (!(size == shownSize_)) out_ << "\x1b[H\x1b[2J";
  const int rows = std::min(kRows, size.rows);
  const int columns = std::min(kColumns, size.columns);
  std::string text;
  for (int row = 0; row < rows; ++row) {
    // Each row is reached by its position, not by a line end, so the last row cannot scroll the
    // screen. A smaller terminal loses the rows and columns past its edge.
    text += "\x1b[" + std::to_string(row + 1) + ";1H";
    // No attribute byte equals -1, so each row sets its colours at its first cell.
    int attribute = -1;
    for (int column = 0; column < columns; ++column) {
      // A cell is two bytes, the character and then its attribute: row 1, column 2 is at (80 + 2)
      // * 2 = 164, its attribute at 165.
      const std::size_t at = static_cast<std::size_t>(row * kColumns + column) * 2;
      if (cells[at + 1] != attribute) {
        attribute = cells[at + 1];
        text += attributeColours(cells[at + 1]);
      }
      text += cp437ToUtf8(cells[at]);
    }
  }
  text += kResetColours;
  text += "\x1b[H";
  out_ << text;
  shownCells_ = cells;
  shownSize_ = size;
}

void TerminalScreen::end() {
  if (ended_) return;
  // Set first, so that the destructor's call after an explicit end does nothing.
  ended_ = true;
  if (onAlternateScreen_) {
    out_ << kResetColours << kLeaveAlternateScreen;
    onAlternateScreen_ = false;
  }
  if (cursorHidden_) out_ << kShowCursor;
  // Printed only after the alternate screen is left, or the messages would vanish with it.
  for (const auto& [text, attribute] : kept_) writeColoured(text, attribute);
  kept_.clear();
  out_ << std::flush;
  // Cleared after the flush, so that a crash before that still puts the terminal back.
  if (isStandardOutput_) markTerminalChanged(false);
}

}  // namespace host
