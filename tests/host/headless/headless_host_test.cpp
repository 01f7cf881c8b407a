// The headless host: the key script, virtual time, screenshots and the sound log.
#include "host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/headless/key_script.h"
#include "host/headless/screenshot.h"
#include "host/headless/script_tokens.h"
#include "platform/pc.h"
#include "platform/program_exit.h"
#include "platform/services.h"
#include "support/exit_code.h"
#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"

namespace {

// Each test feeds a key script to a headless host and then, through the free platform functions,
// acts as the program that reads those keys. The script moves on as the test asks for keys and as
// virtual time passes, so waits, shots and text dumps take effect in script order between the
// keys. What a shot should catch must therefore be on the screen before the read that gets past
// it. The pulse test instead runs the built program as a process of its own.
struct Headless {
  // The clock starts at noon exactly, so a later time of day shows directly how much virtual time
  // has passed.
  explicit Headless(const std::string& script, const std::string& soundLog = {})
      : host(host::parseKeyScript(script).tokens, platform::TimeOfDay{12, 0, 0, 0}, soundLog),
        pc(host, platform::PcConfig{}),
        scope(pc) {}
  // Declaration order matters: the machine is built on the host and the scope on the machine, and
  // they are torn down in reverse.
  host::HeadlessHost host;
  platform::Pc pc;
  platform::MachineScope scope;
};

using testing_support::exitCodeOf;

TEST(KeyScript, TokensAndErrors) {
  const auto parsed = host::parseKeyScript("Enter Up a / char:200 scan:59 wait:40 shot:x.png break text:t.txt");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  ASSERT_EQ(parsed.tokens.size(), 10u);
  EXPECT_EQ(parsed.tokens[0].key.character, 13);
  // A key without a character reads as character 0 and is told apart by its scan code alone.
  EXPECT_EQ(parsed.tokens[1].key.character, 0);
  EXPECT_EQ(parsed.tokens[1].key.scan, 72);
  EXPECT_EQ(parsed.tokens[2].key.character, 'a');
  EXPECT_EQ(parsed.tokens[3].key.character, '/');
  EXPECT_EQ(parsed.tokens[4].key.character, 200);
  EXPECT_EQ(parsed.tokens[5].key.scan, 59);
  EXPECT_EQ(parsed.tokens[6].milliseconds, 40u);
  EXPECT_EQ(parsed.tokens[7].path, "x.png");
  EXPECT_EQ(parsed.tokens[8].kind, host::ScriptToken::Kind::ctrlBreak);
  EXPECT_EQ(parsed.tokens[9].kind, host::ScriptToken::Kind::text);
  EXPECT_EQ(parsed.tokens[9].path, "t.txt");
  // Character codes run from 1 to 255. A lone character stands for itself, but a longer word has
  // to be a known name, so both "Enterr" and "ab" are refused.
  for (const char* bad : {"char:0", "char:256", "scan:x", "wait:-1", "shot:", "text:", "Enterr", "ab"}) {
    EXPECT_FALSE(host::parseKeyScript(bad).error.empty()) << bad;
  }
}

// A key script file is taken a block at a time: the same tokens as the script given whole, words
// cut by a block's end among them, and a bad token anywhere refuses the file before the run.
TEST(KeyScript, AFileGivesTheTokensTheScriptGivesWholeReadABlockAtATime) {
  const testing_support::ScratchFolder folder("key-stream");
  std::string script;
  for (int i = 0; script.size() < std::size_t{3} * 65536; ++i)
    script += (i % 3 == 0 ? "Down" : i % 3 == 1 ? "wait:20" : "char:65") + std::string(i % 7 == 0 ? "\n\t" : " ");
  folder.write("keys.txt", script + "shot:last.png");
  std::string error;
  std::optional<host::ScriptTokens> tokens = host::ScriptTokens::fromFile((folder / "keys.txt").string(), error);
  ASSERT_TRUE(tokens) << error;
  const host::ParsedScript whole = host::parseKeyScript(script + "shot:last.png");
  for (const host::ScriptToken& expected : whole.tokens) {
    ASSERT_FALSE(tokens->empty());
    EXPECT_EQ(tokens->front().kind, expected.kind);
    EXPECT_EQ(tokens->front().key.scan, expected.key.scan);
    EXPECT_EQ(tokens->front().key.character, expected.key.character);
    EXPECT_EQ(tokens->front().milliseconds, expected.milliseconds);
    EXPECT_EQ(tokens->front().path, expected.path);
    tokens->pop_front();
  }
  EXPECT_TRUE(tokens->empty());

  folder.write("bad.txt", script + "Enterr Esc");
  EXPECT_FALSE(host::ScriptTokens::fromFile((folder / "bad.txt").string(), error));
  EXPECT_EQ(error, "key script: cannot read the token \"Enterr\"");
}

TEST(HeadlessHost, KeysComeOneAtATimeAndAUsedUpScriptIsCtrlBreak) {
  Headless run("a b");
  EXPECT_TRUE(platform::keyPressed());
  EXPECT_EQ(run.pc.keyboard.buffered(), 1u);  // the next key only after this one is read
  EXPECT_EQ(platform::readKey(), 'a');
  EXPECT_EQ(platform::readKey(), 'b');
  // With both keys read, a further read ends the program with code 255 instead of blocking.
  EXPECT_EQ(exitCodeOf([] { platform::readKey(); }), 255);
}

TEST(HeadlessHost, WaitHoldsLaterKeysBackUntilVirtualTimeHasPassed) {
  Headless run("wait:100 Esc");
  // The checks fall at 0, 20, 40 and 60 ms. The loop leaves the clock at 80, and the delay after
  // it reaches 100, when Esc is due.
  for (int pass = 0; pass < 4; ++pass) {
    EXPECT_FALSE(platform::keyPressed()) << pass;
    platform::delay(20);
  }
  platform::delay(20);
  EXPECT_TRUE(platform::keyPressed());
  EXPECT_EQ(run.host.virtualMilliseconds(), 100u);
}

// A wait holds a shot back like a key, and the next wait too: the screen is taken once both
// have passed in virtual time.
TEST(HeadlessHost, AShotAfterWaitsIsTakenOnceTheirTimeHasCome) {
  const auto shot = testing_support::scratchFolder("held-shot") / "screen.txt";
  Headless run("wait:30 wait:10 shot:" + shot.string() + " Esc");
  // The waits add up to 40 ms, so the checks at 0 and 20 ms must find neither key nor file.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_FALSE(platform::keyPressed()) << pass;
    EXPECT_FALSE(std::filesystem::exists(shot)) << "taken at " << run.host.virtualMilliseconds() << " ms";
    platform::delay(20);
  }
  EXPECT_TRUE(platform::keyPressed());
  EXPECT_TRUE(std::filesystem::exists(shot));
}

// In the subject index every pass moves the pulse of the selection one colour on and back
// again: shots 20 ms apart all differ from the one before and repeat with the pulse's period.
TEST(HeadlessHost, ShotsTwentyMillisecondsApartStepThroughThePulse) {
  const auto folder = testing_support::scratchFolder("pulse-shots");
  // Four more than the period, so shots 0 to 3 can be compared with shots 22 to 25.
  constexpr int kShots = 26;
  // The two end colours show once per cycle: 12 up and 10 back make 22. Showing an end twice would
  // make two neighbouring shots equal.
  constexpr int kPeriod = 22;  // up through twelve colours and down again
  std::string keys = "Enter";
  for (int i = 0; i < kShots; ++i) keys += " wait:20 shot:" + (folder / (std::to_string(i) + ".png")).string();
  const auto run =
      testing_support::runBinary(VXL_BINARY, {"--headless", "--keys", keys + " Esc Esc", "/P", "3"}, VXL_RUN_DIR);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> shots;
  for (int i = 0; i < kShots; ++i) {
    shots.push_back(testing_support::fileText(folder / (std::to_string(i) + ".png")));
    // Two empty shots would compare equal, and the period check below would then prove nothing.
    ASSERT_FALSE(shots.back().empty()) << i;
  }
  for (int i = 1; i < kShots; ++i) EXPECT_NE(shots[i], shots[i - 1]) << "shots " << i - 1 << " and " << i;
  for (int i = 0; i + kPeriod < kShots; ++i)
    EXPECT_EQ(shots[i], shots[i + kPeriod]) << "shots " << i << " and " << i + kPeriod;
}

TEST(HeadlessHost, AKeyReadWaitsOutAWaitAtOnce) {
  Headless run("wait:5000 Esc");
  // Unlike a poll with keyPressed, a blocking read moves the virtual clock over the whole wait by
  // itself.
  EXPECT_EQ(platform::readKey(), 27);
  EXPECT_EQ(run.host.virtualMilliseconds(), 5000u);
  EXPECT_EQ(run.host.timeOfDay().second, 5);
}

TEST(HeadlessHost, ShotsShowTheScreenOfTheCurrentMode) {
  const testing_support::ScratchFolder folder("shots");
  const std::string text = (folder / "text.txt").string();
  const std::string png = (folder / "frame.png").string();
  Headless run("shot:" + text + " a shot:" + png + " b");
  // Written before the first read, because the text shot stands ahead of 'a' in the script.
  platform::write("Hi");
  EXPECT_EQ(platform::readKey(), 'a');
  std::ifstream textShot(text);
  std::string firstLine;
  std::getline(textShot, firstLine);
  EXPECT_EQ(firstLine.substr(0, 3), "Hi ");
  platform::setVideoMode(0x13);
  // Port 0x3C8 selects colour 1, and the three writes to 0x3C9 set its red, green and blue, each
  // from 0 to 63.
  platform::portOut(0x3C8, 1);
  for (std::uint8_t v : {63, 32, 1}) platform::portOut(0x3C9, v);
  // Offset 5 is the sixth pixel of the top row, which now shows colour 1.
  platform::writeByte(platform::FarPtr{platform::kVideoSegment, 0}, 5, 1);
  EXPECT_EQ(platform::readKey(), 'b');
  EXPECT_TRUE(std::filesystem::exists(png));
  // The colours are checked on the machine's current frame, at three bytes a pixel, so pixel 5
  // starts at byte 15. The PNG itself is only checked to exist.
  const auto rgb = host::frameRgb(run.pc);
  EXPECT_EQ(rgb[5 * 3 + 0], 255);
  EXPECT_EQ(rgb[5 * 3 + 1], 130);  // round(32 * 255 / 63)
  EXPECT_EQ(rgb[5 * 3 + 2], 4);
}

// text: writes the text screen as a shot does in text mode, and the text layer's runs in graphics
// mode, in UTF-8; a mode set leaves no run behind.
TEST(HeadlessHost, TextGivesTheTextScreenOrTheRunsOfTheCurrentMode) {
  const testing_support::ScratchFolder folder("texts");
  const std::string inText = (folder / "text.txt").string();
  const std::string inGraphics = (folder / "graphics.txt").string();
  const std::string afterModeSet = (folder / "again.txt").string();
  Headless run("text:" + inText + " a text:" + inGraphics + " b text:" + afterModeSet + " c");
  platform::write("Hi");
  EXPECT_EQ(platform::readKey(), 'a');
  EXPECT_EQ(testing_support::fileText(inText), host::textScreenUtf8(run.pc));
  platform::setVideoMode(0x13);
  std::uint16_t pen = 5;
  // The second glyph starts at 10, five on from the first, and the two join into one run that is
  // reported at the first one's position.
  for (const std::uint8_t character : {std::uint8_t{0x9C}, std::uint8_t{'5'}}) {  // 0x9C: the pound sign
    platform::screenText().glyph(character, pen, 8, 97, 96, 6);
    pen += 5;
  }
  EXPECT_EQ(platform::readKey(), 'b');
  EXPECT_EQ(testing_support::fileText(inGraphics), "5 8 97/96 \u00A35\n");
  // Setting the same mode again is enough to drop the runs, so the last file is empty.
  platform::setVideoMode(0x13);
  EXPECT_EQ(platform::readKey(), 'c');
  EXPECT_EQ(testing_support::fileText(afterModeSet), "");
}

TEST(Screenshot, DacWideningRoundsToNearest) {
  EXPECT_EQ(host::widenDac(0), 0);
  EXPECT_EQ(host::widenDac(63), 255);
  EXPECT_EQ(host::widenDac(1), 4);
  // 31 * 255 / 63 is 125.48, which rounds down, while 32 gives 129.52 and rounds up to 130.
  EXPECT_EQ(host::widenDac(31), 125);
  EXPECT_EQ(host::cp437ToUtf8(177), "\u2592");
}

TEST(HeadlessHost, SoundLogHasOneLinePerClip) {
  const testing_support::ScratchFolder folder("sound-log");
  const auto log = folder / "sound.log";
  {
    // The inner block destroys the host before the log is read.
    Headless run("", log.string());
    platform::delay(30);
    // The digits 1 to 9 are the customary CRC-32 check input, whose checksum is cbf43926.
    const std::vector<std::uint8_t> samples{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    run.host.playSamples(samples, 11111, 0xDD);
  }
  EXPECT_EQ(testing_support::fileText(log), "t=30 rate=11111 volume=0xDD bytes=9 crc32=cbf43926\n");
}

}  // namespace
