// The window host on SDL: the screen in a real window, keys from the keyboard, sound from the
// audio device, text mode on the terminal. Everything happens at the program's wait points: the frame
// is presented there if it changed, input is taken in, and a key read or a delay sleeps on the
// window's events, so an idle program uses no CPU. The reader's session (the search panel, history,
// the reading list, the state kept between runs) takes the keys and buttons it answers before the
// program sees them and draws over the screen in the window only.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "host/core/options/host_options.h"
#include "host/session/reader_session.h"
#include "host/window/sdl_event_wait.h"
#include "platform/host.h"

union SDL_Event;

namespace host {

class ConsoleOutput;
class SdlAudioOutput;
class SdlVideo;
class SdlWindow;

class SdlWindowHost final : public platform::Host {
 public:
  // `audio` may be nothing: the program then runs silent.
  SdlWindowHost(std::unique_ptr<SdlVideo> video, std::unique_ptr<SdlWindow> window,
                std::unique_ptr<SdlAudioOutput> audio, std::unique_ptr<ConsoleOutput> console,
                SessionSettings session = {});
  ~SdlWindowHost() override;

  void wait(platform::Pc& pc, platform::WaitPoint point, std::uint32_t milliseconds) override;
  platform::TimeOfDay timeOfDay() override;
  void playSamples(std::span<const std::uint8_t> samples, std::uint32_t samplesPerSecond, std::uint8_t volume) override;
  void consoleWrite(std::string_view text, std::uint8_t attribute) override;
  void programEnded(platform::Pc& pc, int exitCode) override;
  void readerAt(const formats::ReaderPlace& place) override {
    place_ = place;
    session_.readerAt(place);
  }

  SdlWindow& window() { return *window_; }
  const ReaderSession& session() const { return session_; }

 private:
  void present(platform::Pc& pc);
  // Takes every event that waits; while the session holds the program (its panel is open), goes on
  // taking them, sleeping between, until it lets the program go.
  void takeEvents(platform::Pc& pc);
  void pollEvents(platform::Pc& pc);
  void handle(platform::Pc& pc, const SDL_Event& event);
  // A key for the session that comes while the program has not yet read every key typed before
  // it is held back, with every key after it, until the program has read them: Ctrl+D after a
  // quick Enter then keeps the entry that Enter opened, as it does for a slower hand.
  void typeKey(platform::Pc& pc, platform::KeyStroke key);
  void giveKey(platform::Pc& pc, platform::KeyStroke key);
  void releaseHeldKeys(platform::Pc& pc);
  void breakPressed(platform::Pc& pc);
  // Ctrl+Shift+C: the entry in the viewer, whole, with its address, onto the clipboard.
  void copyArticle(const platform::Pc& pc);

  std::unique_ptr<SdlVideo> video_;
  std::unique_ptr<SdlAudioOutput> audio_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<ConsoleOutput> console_;
  SdlEventWait events_;
  ReaderSession session_;
  std::optional<formats::ReaderPlace> place_;
  std::deque<platform::KeyStroke> heldKeys_;
};

// An SDL window host from the options, its window titled `title` (made hidden; it appears at the
// first wait point in graphics mode); nothing, with one line on stderr saying why, when there is
// no display to open a window on.
std::unique_ptr<SdlWindowHost> makeSdlWindowHost(const HostOptions& options, std::string_view title);

}  // namespace host
