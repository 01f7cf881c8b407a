#include "host/browser/browser_host.h"

#include <cstring>

#include "catalogue/commands.h"
#include "host/browser/browser_keys.h"
#include "host/browser/browser_page.h"
#include "host/core/frames/dac_widening.h"
#include "host/core/local_time/local_time.h"
#include "platform/pc.h"

namespace host {

namespace {
constexpr int kUntilAKeyComes = -1;
constexpr std::size_t kBytesPerPixel = 4;
}  // namespace

// The page gets its key tables here, before the first wait can ask it for a key.
BrowserHost::BrowserHost() : rgba_(kFramePixels * kBytesPerPixel) { page::setKeys(pageKeyLines(), pageCharacters()); }

void BrowserHost::wait(platform::Pc& pc, platform::WaitPoint point, std::uint32_t milliseconds) {
  // The first frame comes before the rest of the program (the page loads it after): until then
  // there are no addresses and no reading aids, and the page wakes the program once it is in.
  const bool whole = page::programWhole();
  // On the way to an address nothing is drawn, heard or waited for, and the page's keys wait.
  if (whole) {
    links_.takeAddress(pc);
    if (links_.onTheWay(pc, point)) return;
  }
  takeKeys(pc);
  if (whole) takeChosenRow(pc);
  present(pc);
  if (whole) reading_.atWait(pc);
  switch (point) {
    case platform::WaitPoint::keyTest:
      return;
    case platform::WaitPoint::keyRead:
      while (!pc.keyboard.keyWaiting()) {
        page::sleep(kUntilAKeyComes);
        links_.takeAddress(pc);
        if (links_.onTheWay(pc, point)) return;
        reading_.atWait(pc);  // the screen as it was before the sleep, if the aids were not told yet
        takeKeys(pc);
        takeChosenRow(pc);
      }
      return;
    case platform::WaitPoint::delay:
      page::sleep(static_cast<int>(milliseconds));
      takeKeys(pc);
      return;
  }
}

// Every key the page has goes into the BIOS buffer now, and a key that finds it full is lost, as
// in the window: keys typed faster than the reader takes them never pile up behind its screens.
void BrowserHost::takeKeys(platform::Pc& pc) {
  for (int key = page::takeKey(); key >= 0; key = page::takeKey()) {
    if (key == kPageCtrlBreak) {
      pc.keyboard.pressBreak();
    } else {
      pc.keyboard.type(platform::KeyStroke{static_cast<std::uint8_t>(key & 0xFF), static_cast<std::uint8_t>(key >> 8)});
    }
  }
}

// A row the page's user chose is acted on once the program has read every key typed before it,
// so that the place it told is the screen the keys start from; its keys go into the BIOS buffer
// as typed keys do (they fit: the way to a row on the screen takes a few keys). The page keeps
// the next choice until then.
void BrowserHost::takeChosenRow(platform::Pc& pc) {
  if (!chosen_) chosen_ = chosenRowOf(page::takeChosenRow());
  if (!chosen_ || pc.keyboard.keyWaiting()) return;
  const std::optional<std::vector<catalogue::PathKey>> keys = reading_.keysForChosenRow(*chosen_);
  chosen_.reset();
  if (!keys || keys->size() > platform::Keyboard::kCapacity) return;
  for (const platform::KeyStroke key : catalogue::keyStrokes(*keys)) pc.keyboard.type(key);
}

// Only graphics mode is drawn, as in the window; the text screen the program fills before the
// title screen is not shown, and its last words are the page's to say when it has ended.
void BrowserHost::present(const platform::Pc& pc) {
  if (!pc.vga.graphics()) return;
  const auto frame = pc.memory.frameBuffer();
  const auto& dac = pc.vga.dac();
  const std::vector<RowSpan> runs = changes_.take(frame, dac);
  if (runs.empty()) return;
  const std::array<Rgb, 256> colours = dacColours(dac);
  for (std::size_t i = 0; i < colours_.size(); ++i) {
    const std::uint8_t rgba[4] = {colours[i].red, colours[i].green, colours[i].blue, 255};
    // Copying bytes fixes the order in memory as red, green, blue, alpha on any byte order, so a
    // pixel can then be written as one 32-bit value.
    std::memcpy(&colours_[i], rgba, sizeof rgba);
  }
  auto* pixels = reinterpret_cast<std::uint32_t*>(rgba_.data());
  for (const RowSpan& run : runs) {
    const std::size_t first = static_cast<std::size_t>(run.first) * kFrameWidth;
    const std::size_t end = first + static_cast<std::size_t>(run.count) * kFrameWidth;
    for (std::size_t at = first; at < end; ++at) pixels[at] = colours_[frame[at]];
    // The page gets the whole buffer and the row numbers; rows outside the runs keep their earlier
    // pixels.
    page::drawRows(rgba_.data(), run.first, run.count);
  }
}

bool BrowserHost::selectionPulseHeld() { return page::steadySelection(); }

platform::TimeOfDay BrowserHost::timeOfDay() { return localTimeOfDay(); }

void BrowserHost::playSamples(std::span<const std::uint8_t> samples, std::uint32_t samplesPerSecond,
                              std::uint8_t volume) {
  // Sounds met on the way are dropped, not kept for later.
  if (links_.travelling()) return;
  page::play(samples.data(), static_cast<int>(samples.size()), static_cast<int>(samplesPerSecond), volume);
}

void BrowserHost::consoleWrite(std::string_view text, std::uint8_t) { console_ += text; }

void BrowserHost::fileWanted(std::string_view dosName) { page::fetchFile(std::string(dosName)); }

void BrowserHost::programEnded(platform::Pc&, int exitCode) { page::ended(exitCode, console_); }

std::unique_ptr<platform::Host> makeBrowserHost(const HostOptions&) { return std::make_unique<BrowserHost>(); }

}  // namespace host
