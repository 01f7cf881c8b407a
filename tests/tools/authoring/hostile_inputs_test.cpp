// The authors' tools before files and names that a user or an attacker can put in front of them:
// what is not a regular file, files past the formats' limits, pictures that declare any size, an
// output that is the input, a link placed where a file is written, a kill in the middle of a write.
// Each tool says what is wrong in one FILE: REASON line, never waits, never fills memory and never
// touches another file.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"
#include "support/wav_fixture.h"
#include "volume_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The limit of 20 seconds replaces the 120 that runBinary allows by default. A tool that waits on
// a FIFO or reads a device without end is killed then, and comes back with timedOut set and an
// exit code of -1, so a test that expects 0 or 1 fails on it too.
testing_support::BinaryRun run(const std::string& tool, const std::vector<std::string>& arguments,
                               const fs::path& folder) {
  return testing_support::runBinary(tool, arguments, folder, {}, std::chrono::seconds(20));
}

// What a tool said, on either stream: the streams of findings and of errors are the tool's choice.
std::string said(const testing_support::BinaryRun& run) { return run.out + run.err; }

// Sorted because a directory iterator gives its entries in no set order, and the tests compare two
// listings with ==. Links are listed by their own names, whatever they point to.
std::vector<std::string> folderListing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Returns void because ASSERT_NE needs it. A failed assertion leaves only this function, and the
// calling test goes on with the failure recorded.
void writePng(const fs::path& path, int width, int height) {
  // Three bytes a pixel, so 64 x 40 takes 7,680. Each factor is widened before the product, which
  // keeps the multiplication out of int.
  const Bytes pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0x60);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr), 0) << image.message;
}

// A PNG of 68 bytes that declares any size: its signature, a header chunk, an empty image data chunk
// and the end chunk, each with its CRC.
Bytes pngDeclaring(std::uint32_t width, std::uint32_t height) {
  Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // PNG numbers have their most significant byte first: 37,837 is 0x93CD and goes out as 00 00 93
  // CD.
  const auto big = [](Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  // The CRC covers the type and the body but not the length, so those two are joined before it is
  // taken. With a wrong CRC a reader could refuse the file as damaged, and the test would no
  // longer be about the declared size.
  const auto chunk = [&](const char* type, const Bytes& body) {
    big(png, static_cast<std::uint32_t>(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    big(png, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
  };
  Bytes header;
  big(header, width);
  big(header, height);
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
  chunk("IHDR", header);
  chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  chunk("IEND", {});
  return png;
}

// Must stay above kWideVolume, which copies it while the file's globals are initialised in order.
const std::string kWideLine =
    "A line of text that is far too wide for the screen of the reader, so that it must be wrapped.";
// One line is too wide, so wrapping has to change the text. The in-place tests rely on this: a
// volume still equal to kWideVolume was not replaced.
const std::string kWideVolume = volume_fixture::crlfLines({"@A", kWideLine, "@B", "@End"});

// `make` puts such an object at a path where nothing exists yet. It is a plain function pointer,
// so the lambdas given for it cannot capture anything.
struct Kind {
  const char* what;
  const char* reason;
  void (*make)(const fs::path& at);
};

// The device is reached through a symbolic link, so a tool has to judge what the link leads to.
// The FIFO has no writer, so an ordinary blocking open for reading would hang until the time limit
// in run.
const std::vector<Kind>& notRegularFiles() {
  static const std::vector<Kind> kinds{
      {"/dev/zero", "a device, not a regular file", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
      {"a folder", "a folder, not a regular file", [](const fs::path& at) { fs::create_directory(at); }},
      {"a FIFO", "a FIFO, not a regular file", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
  };
  return kinds;
}

// One command line with its file names left open; withFiles fills them in for each run.
struct Command {
  std::string tool;
  std::vector<std::string> arguments;  // IN stands for the input, OUT for an output
};

// Commands that expect different formats can share one input here, because the refusal is expected
// before the content matters. A new tool or subcommand that reads a file belongs in this list to
// be covered.
const std::vector<Command>& everyCommand() {
  static const std::vector<Command> commands{
      {LORVA_LINT_BINARY, {"IN"}},
      {LORVA_WRAP_BINARY, {"-i", "IN"}},
      {LORVA_WRAP_BINARY, {"IN"}},
      {LORVA_CLIP_BINARY, {"check", "IN"}},
      {LORVA_CLIP_BINARY, {"make", "IN", "OUT"}},
      {LORVA_PIC_BINARY, {"check", "IN"}},
      {LORVA_PIC_BINARY, {"export", "IN", "OUT"}},
      {LORVA_PIC_BINARY, {"import", "IN", "OUT"}},
  };
  return commands;
}

// Only a whole argument equal to IN or OUT is replaced: {"make", "IN", "OUT"} with "in.file"
// becomes {"make", "in.file", "out.file"}. The names are relative, so they resolve in the folder
// the tool runs in.
std::vector<std::string> withFiles(const std::vector<std::string>& arguments, const std::string& in) {
  std::vector<std::string> out;
  for (const std::string& a : arguments) out.push_back(a == "IN" ? in : a == "OUT" ? "out.file" : a);
  return out;
}

TEST(HostileInputs, EveryToolRefusesWhatIsNotARegularFileAtOnceAndSaysWhy) {
  for (const Kind& kind : notRegularFiles()) {
    for (const Command& command : everyCommand()) {
      const std::string line = fs::path(command.tool).filename().string() + " " + command.arguments[0];
      SCOPED_TRACE(line + " on " + kind.what);
      // A new folder for each of the 24 pairs (3 kinds, 8 commands), since `make` needs a free
      // name and an output left by one command must not count against the next.
      const testing_support::ScratchFolder folder("hostile-kinds");
      kind.make(folder / "in.file");
      const auto done = run(command.tool, withFiles(command.arguments, "in.file"), folder.path());
      EXPECT_FALSE(done.timedOut);
      EXPECT_EQ(done.exitCode, 1) << said(done);
      // The line feed in the expected text pins the reason as the end of its line, with nothing
      // added after it.
      EXPECT_NE(said(done).find("\"in.file\": cannot read: " + std::string(kind.reason) + "\n"), std::string::npos)
          << said(done);
      // symlink_status does not follow links, so even a dangling link left at the output name
      // would be noticed.
      EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "out.file")));
    }
  }
}

TEST(HostileInputs, AFileOnePastItsFormatsLimitIsTooLargeFromItsSize) {
  const testing_support::ScratchFolder folder("hostile-large");
  // Sparse files: the tools read one byte past the limit, not the whole of them.
  const auto make = [&](const std::string& name, std::uintmax_t size) {
    { std::ofstream(folder / name) << "x"; }
    // Growing the file this way leaves a hole after its single byte, so even the 1 TiB files take
    // next to no disk space. The file must already exist, hence the write before it.
    fs::resize_file(folder / name, size);
  };
  // Three of the sizes are exactly one past a limit: 65,535 + 1, 65,279 + 1 and 1,048,576 + 1. The
  // two of 2^40 bytes also have 32 zero low bits, so a size cut to 32 bits would pass for an empty
  // file.
  make("v.txt", 65'536);
  make("huge.txt", std::uintmax_t{1} << 40);
  make("p.lbm", 65'280);
  make("huge.lbm", std::uintmax_t{1} << 40);
  make("c.wav", (1 << 20) + 1);
  const struct {
    std::string tool;
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {LORVA_LINT_BINARY, {"v.txt"}, "v.txt:1: the file is 65536 bytes; a volume holds at most 65535"},
      {LORVA_LINT_BINARY, {"huge.txt"}, "huge.txt:1: the file is 1099511627776 bytes; a volume holds at most 65535"},
      {LORVA_WRAP_BINARY, {"-i", "huge.txt"}, "huge.txt:1: the file is 1099511627776 bytes"},
      {LORVA_PIC_BINARY, {"check", "p.lbm"}, "p.lbm: too large: 65,280 bytes, and the program loads at most 65,279"},
      {LORVA_PIC_BINARY,
       {"export", "huge.lbm", "out.png"},
       "\"huge.lbm\": refused: too large: 1,099,511,627,776 bytes"},
      {LORVA_CLIP_BINARY,
       {"check", "c.wav"},
       "\"c.wav\": too large: 1,048,577 bytes, over the 1,048,576 this check reads"},
  };
  for (const auto& [tool, arguments, line] : cases) {
    SCOPED_TRACE(line);
    const auto done = run(tool, arguments, folder.path());
    EXPECT_EQ(done.exitCode, 1);
    EXPECT_NE(said(done).find(line), std::string::npos) << said(done);
  }
  EXPECT_FALSE(fs::exists(folder / "out.png"));
  // `lorva-wrap -i` was run on this file, so its unchanged size shows that the refusal came before
  // any replacement.
  EXPECT_EQ(fs::file_size(folder / "huge.txt"), std::uintmax_t{1} << 40);
}

// The two unreadable names stand between two good pictures. The report on b.lbm shows that the
// check went on after both, while the exit code still tells of the failures.
TEST(HostileInputs, PictureCheckChecksEveryFileNamedPastOneItCannotRead) {
  const testing_support::ScratchFolder folder("hostile-check");
  fs::copy_file(fs::path(VXL_RUN_DIR) / "lbm" / "9.lbm", folder / "a.lbm");
  fs::copy_file(fs::path(VXL_RUN_DIR) / "lbm" / "5.lbm", folder / "b.lbm");
  fs::create_directory(folder / "DIR");
  const auto done = run(LORVA_PIC_BINARY, {"check", "a.lbm", "DIR", "gone.lbm", "b.lbm"}, folder.path());
  EXPECT_EQ(done.exitCode, 1);
  const std::string out = said(done);
  EXPECT_NE(out.find("a.lbm: 34250 bytes"), std::string::npos) << out;
  EXPECT_NE(out.find("\"DIR\": cannot read: a folder, not a regular file\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\"gone.lbm\": cannot read: no such file\n"), std::string::npos) << out;
  EXPECT_NE(out.find("b.lbm: 17116 bytes"), std::string::npos) << out;
}

TEST(HostileInputs, ImportRefusesAPngThatDeclaresMoreThanItsBoundBeforeAllocating) {
  const testing_support::ScratchFolder folder("hostile-png");
  // At three bytes a pixel, 37,837 squared takes 4,294,915,707 bytes, just under 2^32. A million
  // squared takes 3,000,000,000,000, far past it. 10,001 x 10,000 takes 300,030,000, which prints
  // as 300 MB and is still over the bound.
  const struct {
    std::uint32_t width, height;
    std::string size;
  } cases[] = {
      {37'837, 37'837, "37837 x 37837 pixels take 4.3 GB to decode, over the 300 MB"},
      {1'000'000, 1'000'000, "1000000 x 1000000 pixels take 3000.0 GB to decode"},  // 2^32 wraps in 32 bits
      {10'001, 10'000, "10001 x 10000 pixels take 300 MB to decode, over the 300 MB"},
  };
  for (const auto& [width, height, size] : cases) {
    SCOPED_TRACE(size);
    // Each write replaces the previous big.png. The file is tiny in every case, so only the size
    // its header declares can lead to the refusal.
    folder.write("big.png", pngDeclaring(width, height));
    const auto done = run(LORVA_PIC_BINARY, {"import", "big.png", "out.lbm"}, folder.path());
    EXPECT_EQ(done.exitCode, 1);
    EXPECT_NE(said(done).find("\"big.png\": too large: " + size), std::string::npos) << said(done);
    EXPECT_FALSE(fs::exists(folder / "out.lbm"));
  }
}

TEST(HostileInputs, AnOutputThatIsTheInputIsRefusedByDeviceAndInode) {
  const testing_support::ScratchFolder folder("hostile-same");
  // The inputs are real files of their formats, so that a refusal comes from the output being the
  // same file and not from unreadable content.
  writePng(folder / "a.png", 64, 40);
  fs::copy_file(fs::path(VXL_RUN_DIR) / "lbm" / "9.lbm", folder / "a.lbm");
  folder.write("a.wav", clip_fixture::clip8(Bytes(400, 128)));
  fs::create_symlink("a.png", folder / "link.png");
  // A hard link has no target to resolve: the two paths differ even in canonical form, and only
  // device and inode show that they are one file.
  fs::create_hard_link(folder / "a.lbm", folder / "hard.lbm");
  const struct {
    std::string tool;
    std::vector<std::string> arguments;
    std::string input;
  } cases[] = {
      {LORVA_PIC_BINARY, {"import", "a.png", "a.png"}, "a.png"},
      {LORVA_PIC_BINARY, {"import", "a.png", "link.png"}, "a.png"},
      {LORVA_PIC_BINARY, {"import", "a.png", "./a.png"}, "a.png"},
      {LORVA_PIC_BINARY, {"export", "a.lbm", "hard.lbm"}, "a.lbm"},
      {LORVA_CLIP_BINARY, {"make", "a.wav", "a.wav"}, "a.wav"},
  };
  for (const auto& [tool, arguments, input] : cases) {
    SCOPED_TRACE(arguments[0] + " " + arguments[1] + " " + arguments[2]);
    // Read anew for each case and compared after the run, so an output opened with truncation
    // before the refusal would show as lost content.
    const std::string before = testing_support::fileText(folder / input);
    const auto done = run(tool, arguments, folder.path());
    EXPECT_EQ(done.exitCode, 1);
    EXPECT_NE(
        said(done).find("\"" + arguments[2] + "\": refused: the output is the input file \"" + arguments[1] + "\""),
        std::string::npos)
        << said(done);
    EXPECT_EQ(testing_support::fileText(folder / input), before);
  }
}

TEST(HostileInputs, ClipMakeSaysWhatIsWrongWithTheSoundInItsOwnWords) {
  const testing_support::ScratchFolder folder("hostile-sound");
  const Bytes tone(400, 200);
  folder.write("40hz.wav",
               clip_fixture::riff({clip_fixture::formatChunk(1, 40, 8), clip_fixture::chunk("data", tone)}));
  folder.write("0hz.wav", clip_fixture::riff({clip_fixture::formatChunk(1, 0, 8), clip_fixture::chunk("data", tone)}));
  folder.write("text.wav", std::string("not a sound at all\n"));
  // The last reason stops at "(libsndfile: " because what follows is the library's own wording,
  // which may differ between its releases.
  const struct {
    std::string file;
    std::string reason;
  } cases[] = {
      {"40hz.wav", "its rate of 40 samples a second is outside the 44 to 2,844,416 that can be resampled"},
      {"0hz.wav", "its header gives a rate of 0 samples a second"},
      {"text.wav", "not a sound file that can be read (libsndfile: "},
  };
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(file);
    const auto done = run(LORVA_CLIP_BINARY, {"make", file, "out.wav"}, folder.path());
    EXPECT_EQ(done.exitCode, 1);
    EXPECT_NE(said(done).find("lorva-clip: \"" + file + "\": " + reason), std::string::npos) << said(done);
    EXPECT_FALSE(fs::exists(folder / "out.wav"));
  }
}

TEST(HostileInputs, WrapInPlaceWritesNoLinkItFindsAndKeepsALinkedVolumeALink) {
  const testing_support::ScratchFolder folder("hostile-wrap");
  folder.write("vol.txt", kWideVolume);
  folder.write("other.txt", std::string("someone else's file\n"));
  folder.write("real.txt", kWideVolume);
  // Mode 0640 is set explicitly so that the check at the end can tell a kept mode from one given
  // to a newly created file.
  fs::permissions(folder / "real.txt", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A link at the name a fixed temporary file would have, and a volume that is a link to another.
  fs::create_symlink("other.txt", folder / "vol.txt.lorva-wrap.tmp");
  fs::create_symlink("real.txt", folder / "linked.txt");
  // Taken once the links are in place, so equality at the end means that nothing was added and the
  // planted link was not removed.
  const std::vector<std::string> before = folderListing(folder.path());

  for (const std::string name : {"vol.txt", "linked.txt"}) {
    const auto done = run(LORVA_WRAP_BINARY, {"-i", name}, folder.path());
    EXPECT_EQ(done.exitCode, 0) << said(done);
  }
  EXPECT_EQ(testing_support::fileText(folder / "other.txt"), "someone else's file\n");
  // Had the tool written through the planted link and renamed it, vol.txt would now be a link and
  // other.txt would hold the wrapped text.
  EXPECT_FALSE(fs::is_symlink(folder / "vol.txt"));
  EXPECT_NE(testing_support::fileText(folder / "vol.txt"), kWideVolume);
  EXPECT_TRUE(fs::is_symlink(folder / "linked.txt"));
  // Both volumes started from the same text, so equal results show that the wrap through
  // linked.txt reached real.txt.
  EXPECT_EQ(testing_support::fileText(folder / "real.txt"), testing_support::fileText(folder / "vol.txt"));
  EXPECT_EQ(fs::status(folder / "real.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(folderListing(folder.path()), before);
}

// Kills at the last moments before the new file takes the volume's place, as strace can deliver
// them. Before the new file has a name, any kill leaves the volume as it was and nothing beside it.
// From its naming to its rename the catchable signals wait, so a SIGTERM there lands after the
// rename: the new volume, and nothing beside it. Only a SIGKILL in that instant leaves the named new
// file, which the next run in the folder removes.
TEST(HostileInputs, AKillDuringAnInPlaceWrapLeavesTheOldVolumeOrTheNewAndNoFileBehind) {
  // strace may be installed and still be denied tracing, as in some containers, so a trial run on
  // /bin/true decides whether the test can go ahead.
  const testing_support::ScratchFolder folder("hostile-kill");
  if (!fs::exists("/usr/bin/strace") ||
      testing_support::runBinary("/usr/bin/strace", {"-o", "/dev/null", "/bin/true"}, folder.path()).exitCode != 0) {
    GTEST_SKIP() << "no strace that may trace here";
  }
  folder.write("vol.txt", kWideVolume);
  const std::vector<std::string> before = folderListing(folder.path());
  // Without -i the tool prints the wrapped text and leaves the file alone. That output is what a
  // replaced volume must equal, so it has to be taken while vol.txt still holds the wide text.
  const auto wrapped = run(LORVA_WRAP_BINARY, {"vol.txt"}, folder.path()).out;
  // `replaced` says whether the new text is expected in vol.txt, and `leftovers` how many
  // ".lorva-" names may remain. The signal comes as the call is entered: a KILL at rename stops
  // the tool with its new file named but not yet moved, hence false and 1.
  const struct {
    std::string call;
    std::string signal;
    bool replaced;
    std::size_t leftovers;
  } cases[] = {
      {"fsync", "KILL", false, 0}, {"fsync", "TERM", false, 0}, {"linkat", "KILL", false, 0},
      {"linkat", "TERM", true, 0}, {"rename", "TERM", true, 0}, {"rename", "KILL", false, 1},
  };
  for (const auto& [call, signal, replaced, leftovers] : cases) {
    SCOPED_TRACE(call + " " + signal);
    // A case that ended with the new volume left wrapped text here, so the wide text is put back
    // before each run.
    folder.write("vol.txt", kWideVolume);
    const auto done =
        testing_support::runBinary("/usr/bin/strace",
                                   {"-f", "-o", "/dev/null", "-e", "trace=" + call, "-e",
                                    "inject=" + call + ":signal=" + signal, LORVA_WRAP_BINARY, "-i", "vol.txt"},
                                   folder.path());
    // strace ends itself by the signal that ended the program it traced. runBinary reports such an
    // end as -1, so 0 would mean that the signal never took effect.
    EXPECT_NE(done.exitCode, 0) << said(done);
    EXPECT_EQ(testing_support::fileText(folder / "vol.txt"), replaced ? wrapped : kWideVolume);
    std::vector<std::string> now = folderListing(folder.path());
    const auto left = std::count_if(now.begin(), now.end(),
                                    [](const std::string& name) { return name.find(".lorva-") != std::string::npos; });
    EXPECT_EQ(static_cast<std::size_t>(left), leftovers);
    if (leftovers > 0) {
      // The next run in the folder takes it away.
      folder.write("vol.txt", kWideVolume);
      EXPECT_EQ(run(LORVA_WRAP_BINARY, {"-i", "vol.txt"}, folder.path()).exitCode, 0);
    }
    // Checked in every case, after the cleaning run where there was one. It also catches a stray
    // file whose name lacks ".lorva-", which the count above would miss.
    EXPECT_EQ(folderListing(folder.path()), before);
  }
}

// The new volume takes the old one's extended attributes; another hard link keeps the old volume
// (the manual page says so).
TEST(HostileInputs, AnInPlaceWrapKeepsExtendedAttributesAndLeavesOtherHardLinksTheOld) {
  const testing_support::ScratchFolder folder("hostile-attributes");
  folder.write("vol.txt", kWideVolume);
  const fs::path volume = folder / "vol.txt";
  // The value is stored as two bytes without a terminator. Not every file system takes user
  // attributes, so a failure here skips the test.
  if (::setxattr(volume.c_str(), "user.author", "me", 2, 0) != 0) GTEST_SKIP() << "no user attributes here";
  fs::create_hard_link(volume, folder / "other-name.txt");
  EXPECT_EQ(run(LORVA_WRAP_BINARY, {"-i", "vol.txt"}, folder.path()).exitCode, 0);
  // Zero-filled and longer than the value, so the two bytes read back are followed by a terminator
  // and can be compared as a C string.
  std::array<char, 8> value{};
  EXPECT_EQ(::getxattr(volume.c_str(), "user.author", value.data(), value.size()), 2);
  EXPECT_STREQ(value.data(), "me");
  EXPECT_NE(testing_support::fileText(volume), kWideVolume);
  // The rename gives the name vol.txt a new inode, while this name stays on the old one. Rewriting
  // the volume's bytes in place would have changed both.
  EXPECT_EQ(testing_support::fileText(folder / "other-name.txt"), kWideVolume);
}

}  // namespace
