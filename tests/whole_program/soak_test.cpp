// A long run of the real binary on the data pack: tens of thousands of pseudo-random keys over the
// topic menu, every volume, the index and the viewer, with sound switched off and on. It must end
// with exit code 0 after its final Esc keys, play exactly the clips the keys ask for, and find the
// heap as large on every return to the topic menu as on the first visit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"

namespace {

enum class Screen { menu, index, viewer };

struct Soak {
  std::string script;
  int keys = 0;
  int clips = 0;  // clips the keys must play
  int volumesOpened = 0;
};

// The generator follows the screens as a user would and counts the sounds of the keys it types.
// While sound is on it types only keys whose sound does not depend on where the selection or the
// page stands; while it is off it types every key, the conditional ones too.
class SoakWriter {
 public:
  explicit SoakWriter(std::uint32_t seed) : random_(seed) {}

  Soak write(int keys) {
    while (soak_.keys < keys) {
      switch (screen_) {
        case Screen::menu:
          menuKey();
          break;
        case Screen::index:
          indexKey();
          break;
        case Screen::viewer:
          viewerKey();
          break;
      }
    }
    if (screen_ == Screen::viewer) type("Esc", sound_);
    if (screen_ != Screen::menu) type("Esc", sound_);
    type("Esc", false);
    return soak_;
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  void type(const std::string& key, bool sounds) {
    soak_.script += key + ' ';
    ++soak_.keys;
    if (sounds) ++soak_.clips;
  }

  void menuKey() {
    const int roll = pick(20);
    if (roll < 8) {
      type("Up", sound_);
      row_ = std::max(1, row_ - 1);
    } else if (roll < 16 || row_ == 10) {
      type("Down", sound_);
      row_ = std::min(10, row_ + 1);
    } else if (roll < 19) {
      if (row_ == 9) {
        type("Enter", false);
        sound_ = !sound_;
      } else {
        // The long sound of opening, then the step sound of the index's first pass.
        type("Enter", sound_);
        if (sound_) ++soak_.clips;
        ++soak_.volumesOpened;
        screen_ = Screen::index;
      }
    } else {
      type("x", false);
    }
  }

  // A moving key: with sound on, one of `always`, which is heard wherever it is pressed; with
  // sound off, any of `anyKey`.
  void moveKey(const std::vector<std::string>& always, const std::vector<std::string>& anyKey) {
    if (sound_) type(always[pick(static_cast<int>(always.size()))], true);
    else type(anyKey[pick(static_cast<int>(anyKey.size()))], false);
  }

  void indexKey() {
    static const std::vector<std::string> always{"Up", "Down", "Home", "End"};
    static const std::vector<std::string> anyKey{"Up", "Down", "Home", "End", "PgUp", "PgDn", "Left", "Right"};
    const int roll = pick(40);
    if (roll == 0) {
      type("Esc", sound_);
      screen_ = Screen::menu;
    } else if (roll < 4) {
      type("Enter", sound_);
      screen_ = Screen::viewer;
    } else if (roll == 4) {
      type("Tab", false);
    } else {
      moveKey(always, anyKey);
    }
  }

  void viewerKey() {
    static const std::vector<std::string> always{"Home", "End"};
    static const std::vector<std::string> anyKey{"Up", "Down", "PgUp", "PgDn", "Home", "End", "Left", "Right"};
    const int roll = pick(30);
    if (roll == 0) {
      type("Esc", sound_);
      screen_ = Screen::index;
    } else if (roll == 1) {
      type("a", false);
    } else {
      moveKey(always, anyKey);
    }
  }

  std::mt19937 random_;
  Soak soak_;
  Screen screen_ = Screen::menu;
  int row_ = 1;
  bool sound_ = true;
};

// VXL_SOAK_KEYS sets another length (the sanitizer run types fewer keys).
int soakKeys() {
  const char* keys = std::getenv("VXL_SOAK_KEYS");
  return keys != nullptr && std::atoi(keys) > 0 ? std::atoi(keys) : 30000;
}

TEST(Soak, TensOfThousandsOfKeysOverEveryScreen) {
  const Soak soak = SoakWriter(20261222).write(soakKeys());
  ASSERT_GT(soak.volumesOpened, 20);
  const testing_support::ScratchFolder folder("soak");
  const auto keys = folder / "keys.txt";
  const auto sounds = folder / "sound.log";
  const auto trace = folder / "debug.log";
  std::ofstream(keys) << soak.script;
  const auto run = testing_support::runBinary(VXL_BINARY,
                                              {"--headless", "--keys-file", keys.string(), "--sound-log",
                                               sounds.string(), "--debug-log", trace.string(), "/P", "3"},
                                              VXL_RUN_DIR, {}, std::chrono::seconds(1800));
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(static_cast<int>(testing_support::fileLines(sounds).size()), soak.clips);

  std::vector<std::string> heapOnMenu;
  for (const std::string& line : testing_support::fileLines(trace)) {
    const std::string marker = "menu maxavail=";
    const auto at = line.find(marker);
    if (at != std::string::npos) heapOnMenu.push_back(line.substr(at + marker.size()));
  }
  // The first visit comes before any sound; on every return the sample buffer of the clip that may
  // still be playing is held at the top of the heap, and nothing else.
  ASSERT_EQ(static_cast<int>(heapOnMenu.size()), soak.volumesOpened + 1);
  const long first = std::stol(heapOnMenu.front());
  const long firstReturn = std::stol(heapOnMenu[1]);
  EXPECT_EQ(first - firstReturn, 32767);
  for (std::size_t visit = 1; visit < heapOnMenu.size(); ++visit) EXPECT_EQ(std::stol(heapOnMenu[visit]), firstReturn);
}

}  // namespace
