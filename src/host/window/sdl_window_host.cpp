#include "host/window/sdl_window_host.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "host/core/local_time/local_time.h"
#include "host/reading/article_text.h"
#include "host/terminal/console_choice.h"
#include "host/window/sdl_audio_output.h"
#include "host/window/sdl_keys.h"
#include "host/window/sdl_video.h"
#include "host/window/sdl_window.h"
#include "platform/pc.h"

namespace host {

namespace {
// The longest a key read sleeps in one go before it looks again; only a safety net, since any
// event (a key, a close, the signal of Ctrl-C at the terminal) wakes it at once.
constexpr int kLongestSleepMilliseconds = 1000;
}  // namespace

SdlWindowHost::SdlWindowHost(std::unique_ptr<SdlVideo> video, std::unique_ptr<SdlWindow> window,
                             std::unique_ptr<SdlAudioOutput> audio, std::unique_ptr<ConsoleOutput> console,
                             SessionSettings session)
    : video_(std::move(video)),
      audio_(std::move(audio)),
      window_(std::move(window)),
      console_(std::move(console)),
      events_(window_->sdlWindow()),
      session_(std::move(session), std::cerr) {}

SdlWindowHost::~SdlWindowHost() { console_->end(); }

// An index pass (rows drawn, a delay, a key test) presents once, at its delay, and takes events
// in once, at its key test; the delay sleeps without taking events in unless some arrive.
void SdlWindowHost::wait(platform::Pc& pc, platform::WaitPoint point, std::uint32_t milliseconds) {
  if (session_.onTheWay(pc, point)) return;
  console_->show(pc);
  switch (point) {
    case platform::WaitPoint::keyTest:
      takeEvents(pc);
      return;
    case platform::WaitPoint::keyRead:
      // Keys are typed into the window, so a key read shows it even in text mode.
      if (!window_->shown()) window_->show();
      takeEvents(pc);
      while (!pc.keyboard.keyWaiting()) {
        // The panel may have set out for an address: the way's keys come at this same read.
        if (session_.onTheWay(pc, point)) return;
        releaseHeldKeys(pc);
        if (pc.keyboard.keyWaiting()) return;
        present(pc);
        if (events_.sleep(kLongestSleepMilliseconds)) takeEvents(pc);
      }
      return;
    case platform::WaitPoint::delay: {
      present(pc);
      using Clock = std::chrono::steady_clock;
      const Clock::time_point until = Clock::now() + std::chrono::milliseconds(milliseconds);
      for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
        if (events_.sleep(static_cast<int>(left))) {
          takeEvents(pc);
          present(pc);  // an expose wants the window drawn again
        }
      }
      return;
    }
  }
}

platform::TimeOfDay SdlWindowHost::timeOfDay() { return localTimeOfDay(); }

void SdlWindowHost::playSamples(std::span<const std::uint8_t> samples, std::uint32_t samplesPerSecond,
                                std::uint8_t volume) {
  if (audio_ && !session_.travelling()) audio_->play(samples, samplesPerSecond, volume);
}

void SdlWindowHost::consoleWrite(std::string_view text, std::uint8_t attribute) { console_->write(text, attribute); }

void SdlWindowHost::programEnded(platform::Pc&, int) {
  console_->end();
  session_.programEnded();
}

// The window appears at the first wait point in graphics mode, so that the font sheet's short
// visit to graphics mode at start-up is never seen.
void SdlWindowHost::present(platform::Pc& pc) {
  if (!pc.vga.graphics()) return;
  if (!window_->shown()) window_->show();
  window_->present(pc.memory.frameBuffer(), pc.vga.dac(), session_.overlay(pc));
}

// While the panel is open the program waits here, at the wait point it opened at: its time stands
// still (the index's pulse stops, as while the viewer is open) and every key is the panel's.
void SdlWindowHost::takeEvents(platform::Pc& pc) {
  releaseHeldKeys(pc);
  pollEvents(pc);
  while (session_.holdsProgram()) {
    present(pc);
    if (events_.sleep(kLongestSleepMilliseconds)) pollEvents(pc);
  }
}

// One pump of the window system: every event that waits.
void SdlWindowHost::pollEvents(platform::Pc& pc) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) handle(pc, event);
}

void SdlWindowHost::typeKey(platform::Pc& pc, platform::KeyStroke key) {
  const bool early = !session_.holdsProgram() && pc.keyboard.keyWaiting() && ReaderSession::mayTakeKey(key);
  if (heldKeys_.empty() && !early) {
    giveKey(pc, key);
    return;
  }
  heldKeys_.push_back(key);
  releaseHeldKeys(pc);
}

void SdlWindowHost::giveKey(platform::Pc& pc, platform::KeyStroke key) {
  if (!session_.takeKey(pc, key)) pc.keyboard.type(key);
}

// A held key for the session waits for the program to read what was typed before it; one for the
// program goes into the keyboard's buffer behind them. Nothing goes while the reader travels.
void SdlWindowHost::releaseHeldKeys(platform::Pc& pc) {
  while (!heldKeys_.empty() && !session_.travelling()) {
    const platform::KeyStroke key = heldKeys_.front();
    if (pc.keyboard.keyWaiting() && ReaderSession::mayTakeKey(key) && !session_.holdsProgram()) return;
    heldKeys_.pop_front();
    giveKey(pc, key);
  }
}

void SdlWindowHost::breakPressed(platform::Pc& pc) {
  session_.breakPressed();
  pc.keyboard.pressBreak();
}

void SdlWindowHost::handle(platform::Pc& pc, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      breakPressed(pc);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) breakPressed(pc);
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) window_->exposed();
      break;
    case SDL_KEYDOWN: {
      const KeyAction action = keyDownAction(event.key.keysym);
      if (action.kind == KeyAction::Kind::key) typeKey(pc, action.key);
      if (action.kind == KeyAction::Kind::ctrlBreak) breakPressed(pc);
      if (action.kind == KeyAction::Kind::toggleFullscreen) window_->toggleFullscreen();
      if (action.kind == KeyAction::Kind::copyArticle) copyArticle(pc);
      break;
    }
    case SDL_TEXTINPUT:
      for (const platform::KeyStroke& key : textKeyStrokes(event.text.text)) typeKey(pc, key);
      break;
    case SDL_MOUSEMOTION: {
      const auto at = window_->framePixelAt(event.motion.x, event.motion.y);
      window_->pointAsHand(at && session_.overLink(pc, at->first, at->second));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      // The mouse's back and forward buttons, as in a browser; a click on the screen.
      if (event.button.button == SDL_BUTTON_X1) session_.back(pc);
      if (event.button.button == SDL_BUTTON_X2) session_.forward(pc);
      if (event.button.button == SDL_BUTTON_LEFT) {
        if (const auto at = window_->framePixelAt(event.button.x, event.button.y))
          session_.click(pc, at->first, at->second);
      }
      break;
    default:
      break;
  }
}

// The volumes are read at the copy, not before: a reader who never copies pays nothing, and the
// volume the viewer shows is in the data folder then.
void SdlWindowHost::copyArticle(const platform::Pc& pc) {
  if (!place_) return;
  const catalogue::Catalogue catalogue = catalogue::Catalogue::read(pc.files.currentDirectory());
  const catalogue::Entry* entry = entryInViewer(catalogue, *place_);
  if (entry == nullptr) return;
  if (SDL_SetClipboardText(articleText(*entry, entry->address).c_str()) != 0) {
    std::cerr << "vxlorva: cannot copy the article (" << SDL_GetError() << ")\n";
  }
}

std::unique_ptr<SdlWindowHost> makeSdlWindowHost(const HostOptions& options, std::string_view title) {
  auto video = std::make_unique<SdlVideo>();
  if (!video->up() || !video->showsOnAScreen()) {
    const std::string why = video->up() ? "SDL found no screen to show it on" : SDL_GetError();
    // A bare --headless would end at once with 255 (its empty key script runs out, which is Ctrl-Break):
    // the hint is a run that shows something.
    std::cerr << "vxlorva: no display to open a window on (" << why
              << "); without one, vxlorva --headless --keys \"shot:menu.png Esc\" writes the title screen to "
                 "menu.png (a key script that runs out ends the run with 255, as Ctrl-Break does)\n";
    return nullptr;
  }
  int scale = options.scale;
  if (!options.fullscreen) {
    std::string note;
    scale = SdlWindow::fittingScale(scale, note);
    if (!note.empty()) std::cerr << "vxlorva: " << note << '\n';
  }
  std::string error;
  auto window = SdlWindow::make(std::string(title), scale, options.fullscreen, error);
  if (!window) {
    std::cerr << "vxlorva: cannot open a window (" << error << "); use --headless to run without one\n";
    return nullptr;
  }
  SessionSettings session{stateFilePath(options.stateDir, std::getenv("XDG_STATE_HOME"), std::getenv("HOME")),
                          options.resume, options.openingKeys, options.catalogue};
  if (!session.stateFile) {
    std::cerr << "vxlorva: neither XDG_STATE_HOME nor HOME is set: the reading list and the last address are not "
                 "kept (--state-dir DIR keeps them there)\n";
  }
  return std::make_unique<SdlWindowHost>(std::move(video), std::move(window), std::make_unique<SdlAudioOutput>(),
                                         makeConsoleOutput(), std::move(session));
}

}  // namespace host
