// The sound effects of the screens, from the real binary run headless: each key script adds its
// number of lines to the sound log, one for every clip the card starts.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// `token` `times` times, blank-separated.
std::string repeat(const std::string& token, int times) {
  std::string keys;
  // The blank goes in only before a second or later token, so neither end has one; zero times
  // gives an empty string.
  for (int i = 0; i < times; ++i) keys += (keys.empty() ? "" : " ") + token;
  return keys;
}

// The data pack's pictures, font, clips and readme file, with a first volume whose shape the rows rely on:
// entry 0 with 2 body lines, entry 1 with 40, entries 2 to 14 with one each, then the closing entry.
void writeFixturePack(const fs::path& folder) {
  // fs::copy is given no overwrite option and throws when a target file exists, so a folder can be
  // filled only once.
  for (const char* part : {"lbm", "WAVS"}) {
    fs::copy(fs::path(VXL_RUN_DIR) / part, folder / part, fs::copy_options::recursive);
  }
  fs::copy(fs::path(VXL_RUN_DIR) / "README.TXT", folder / "README.TXT");
  fs::create_directories(folder / "DATA");
  std::ofstream volume(folder / "DATA" / "VX1LORVA.TXT", std::ios::binary);
  const auto line = [&](const std::string& text) { volume << text << "\r\n"; };
  line("@Zero");
  line("zero one");
  line("zero two");
  line("@Long");
  // Long enough for the scrolling rows: twenty Downs in the viewer give 18 clips, as the last two
  // find the end already shown.
  for (int i = 1; i <= 40; ++i) line("long line " + std::to_string(i));
  for (int entry = 2; entry <= 14; ++entry) {
    line("@Entry " + std::to_string(entry));
    line("body of " + std::to_string(entry));
  }
  line("@End");
}

struct SoundRun {
  int exitCode;
  std::vector<std::string> log;
  std::string err;
};

SoundRun runWithSoundLog(const fs::path& folder, const std::string& keys,
                         const std::vector<std::string>& programArguments = {}) {
  const fs::path log = folder / "sound.log";
  // The table test runs its rows in one folder; a run that wrote no log would otherwise be judged
  // by the lines of the one before.
  fs::remove(log);
  std::vector<std::string> arguments{"--headless", "--sound-log", log.string(), "--keys", keys, "/P", "3"};
  arguments.insert(arguments.end(), programArguments.begin(), programArguments.end());
  const auto run = testing_support::runBinary(VXL_BINARY, arguments, folder);
  return SoundRun{run.exitCode, testing_support::fileLines(log), run.err};
}

struct Row {
  const char* what;
  std::string keys;
  // Lines expected from the whole script. Opening and leaving the volume gives 3, opening and
  // leaving the viewer 2 more, the last Esc, on the menu, none: "Enter Enter Down Up Esc Esc Esc"
  // gives 3 + 2 + 2 = 7.
  std::size_t clips;
};

// The title screen's menu; "Enter" opens the volume on row 1; "Enter" in the index opens entry 1.
const std::vector<Row> kRows{
    {"menu: Up on the first row", "Up Esc", 1},
    {"menu: Down, Down, Up", "Down Down Up Esc", 3},
    {"menu: Down on the last row", repeat("Down", 10) + " Esc", 10},
    {"menu: Enter on row 9 switches sound off silently", repeat("Down", 8) + " Enter Up Down Esc", 8},
    {"menu: switched on again, Up is heard again", repeat("Down", 8) + " Enter Enter Up Esc", 9},
    {"menu: Enter on row 10", repeat("Down", 9) + " Enter", 9},
    {"menu: Esc", "Esc", 0},
    {"menu: other keys", "a Space Tab Left Home PgDn Esc", 0},
    {"menu: Enter on row 8 opens the readme file with the long sound", repeat("Down", 7) + " Enter Esc Esc", 10},
    {"opening a volume: the long sound, the first step, the long sound on leaving", "Enter Esc Esc", 3},
    {"index: Up, also on entry 0 where it cannot move", "Enter Up Up Esc Esc", 5},
    {"index: Down", "Enter Down Esc Esc", 4},
    {"index: PgUp near the top jumps to entry 1 without a sound", "Enter PgUp Esc Esc", 3},
    {"index: PgUp further down steps ten with one sound", "Enter End PgUp Esc Esc", 5},
    {"index: PgDn steps ten with one sound", "Enter PgDn Esc Esc", 4},
    {"index: PgDn near the end jumps without a sound", "Enter End PgDn Esc Esc", 4},
    {"index: Home and End", "Enter Home End Esc Esc", 5},
    {"index: Enter opens the viewer, Esc leaves it", "Enter Enter Esc Esc Esc", 5},
    {"viewer: Up at the top", "Enter Enter Up Esc Esc Esc", 5},
    {"viewer: Down and Up", "Enter Enter Down Up Esc Esc Esc", 7},
    {"viewer: Down stops at the end", "Enter Enter " + repeat("Down", 20) + " Esc Esc Esc", 5 + 18},
    {"viewer: PgDn until the end is shown", "Enter Enter PgDn PgDn PgDn Esc Esc Esc", 7},
    {"viewer: PgUp ten lines silently, then to the top with the sound", "Enter Enter End PgUp PgUp PgUp Esc Esc Esc",
     7},
    {"viewer: Home and End, always", "Enter Enter Home End End Home Esc Esc Esc", 9},
    {"viewer: Left failing and Right stepping both sound", "Enter Enter Left Right Esc Esc Esc", 7},
    {"viewer: Right on the last entry fails with the sound", "Enter End Enter Right Esc Esc Esc", 7},
    {"viewer: Left on entry 0 does nothing", "Enter Up Enter Left Esc Esc Esc", 6},
};

TEST(WholeProgramSound, EachActionAddsItsClipsToTheSoundLog) {
  testing_support::ScratchFolder folder("sound-run");
  writeFixturePack(folder.path());
  for (const Row& row : kRows) {
    const SoundRun run = runWithSoundLog(folder.path(), row.keys);
    EXPECT_EQ(run.exitCode, 0) << row.what << "\n" << run.err;
    EXPECT_EQ(run.log.size(), row.clips) << row.what << " (" << row.keys << ")";
    for (const std::string& line : run.log) {
      // Rate and volume are the same for each clip, so their values are checked; byte count and
      // checksum depend on which clip was picked, so only their fields must be there.
      EXPECT_TRUE(line.starts_with("t=") && line.find(" rate=11111 volume=0xDD bytes=") != std::string::npos &&
                  line.find(" crc32=") != std::string::npos)
          << row.what << ": " << line;
    }
  }
}

TEST(WholeProgramSound, WithSoundOffTheLogStaysEmpty) {
  testing_support::ScratchFolder folder("sound-run");
  writeFixturePack(folder.path());
  std::string everything;
  for (const Row& row : kRows) {
    // Three closing Escs leave the viewer, the index and the program. Without the last one the
    // program stays on the menu, still on row 1, and the next row's keys can follow in the same
    // run. The cut keeps the blank before the dropped Esc, hence two blanks between rows.
    if (row.keys.ends_with("Esc Esc Esc")) everything += row.keys.substr(0, row.keys.size() - 3) + " ";
  }
  everything += "Esc";
  const SoundRun nosound = runWithSoundLog(folder.path(), everything, {"/NOSOUND"});
  EXPECT_EQ(nosound.exitCode, 0) << nosound.err;
  EXPECT_TRUE(fs::exists(folder.path() / "sound.log"));
  EXPECT_TRUE(nosound.log.empty()) << nosound.log.size() << " lines";

  // Eight Downs go from row 1 to row 9 and sound; Enter there switches the sound off. Eight Ups
  // then return to row 1, so that the first Enter of the chained rows opens the volume.
  const SoundRun switchedOff = runWithSoundLog(
      folder.path(), "Down Down Down Down Down Down Down Down Enter " + repeat("Up", 8) + " " + everything);
  EXPECT_EQ(switchedOff.exitCode, 0) << switchedOff.err;
  EXPECT_EQ(switchedOff.log.size(), 8U) << "only the steps down to row 9";
}

// The checksum the sound log gives for a clip file: of its bytes from 44 on, at most 32,767.
std::string clipChecksum(const fs::path& file) {
  const std::vector<std::uint8_t> bytes = testing_support::fileBytes(file);
  // For a file shorter than 44 bytes this makes the count below 0; a plain subtraction of 44 would
  // wrap round in the unsigned type.
  const std::size_t from = std::min<std::size_t>(44, bytes.size());
  const std::size_t count = std::min<std::size_t>(bytes.size() - from, 32767);
  const auto crc = crc32(crc32(0L, Z_NULL, 0), bytes.data() + from, static_cast<uInt>(count));
  std::ostringstream hex;
  hex << std::hex;
  // The width holds for the next output only, so it is set just before the number: 1a2b becomes
  // 00001a2b.
  hex.width(8);
  hex.fill('0');
  hex << crc;
  return hex.str();
}

TEST(WholeProgramSound, OverManyActionsEachClipOfTheDataPackIsChosenAboutEquallyOften) {
  const fs::path pack = VXL_RUN_DIR;
  const std::vector<std::string> dots{"VEXLok1.WAV", "beep22.WAV",  "beep29b.WAV", "beep32.WAV",
                                      "beep31.WAV",  "bleep3b.WAV", "bleep1g.WAV"};
  const std::vector<std::string> longs{"VEXLPOP1.WAV", "VEXLPOP2.WAV"};
  std::map<std::string, std::string> nameOf;
  for (const auto* list : {&dots, &longs}) {
    for (const std::string& name : *list) nameOf[clipChecksum(pack / "WAVS" / name)] = name;
  }
  // Files with equal checksums would share one map entry and their counts could not be told apart,
  // so all 7 + 2 must differ.
  ASSERT_EQ(nameOf.size(), 9U) << "two clips of the data pack have the same samples";

  testing_support::ScratchFolder folder("sound-run");
  // 700 steps on the menu, then a volume opened and left 200 times: 400 long sounds, 200 steps.
  const fs::path log = folder.path() / "sound.log";
  // Up on the first row sounds without moving, so the first Enter still opens row 1. Each Enter
  // logs a long sound and a step, each Esc from the index a long one: 900 steps in all.
  const std::string keys = repeat("Up", 700) + " " + repeat("Enter Esc", 200) + " Esc";
  const auto run =
      testing_support::runBinary(VXL_BINARY, {"--headless", "--sound-log", log.string(), "--keys", keys}, pack);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::map<std::string, int> counts;
  for (const std::string& line : testing_support::fileLines(log)) {
    // Takes everything after the six characters of "crc32=", so the checksum has to be the last
    // field of the line.
    const std::string crc = line.substr(line.find("crc32=") + 6);
    // Checked before the lookup below, where operator[] would add an empty name for an unknown
    // checksum.
    ASSERT_TRUE(nameOf.contains(crc)) << "a clip that is no file of the pack: " << line;
    ++counts[nameOf[crc]];
  }
  // About 128.6 are expected, so 84 to 173 pass; one deviation is the square root of 900 x 1/7 x
  // 6/7, about 10.5. A clip never picked reads as 0 and fails.
  for (const std::string& name : dots) EXPECT_NEAR(counts[name], 900 / 7.0, 45) << name;  // four deviations
  // One deviation is the square root of 400 x 1/2 x 1/2, which is 10, so 160 to 240 pass.
  for (const std::string& name : longs) EXPECT_NEAR(counts[name], 200, 40) << name;
}

}  // namespace
