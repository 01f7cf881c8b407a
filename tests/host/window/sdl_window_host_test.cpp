// The window host in-process on SDL's offscreen video: the window shows the same pixels as a
// headless screenshot, appears only at a wait point in graphics mode, and turns window events
// into BIOS keys and Ctrl-Break.
#include "host/window/sdl_window_host.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "host/core/frames/frame_scaler.h"
#include "host/headless/screenshot.h"
#include "host/window/sdl_window.h"
#include "platform/pc.h"
#include "platform/services.h"
#include "support/scratch_folder.h"
#include "support/x_display.h"

namespace {

// Runs a real SDL window host under an emulated PC and checks what ends up in the window surface,
// the BIOS key buffer and the break flag. Each test draws through video memory and palette ports,
// then reaches a wait point such as a delay or a key call, because that is where the host takes in
// events and brings the window up to date. Input is simulated by pushing SDL events and reading
// them back through the platform's key services. A derived fixture repeats the setup on a virtual
// X display to count event pumps and pushed rows.
class SdlWindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override { start("offscreen"); }

  void start(const char* videoDriver) {
    // SDL reads the driver names when it initialises, so both are set before the host is made. The
    // final 1 overwrites any value left by an earlier test.
    setenv("SDL_VIDEODRIVER", videoDriver, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host::HostOptions options;
    options.scale = 3;
    options.stateDir = stateFolder.path().string();  // never the user's own
    windowHost = host::makeSdlWindowHost(options, "window host test");
    ASSERT_NE(windowHost, nullptr);
    pc = std::make_unique<platform::Pc>(*windowHost, platform::PcConfig{});
    scope = std::make_unique<platform::MachineScope>(*pc);
  }

  void TearDown() override {
    // Released in the reverse of the order in start(), since each object was built on the one
    // before it. After a failed start some pointers are still null, and resetting those does
    // nothing.
    scope.reset();
    pc.reset();
    windowHost.reset();
  }

  SDL_Window* window() const { return SDL_GetWindowFromID(windowHost->window().id()); }
  bool windowShown() const { return (SDL_GetWindowFlags(window()) & SDL_WINDOW_SHOWN) != 0; }

  // A frame whose every pixel and colour differ from their neighbours.
  void paintPattern() {
    platform::setVideoMode(0x13);
    platform::portOut(0x3C8, 0);
    // 256 colours of three components each make 768 writes, kept within the DAC's 0 to 63 range.
    // The index set through 0x3C8 advances by itself after every third write.
    for (int i = 0; i < 768; ++i) platform::portOut(0x3C9, static_cast<std::uint8_t>((i * 37 + i / 3) % 64));
    const platform::FarPtr frame{0xA000, 0};
    for (std::uint16_t i = 0; i < 64000; ++i) {
      // Neighbours differ by 1 across and 3 down, wrapping at 256: column 319 of row 2 gives 319 +
      // 6 = 325, stored as 69.
      platform::writeByte(frame, i, static_cast<std::uint8_t>(i % 320 + i / 320 * 3));
    }
  }

  // Compares one window pixel per frame pixel, taken at the centre of its scaled cell so that
  // rounding at cell edges cannot matter. A failed ASSERT leaves only this helper; the calling
  // test goes on.
  void expectWindowShowsTheFrame() {
    SDL_Surface* surface = SDL_GetWindowSurface(window());
    ASSERT_NE(surface, nullptr);
    const std::vector<std::uint8_t> rgb = host::frameRgb(*pc);
    const host::PictureArea area = host::pictureArea(surface->w, surface->h);
    ASSERT_EQ(surface->format->BytesPerPixel, 4);
    for (int row = 0; row < 200; ++row) {
      // With a picture 720 high, frame row 1 covers window rows 3.6 to 7.2 and is sampled at 3 *
      // 720 / 400 = 5, plus the top border.
      const int wy = area.y + (2 * row + 1) * area.height / 400;
      for (int column = 0; column < 320; ++column) {
        const int wx = area.x + (2 * column + 1) * area.width / 640;
        const auto* pixels = static_cast<const std::uint32_t*>(surface->pixels);
        Uint8 r = 0, g = 0, b = 0;
        // The pitch is in bytes and may include padding, so it is divided by the 4-byte pixel size
        // asserted above instead of using the width.
        SDL_GetRGB(pixels[wy * (surface->pitch / 4) + wx], surface->format, &r, &g, &b);
        const std::size_t at = static_cast<std::size_t>(row * 320 + column) * 3;
        ASSERT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{rgb[at], rgb[at + 1], rgb[at + 2]}))
            << "at " << column << "," << row;
      }
    }
  }

  testing_support::ScratchFolder stateFolder{"window-host-state"};
  std::unique_ptr<host::SdlWindowHost> windowHost;
  std::unique_ptr<platform::Pc> pc;
  std::unique_ptr<platform::MachineScope> scope;
};

TEST_F(SdlWindowHostTest, TheWindowAppearsAtTheFirstWaitPointInGraphicsModeOnly) {
  // The font sheet's visit to graphics mode has no wait point in it.
  paintPattern();
  platform::setVideoMode(3);
  platform::delay(1);
  EXPECT_FALSE(windowShown());

  paintPattern();
  EXPECT_FALSE(windowShown());
  platform::delay(1);
  EXPECT_TRUE(windowShown());
  int width = 0, height = 0;
  SDL_GetWindowSize(window(), &width, &height);
  // Scale 3 gives 320 * 3 = 960 across; the height follows from the 4:3 shape, 960 * 3 / 4 = 720,
  // not from 200 * 3.
  EXPECT_EQ(width, 960);
  EXPECT_EQ(height, 720);
}

TEST_F(SdlWindowHostTest, TheWindowShowsTheHeadlessPixelsAndFollowsChanges) {
  paintPattern();
  platform::delay(1);
  expectWindowShowsTheFrame();

  // A changed row and then a changed palette are both seen at the next wait point.
  const platform::FarPtr frame{0xA000, 0};
  for (std::uint16_t i = 0; i < 320; ++i) platform::writeByte(frame, static_cast<std::uint16_t>(77 * 320 + i), 5);
  platform::delay(1);
  expectWindowShowsTheFrame();
  // Only colour 5 changes here, to full white, with no write to video memory, so the host must
  // notice palette changes as well as pixel changes.
  platform::portOut(0x3C8, 5);
  for (int i = 0; i < 3; ++i) platform::portOut(0x3C9, 63);
  platform::delay(1);
  expectWindowShowsTheFrame();
}

TEST_F(SdlWindowHostTest, AResizedWindowKeepsThePictureCentredAt4To3) {
  paintPattern();
  platform::delay(1);
  SDL_SetWindowSize(window(), 1400, 1000);
  platform::delay(1);
  // Resizing invalidates SDL's earlier window surface, so it is fetched only after the resize and
  // the wait point.
  SDL_Surface* surface = SDL_GetWindowSurface(window());
  ASSERT_EQ(surface->w, 1400);
  expectWindowShowsTheFrame();
  // The border stays black.
  Uint8 r = 1, g = 1, b = 1;
  // At 1000 high the picture is about 1333 wide, leaving some 33 columns on each side, so pixel 5
  // of the top row is border. The components start at 1 so that a zero sum has to come from the
  // surface.
  SDL_GetRGB(static_cast<const std::uint32_t*>(surface->pixels)[5], surface->format, &r, &g, &b);
  EXPECT_EQ(r + g + b, 0);
}

void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

SDL_Event keyDown(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  return event;
}

TEST_F(SdlWindowHostTest, KeysAndTextReachTheBiosBufferInOrder) {
  paintPattern();
  push(keyDown(SDL_SCANCODE_DOWN, SDLK_DOWN));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "a");
  push(text);
  push(keyDown(SDL_SCANCODE_RETURN, SDLK_RETURN));

  // No delay precedes this, so the key read itself has to take in the queued events. An extended
  // key arrives as two reads, 0 and then its scan code, 80 for Down.
  EXPECT_EQ(platform::readKey(), 0);
  EXPECT_EQ(platform::readKey(), 80);
  EXPECT_EQ(platform::readKey(), 'a');
  EXPECT_EQ(platform::readKey(), 13);
}

TEST_F(SdlWindowHostTest, ClosingTheWindowAndCtrlCAreCtrlBreak) {
  paintPattern();
  platform::delay(1);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  close.window.windowID = windowHost->window().id();
  push(close);
  // The key test comes first because it is the call that takes in the pushed event; only then is
  // there a break to take.
  EXPECT_TRUE(platform::keyPressed());
  EXPECT_TRUE(pc->keyboard.takeBreak());

  push(keyDown(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL));
  EXPECT_TRUE(platform::keyPressed());
  EXPECT_TRUE(pc->keyboard.takeBreak());
}

TEST_F(SdlWindowHostTest, AltEnterSwitchesFullScreenOnAndOffAndTypesNothing) {
  paintPattern();
  platform::delay(1);
  // SDL's desktop full-screen value includes the plain full-screen bit, so this is true for either
  // kind.
  const auto fullscreen = [&] { return (SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
  EXPECT_FALSE(fullscreen());
  push(keyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT));
  // The key test handles the event, toggling full screen, yet must report no key.
  EXPECT_FALSE(platform::keyPressed());
  EXPECT_TRUE(fullscreen());
  platform::delay(1);
  expectWindowShowsTheFrame();
  push(keyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT));
  EXPECT_FALSE(platform::keyPressed());
  EXPECT_FALSE(fullscreen());
}

// The same host on a real X display.
class SdlWindowHostOnX : public SdlWindowHostTest {
 protected:
  void SetUp() override {
    // The display has to be up and DISPLAY set before start() opens SDL's x11 driver. The base
    // SetUp is not called, as it would start the offscreen one.
    display = std::make_unique<window_testing::VirtualDisplay>(scratch.path());
    ASSERT_TRUE(display->up()) << "Xvfb did not start (./test installs it)";
    setenv("DISPLAY", display->name().c_str(), 1);
    start("x11");
  }
  void TearDown() override {
    // The window host goes first, while the X display it is connected to is still running.
    SdlWindowHostTest::TearDown();
    unsetenv("DISPLAY");
  }

  testing_support::ScratchFolder scratch{"window"};
  std::unique_ptr<window_testing::VirtualDisplay> display;
};

// The index's pass: rows drawn, a delay of 20 ms, a key test. Idle, it takes the window system's
// events in once and pushes only what changed: nothing, or the one pulsing row.
int SDLCALL countPumps(void* pumps, SDL_Event* event) {
  if (event->type == SDL_POLLSENTINEL) ++*static_cast<int*>(pumps);  // each pump ends on one
  return 1;
}

TEST_F(SdlWindowHostOnX, AnIndexPassPumpsOnceAndPushesOnlyTheRowsThatChanged) {
  paintPattern();
  // This unmeasured pass shows the window and absorbs its start-up events, so the counts below
  // begin from an idle state.
  platform::delay(1);
  platform::keyPressed();
  host::SdlWindow& shown = windowHost->window();
  int pumps = 0;
  SDL_AddEventWatch(countPumps, &pumps);
  const auto pushesBefore = shown.pushes();
  const auto rowsBefore = shown.pushedRows();
  constexpr int kPasses = 5;
  for (int pass = 0; pass < kPasses; ++pass) {
    platform::delay(20);
    EXPECT_FALSE(platform::keyPressed());
  }
  EXPECT_EQ(shown.pushes(), pushesBefore);
  EXPECT_EQ(pumps, kPasses);

  const platform::FarPtr frame{0xA000, 0};
  for (int pass = 0; pass < kPasses; ++pass) {
    for (std::uint16_t i = 0; i < 320 * 8; ++i) {
      // The value changes with each pass, so the eight rows from row 40 really differ every time
      // and each pass needs one push.
      platform::writeByte(frame, static_cast<std::uint16_t>(40 * 320 + i), static_cast<std::uint8_t>(pass + 1));
    }
    platform::delay(20);
    EXPECT_FALSE(platform::keyPressed());
  }
  // Removed before the counter goes out of scope, since the watch holds its address.
  SDL_DelEventWatch(countPumps, &pumps);
  EXPECT_EQ(pumps, 2 * kPasses);
  EXPECT_EQ(shown.pushes(), pushesBefore + kPasses);
  // Eight frame rows at 720 / 200 window rows each, give or take the rounding at their edges.
  const auto rows = (shown.pushedRows() - rowsBefore) / kPasses;
  // Eight rows of 3.6 make 28.8 window rows. The idle passes pushed nothing, so dividing by
  // kPasses averages the drawing passes alone.
  EXPECT_GE(rows, 28U);
  EXPECT_LE(rows, 30U);
  expectWindowShowsTheFrame();
}

TEST_F(SdlWindowHostTest, ADelayLetsItsTimePass) {
  const auto start = std::chrono::steady_clock::now();
  platform::delay(60);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
}

TEST(SdlWindowHostWithoutDisplay, SaysSoInOneLine) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  ::testing::internal::CaptureStderr();
  const auto made = host::makeSdlWindowHost(host::HostOptions{}, "none");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(made, nullptr);
  EXPECT_NE(said.find("no display"), std::string::npos) << said;
  // The first line feed must also be the last character, which means exactly one line. Empty
  // output would satisfy this too, as npos equals 0 - 1 in size_t, but the check above rules it
  // out.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

}  // namespace
