// The browser host: the screen on the page's canvas, keys from the page (the keyboard or the
// on-screen keys), sound through WebAudio. Everything happens at the program's wait points: the
// frame rows that changed are drawn there, keys are taken in, and a key read or a delay sleeps
// until a key comes or the time is up, so an idle page leaves the browser's main thread asleep.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/browser/browser_links.h"
#include "host/browser/chosen_row.h"
#include "host/browser/page_reading.h"
#include "host/core/frames/frame_changes.h"
#include "host/core/options/host_options.h"
#include "platform/host.h"

namespace host {

class BrowserHost final : public platform::Host {
 public:
  BrowserHost();

  void wait(platform::Pc& pc, platform::WaitPoint point, std::uint32_t milliseconds) override;
  platform::TimeOfDay timeOfDay() override;
  void playSamples(std::span<const std::uint8_t> samples, std::uint32_t samplesPerSecond, std::uint8_t volume) override;
  void consoleWrite(std::string_view text, std::uint8_t attribute) override;
  // The page loads the data pack a file at a time, the first screen's files first.
  void fileWanted(std::string_view dosName) override;
  void programEnded(platform::Pc& pc, int exitCode) override;
  // The page's address follows the reader; the page's reading aids follow what it shows.
  // The page's "steady selection", from the browser's prefers-reduced-motion or its own switch.
  bool selectionPulseHeld() override;
  void readerAt(const formats::ReaderPlace& place) override {
    links_.readerAt(place);
    reading_.readerAt(place);
  }

 private:
  void present(const platform::Pc& pc);
  // Moves the page's keys into the BIOS buffer; those that find it full are lost.
  void takeKeys(platform::Pc& pc);
  // Types the keys for a row the page's user clicked or tapped (chosen_row.h).
  void takeChosenRow(platform::Pc& pc);

  FrameChanges changes_;
  std::vector<std::uint8_t> rgba_;
  std::array<std::uint32_t, 256> colours_{};
  PageReading reading_;              // the screen's text, the live region's news, the entry to copy
  std::string console_;              // what the program wrote to its console, for the page at the end
  BrowserLinks links_;               // the page's address: opened at the start and when the page asks
  std::optional<ChosenRow> chosen_;  // a row chosen, until the program has read the keys before it
};

std::unique_ptr<platform::Host> makeBrowserHost(const HostOptions& options);

}  // namespace host
