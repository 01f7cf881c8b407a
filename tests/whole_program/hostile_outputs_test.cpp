// Every program that writes a file, against the same table of hostile targets: a missing folder,
// a folder, a device that is always full, a symlink to an older file, and a full disk over an
// older file. Each gives its one line with the reason and exit status 1 (the link: 0), leaves
// the old file as it was and nothing else, and never removes or replaces what is not a regular
// file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "formats/quoted.h"
#include "support/file_contents.h"
#include "support/run_binary.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::fileText;
using testing_support::runBinary;
using testing_support::ScratchFolder;

struct Writer {
  const char* what;
  // The command line that writes `out`.
  std::function<std::vector<std::string>(const std::string& out)> command;
  // Its line for a failure to write `out`, for `reason`.
  std::function<std::string(const std::string& out, const std::string& reason)> line;
};

std::string inRun(const std::string& relative) { return (fs::path(VXL_RUN_DIR) / relative).string(); }

std::vector<std::string> reader(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {VXL_BINARY, "--headless", "--data", VXL_RUN_DIR});
  return arguments;
}

const std::vector<Writer>& writers() {
  const auto tool = [](const char* name) {
    return [name](const std::string& out, const std::string& reason) {
      return std::string(name) + ": cannot write " + formats::quoted(out) + ": " + reason + "\n";
    };
  };
  const auto log = [](const char* which) {
    return [which](const std::string& out, const std::string& reason) {
      return std::string("vxlorva: cannot write the ") + which + " log " + formats::quoted(out) + ": " + reason + "\n";
    };
  };
  static const std::vector<Writer> all{
      {"lorva-pic export",
       [](const std::string& out) {
         return std::vector<std::string>{LORVA_PIC_BINARY, "export", inRun("lbm/1.lbm"), out};
       },
       tool("lorva-pic")},
      {"lorva-pic import",
       [](const std::string& out) {
         return std::vector<std::string>{LORVA_PIC_BINARY, "import",
                                         std::string(VXL_SOURCE_DIR) + "/docs/title-screen.png", out};
       },
       tool("lorva-pic")},
      {"lorva-clip make",
       [](const std::string& out) {
         return std::vector<std::string>{LORVA_CLIP_BINARY, "make", inRun("WAVS/VEXLPOP1.WAV"), out};
       },
       tool("lorva-clip")},
      {"a shot",
       [](const std::string& out) {
         return reader({"--keys", "shot:" + out + " Esc"});
       },
       [](const std::string& out, const std::string& reason) {
         return "vxlorva: cannot write " + formats::quoted(out) + ": " + reason + "\n";
       }},
      {"the screen's text",
       [](const std::string& out) {
         return reader({"--keys", "text:" + out + " Esc"});
       },
       [](const std::string& out, const std::string& reason) {
         return "vxlorva: cannot write " + formats::quoted(out) + ": " + reason + "\n";
       }},
      {"the sound log",
       [](const std::string& out) {
         return reader({"--sound-log", out, "--keys", "Down Esc"});
       },
       log("sound")},
      {"the port log",
       [](const std::string& out) {
         return reader({"--port-log", out, "--keys", "Esc"});
       },
       log("port")},
      {"the debug log",
       [](const std::string& out) {
         return reader({"--debug-log", out, "--keys", "Esc"});
       },
       log("debug")},
  };
  return all;
}

testing_support::BinaryRun run(const std::vector<std::string>& command, const fs::path& folder) {
  return runBinary(command.front(), std::vector<std::string>(command.begin() + 1, command.end()), folder);
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(HostileOutputs, AMissingFolderOrAFolderIsNamedWithItsReasonAndNothingIsMade) {
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.what);
    const ScratchFolder scratch("hostile-outputs", {"dir"});
    for (const auto& [out, reason] : std::vector<std::pair<std::string, std::string>>{
             {"none/out", "no such folder"}, {"dir", "a folder, not a file"}}) {
      const auto ran = run(writer.command(out), scratch.path());
      EXPECT_EQ(ran.exitCode, 1);
      EXPECT_EQ(ran.err, writer.line(out, reason));
    }
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"dir"});
    EXPECT_TRUE(fs::is_empty(scratch / "dir"));
  }
}

TEST(HostileOutputs, ADeviceIsWrittenIntoAndStays) {
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.what);
    const ScratchFolder scratch("hostile-outputs");
    const auto full = run(writer.command("/dev/full"), scratch.path());
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.err, writer.line("/dev/full", "no space left on the device"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    const auto null = run(writer.command("/dev/null"), scratch.path());
    EXPECT_EQ(null.exitCode, 0) << null.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
}

TEST(HostileOutputs, ThroughASymlinkTheFileItNamesIsReplacedAndTheLinkStays) {
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.what);
    const ScratchFolder scratch("hostile-outputs");
    scratch.write("old", std::string(40000, 'o'));
    fs::create_symlink("old", scratch / "out");
    const auto ran = run(writer.command("out"), scratch.path());
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_TRUE(fs::is_symlink(scratch / "out"));
    EXPECT_NE(fileText(scratch / "old"), std::string(40000, 'o'));
    EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{"old", "out"}));
  }
}

// "-" is standard output for each of them: written straight, it holds the very bytes that the same
// run writes into a file (a shot: the same PNG), and nothing else reaches standard output.
TEST(HostileOutputs, StandardOutputTakesTheSameBytesAsAFile) {
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.what);
    const ScratchFolder scratch("hostile-outputs");
    const auto toFile = run(writer.command("out"), scratch.path());
    ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
    const auto toStandardOutput = run(writer.command("-"), scratch.path());
    EXPECT_EQ(toStandardOutput.exitCode, 0) << toStandardOutput.err;
    const std::string file = fileText(scratch / "out");
    EXPECT_FALSE(file.empty());
    EXPECT_TRUE(toStandardOutput.out == file) << toStandardOutput.out.size() << " bytes, not " << file.size();
    EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{"out"});
  }
}

// On a 64 KB file system of its own (a mount namespace of the run's own), filled up but for an
// older file of 8 KB where the output goes: the program's line and status, what the file then
// holds, and what else is there.
TEST(HostileOutputs, AFullDiskLeavesTheOldFileAsItWasAndNothingElse) {
  const std::string script =
      "mount -t tmpfs -o size=65536 tmpfs \"$0\" || exit 97\n"
      "head -c 8192 /dev/zero | tr '\\0' o > \"$0/out\"\n"
      "cat /dev/zero > \"$0/fill\" 2> /dev/null\n"
      "err=$(\"$@\" 2>&1 > /dev/null); status=$?\n"
      "printf '%s\\n%s\\n' \"$status\" \"$err\"\n"
      "head -c 8192 /dev/zero | tr '\\0' o | cmp -s - \"$0/out\" && echo old || echo changed\n"
      "ls -A \"$0\"\n";
  for (const Writer& writer : writers()) {
    SCOPED_TRACE(writer.what);
    const ScratchFolder scratch("hostile-outputs", {"disk"});
    const std::string disk = (scratch / "disk").string();
    std::vector<std::string> arguments{"-m", "--propagation", "private", "sh", "-c", script, disk};
    for (const std::string& word : writer.command(disk + "/out")) arguments.push_back(word);
    auto ran = runBinary("/usr/bin/unshare", arguments, scratch.path());
    if (ran.exitCode != 0) {
      arguments.insert(arguments.begin(), "-r");  // a user namespace, where this user may mount
      ran = runBinary("/usr/bin/unshare", arguments, scratch.path());
    }
    if (ran.exitCode != 0) GTEST_SKIP() << "no file system of its own can be made here: " << ran.err;
    EXPECT_EQ(ran.out, "1\n" + writer.line(disk + "/out", "no space left on the device") + "old\nfill\nout\n");
  }
}

}  // namespace
