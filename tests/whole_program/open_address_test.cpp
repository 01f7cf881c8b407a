// --open against the same run typed by hand: for a table of addresses over every volume, the run
// that opens the address and the run whose key script types the catalogue's key path first show
// the same screens, and the sound and port logs of the first are the end of the second's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/address.h"
#include "catalogue/catalogue.h"
#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::fileText;

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The addresses a user is likely to open in one volume: its index, its first and last openable
// entries, its first hidden one, the first name that occurs twice, and the entry after two
// headings side by side when it has one.
std::vector<std::string> addressesOf(const catalogue::Volume& volume) {
  std::vector<std::string> addresses{volume.name};
  const catalogue::Entry* first = nullptr;
  const catalogue::Entry* last = nullptr;
  const catalogue::Entry* hidden = nullptr;
  const catalogue::Entry* twice = nullptr;
  const catalogue::Entry* afterHeadings = nullptr;
  for (const catalogue::Entry& entry : volume.entries) {
    if (!entry.openable) continue;
    if (first == nullptr) first = &entry;
    last = &entry;
    if (hidden == nullptr && entry.kind == catalogue::EntryKind::hidden) hidden = &entry;
    if (twice == nullptr && entry.occurrence > 1) twice = &entry;
    const auto n = entry.number;
    if (afterHeadings == nullptr && n >= 2 && volume.entries[n - 1].kind == catalogue::EntryKind::heading &&
        volume.entries[n - 2].kind == catalogue::EntryKind::heading) {
      afterHeadings = &entry;
    }
  }
  for (const catalogue::Entry* entry : {first, last, hidden, twice, afterHeadings}) {
    if (entry != nullptr) addresses.push_back(entry->address);
  }
  return addresses;
}

struct Run {
  std::vector<std::string> shots;
  std::string soundLog;
  std::string portLog;
  int exitCode = -1;
};

// One headless run: `before` then "shot Down shot Esc shot Esc Esc" with both logs kept.
Run runReader(const fs::path& data, const std::vector<std::string>& openArguments, const std::string& before,
              const std::string& tag) {
  const testing_support::ScratchFolder folder("open-" + tag);
  std::vector<std::string> shots;
  for (int i = 0; i < 3; ++i) shots.push_back((folder / ("shot" + std::to_string(i) + ".png")).string());
  const std::string keys =
      before + " shot:" + shots[0] + " Down shot:" + shots[1] + " Esc shot:" + shots[2] + " Esc Esc";
  std::vector<std::string> arguments{"--headless",
                                     "--data",
                                     data.string(),
                                     "--keys",
                                     keys,
                                     "--sound-log",
                                     (folder / "sound.log").string(),
                                     "--port-log",
                                     (folder / "port.log").string(),
                                     "/P",
                                     "3"};
  arguments.insert(arguments.begin(), openArguments.begin(), openArguments.end());
  const auto result = testing_support::runBinary(VXL_BINARY, arguments, folder.path());
  Run run;
  run.exitCode = result.exitCode;
  for (const std::string& shot : shots) run.shots.push_back(fileText(shot));
  run.soundLog = fileText(folder / "sound.log");
  run.portLog = fileText(folder / "port.log");
  return run;
}

void expectOpenMatchesTyped(const fs::path& data, const catalogue::Catalogue& volumes, const std::string& address) {
  SCOPED_TRACE(address);
  const catalogue::Destination destination = catalogue::findAddress(volumes, address);
  ASSERT_TRUE(destination.found()) << destination.error;
  const std::string path = catalogue::keyScript(catalogue::keyPath(destination));
  const Run opened = runReader(data, {"--open", address}, "", "opened");
  const Run typed = runReader(data, {}, path, "typed");
  EXPECT_EQ(opened.exitCode, 0);
  EXPECT_EQ(typed.exitCode, 0);
  for (std::size_t i = 0; i < opened.shots.size(); ++i) {
    ASSERT_FALSE(opened.shots[i].empty());
    EXPECT_TRUE(opened.shots[i] == typed.shots[i]) << "shot " << i << " differs";
  }
  EXPECT_FALSE(opened.soundLog.empty());
  EXPECT_LT(opened.soundLog.size(), typed.soundLog.size());
  EXPECT_TRUE(endsWith(typed.soundLog, opened.soundLog)) << opened.soundLog << "\n--\n" << typed.soundLog;
  EXPECT_FALSE(opened.portLog.empty());
  EXPECT_LT(opened.portLog.size(), typed.portLog.size());
  EXPECT_TRUE(endsWith(typed.portLog, opened.portLog));
}

TEST(OpenAddress, ShowsWhatTheTypedKeyPathShowsInEveryVolume) {
  const fs::path data(VXL_RUN_DIR);
  const auto volumes = catalogue::Catalogue::read(data);
  for (const catalogue::Volume& volume : volumes.volumes()) {
    for (const std::string& address : addressesOf(volume)) expectOpenMatchesTyped(data, volumes, address);
  }
  // A heading opens the entry after it.
  expectOpenMatchesTyped(data, volumes, "vx4lorva/The%20Ship");
  // A line: by End past the middle, by PgDn and Down before it, and one on the first page.
  for (const char* line : {"@65", "@30", "@23", "@5"}) {
    expectOpenMatchesTyped(data, volumes, std::string("vx1lorva/The%20Ninety-Seven%20Days") + line);
  }
}

// The data pack with its readme volume replaced: two headings side by side, a hidden entry, a name
// twice.
TEST(OpenAddress, ReachesTheEntryAfterTwoHeadings) {
  const testing_support::ScratchFolder pack("open-pack");
  fs::copy(VXL_RUN_DIR, pack.path(), fs::copy_options::recursive);
  testing_support::writeFile(pack / "README.TXT",
                             "\x9C"
                             "Opening\r\n@First\r\none\r\n@Twice\r\ntwo\r\n\x9C"
                             "Part A\r\n\x9C"
                             "Part B\r\n"
                             "^Hidden\r\nsealed\r\n@Twice\r\nagain\r\n@Last\r\nlast\r\n@End\r\n");
  const auto volumes = catalogue::Catalogue::read(pack.path());
  const catalogue::Volume& readme = *volumes.volume("readme");
  ASSERT_EQ(readme.entries.size(), 9U);
  EXPECT_TRUE(readme.entries[5].openable);
  for (const std::string& address : addressesOf(readme)) expectOpenMatchesTyped(pack.path(), volumes, address);
  expectOpenMatchesTyped(pack.path(), volumes, "readme/Part%20A");
}

TEST(OpenAddress, RefusesABadAddressWithExitCode2) {
  struct Case {
    std::string address;
    std::string said;
  };
  const std::vector<Case> cases{
      {"vx9lorva", "no volume \"vx9lorva\"; the volumes are \"vx1lorva\""},
      {"VX4LORVA", "no volume \"VX4LORVA\""},
      {"vx4lorva/The Lance drivee", "the closest are \"The Lance drive\""},
      {"vx4lorva/", "no entry with an empty name in vx4lorva"},
      {"vx4lorva/The%2GLance", "malformed escape"},
      {"vx1lorva/The Keth~1", "~2, ~3"},
      {"vx1lorva/The Keth~3", "no entry \"The Keth~3\""},
      {"/vx4lorva", "no volume"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    for (const std::string option : {"--open", "--print"}) {
      const auto result = testing_support::runBinary(VXL_BINARY, {option, c.address, "--headless"}, VXL_RUN_DIR);
      EXPECT_EQ(result.exitCode, 2);
      EXPECT_TRUE(result.out.empty());
      EXPECT_NE(result.err.find(c.said), std::string::npos) << result.err;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
  }
}

}  // namespace
