/*
 * Checks the file writer by what is left on disk: the target's contents, mode, inode, attributes
 * and link, and any stray new files beside it. A table of targets runs first, each case in a
 * scratch folder of its own; later tests take a pipe, standard output, an uncommitted writer, a
 * full disk and a killed one. An ordinary file must hold its old contents until a commit puts the
 * whole new contents in place, while pipes, devices and standard output are written directly. The
 * last two tests fork, and the parent judges what the child did.
 */
#include "formats/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <thread>

#include "formats/quoted.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace {

using formats::OutputFile;
using formats::writeWholeFile;
using testing_support::fileText;
using testing_support::ScratchFolder;
namespace fs = std::filesystem;

// The names in `folder` that are the writer's new files.
std::vector<std::string> leftovers(const fs::path& folder) {
  std::vector<std::string> found;
  // Looks at the folder itself and not at its subfolders; iterating over a folder that is missing
  // throws.
  for (const auto& item : fs::directory_iterator(folder)) {
    const std::string name = item.path().filename().string();
    // The prefix alone counts here, which is wider than what the writer clears away: a name such
    // as ".lorva-not-its-own" matches, though the writer leaves that file alone.
    if (name.starts_with(".lorva-")) found.push_back(name);
  }
  return found;
}

// One row of the table. The loop calls make, writes "new" to the path it gives, compares the
// failure with reason, then calls after on the same scratch folder.
struct Target {
  const char* what;
  std::function<fs::path(const ScratchFolder&)> make;  // lays out the case, gives the path written
  const char* reason;                                  // empty: the write succeeds
  std::function<void(const ScratchFolder&)> after;     // what must hold after the write
};

TEST(OutputFile, EachKindOfTargetIsWrittenOrRefusedWithItsReason) {
  const std::vector<Target> targets{
      {"a new file is made as any new file is", [](const ScratchFolder& s) { return s / "new.txt"; }, "",
       [](const ScratchFolder& s) {
         EXPECT_EQ(fileText(s / "new.txt"), "new");
         // A second file made the ordinary way gives the mode to expect, so the check holds under
         // whatever umask the tests run with.
         s.write("plain.txt", "");
         EXPECT_EQ(fs::status(s / "new.txt").permissions(), fs::status(s / "plain.txt").permissions());
       }},
      {"an old file keeps its mode",
       [](const ScratchFolder& s) {
         // Longer than "new" on purpose: writing over it without cutting it short would leave "new
         // and longer".
         s.write("old.txt", "old and longer");
         fs::permissions(s / "old.txt", fs::perms(0640));
         return s / "old.txt";
       },
       "",
       [](const ScratchFolder& s) {
         EXPECT_EQ(fileText(s / "old.txt"), "new");
         EXPECT_EQ(fs::status(s / "old.txt").permissions(), fs::perms(0640));
       }},
      {"through a link the file it names",
       [](const ScratchFolder& s) {
         s.write("real.txt", "old");
         // The link's target is relative, so it must be resolved from the link's folder and not
         // from the working directory.
         fs::create_symlink("real.txt", s / "link.txt");
         return s / "link.txt";
       },
       "",
       [](const ScratchFolder& s) {
         EXPECT_TRUE(fs::is_symlink(s / "link.txt"));
         EXPECT_EQ(fileText(s / "real.txt"), "new");
       }},
      {"a dangling link makes the file it names",
       [](const ScratchFolder& s) {
         fs::create_symlink("sub/made.txt", s / "link.txt");
         fs::create_directory(s / "sub");
         return s / "link.txt";
       },
       "",
       [](const ScratchFolder& s) {
         EXPECT_TRUE(fs::is_symlink(s / "link.txt"));
         EXPECT_EQ(fileText(s / "sub/made.txt"), "new");
       }},
      {"a link loop",
       [](const ScratchFolder& s) {
         // a names b and b names a, so following either never reaches a file. The check afterwards
         // asks about the link itself, without following it.
         fs::create_symlink("b", s / "a");
         fs::create_symlink("a", s / "b");
         return s / "a";
       },
       "a symlink loop", [](const ScratchFolder& s) { EXPECT_TRUE(fs::is_symlink(s / "a")); }},
      {"a folder",
       [](const ScratchFolder& s) {
         fs::create_directory(s / "dir");
         return s / "dir";
       },
       "a folder, not a file", [](const ScratchFolder& s) { EXPECT_TRUE(fs::is_directory(s / "dir")); }},
      {"a missing folder", [](const ScratchFolder& s) { return s / "none/x.txt"; }, "no such folder",
       [](const ScratchFolder& s) { EXPECT_FALSE(fs::exists(s / "none")); }},
      {"a part of the path is a file",
       [](const ScratchFolder& s) {
         s.write("file", "kept");
         return s / "file/x.txt";
       },
       "a part of its path is not a folder", [](const ScratchFolder& s) { EXPECT_EQ(fileText(s / "file"), "kept"); }},
      {"/dev/null is written and stays", [](const ScratchFolder&) { return fs::path("/dev/null"); }, "",
       [](const ScratchFolder&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
      {"/dev/full says the disk is full and stays", [](const ScratchFolder&) { return fs::path("/dev/full"); },
       "no space left on the device", [](const ScratchFolder&) { EXPECT_TRUE(fs::is_character_file("/dev/full")); }},
      {"a link to /dev/full",
       [](const ScratchFolder& s) {
         fs::create_symlink("/dev/full", s / "full");
         return s / "full";
       },
       "no space left on the device",
       [](const ScratchFolder& s) {
         // Both are checked because a rename over the path would turn the link into an ordinary
         // file, and one over its target would replace the device.
         EXPECT_TRUE(fs::is_symlink(s / "full"));
         EXPECT_TRUE(fs::is_character_file("/dev/full"));
       }},
      {"no name", [](const ScratchFolder&) { return fs::path(); }, "no file named", nullptr},
  };
  for (const Target& target : targets) {
    SCOPED_TRACE(target.what);
    const ScratchFolder scratch("output-file");
    const fs::path path = target.make(scratch);
    const std::string failure = writeWholeFile(path, "new");
    if (*target.reason == '\0') EXPECT_EQ(failure, "");
    else EXPECT_EQ(failure, "cannot write " + formats::quoted(path.string()) + ": " + target.reason);
    // The case with no name has nothing to check afterwards and gives nullptr; calling an empty
    // std::function would throw.
    if (target.after) target.after(scratch);
    if (fs::exists(scratch.path())) {
      EXPECT_EQ(leftovers(scratch.path()), std::vector<std::string>{});
    }
  }
}

TEST(OutputFile, AFifoIsWrittenStraightAndStays) {
  const ScratchFolder scratch("output-file");
  const fs::path fifo = scratch / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string got;
  // Opening a fifo blocks until its other end is opened too, so the reader needs its own thread;
  // reading after the write on this one would hang.
  std::thread reader([&] { got = fileText(fifo); });
  OutputFile file(fifo);
  EXPECT_FALSE(file.replacesWhole());
  EXPECT_TRUE(file.write("one ") && file.write("two") && file.commit()) << file.failure();
  // The reader goes on until end of file, and `file` is still alive here, so the join returns only
  // because commit closed the writing end. It must also come before `got` is read.
  reader.join();
  EXPECT_EQ(got, "one two");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(OutputFile, StandardOutputByItsNameIsWrittenWhereItStands) {
  // /dev/stdout named as the target, with standard output a file opened to append: written after
  // what the file held, as a shell's ">>" asks, and the file is not replaced.
  const ScratchFolder scratch("output-file");
  scratch.write("out.txt", "before ");
  const int saved = ::dup(STDOUT_FILENO);
  const int appended = ::open((scratch / "out.txt").c_str(), O_WRONLY | O_APPEND);
  ::dup2(appended, STDOUT_FILENO);
  ::close(appended);
  struct stat before {};
  ::stat((scratch / "out.txt").c_str(), &before);
  const std::string failure = writeWholeFile("/dev/stdout", "after");
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  // The checks wait until standard output is restored, because a failure reported earlier would be
  // printed into out.txt.
  EXPECT_EQ(failure, "");
  EXPECT_EQ(fileText(scratch / "out.txt"), "before after");
  struct stat after {};
  ::stat((scratch / "out.txt").c_str(), &after);
  // The same inode before and after shows that the file was appended to, not exchanged for a new
  // one of the same name.
  EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(OutputFile, NothingIsPutInPlaceUntilItIsCommittedWhole) {
  const ScratchFolder scratch("output-file");
  scratch.write("keep.txt", "old");
  {
    OutputFile file(scratch / "keep.txt");
    ASSERT_TRUE(file.write("half of the new"));
    EXPECT_EQ(fileText(scratch / "keep.txt"), "old");
  }  // gone without a commit
  EXPECT_EQ(fileText(scratch / "keep.txt"), "old");
  EXPECT_EQ(leftovers(scratch.path()), std::vector<std::string>{});
  OutputFile file(scratch / "keep.txt");
  ASSERT_TRUE(file.write("new") && file.commit());
  // A commit ends the writer: a later write returns false, sets the failure and leaves the
  // committed contents alone.
  EXPECT_FALSE(file.write("more"));
  EXPECT_EQ(file.failure(),
            "cannot write " + formats::quoted((scratch / "keep.txt").string()) + ": written after it was closed");
  EXPECT_EQ(fileText(scratch / "keep.txt"), "new");
}

TEST(OutputFile, ExtendedAttributesStayWithTheFile) {
  const ScratchFolder scratch("output-file");
  scratch.write("tagged.txt", "old");
  const fs::path path = scratch / "tagged.txt";
  if (::setxattr(path.c_str(), "user.origin", "mine", 4, 0) != 0) GTEST_SKIP() << "no user attributes here";
  ASSERT_EQ(writeWholeFile(path, "new"), "");
  // The attribute is stored as four bytes with no terminator; the zeroed array supplies the one
  // that EXPECT_STREQ needs.
  std::array<char, 16> value{};
  EXPECT_EQ(::getxattr(path.c_str(), "user.origin", value.data(), value.size()), 4);
  EXPECT_STREQ(value.data(), "mine");
}

TEST(OutputFile, ALeftoverOfAKilledWriterGoesAtTheNextWriteAndAHeldOneStays) {
  const ScratchFolder scratch("output-file");
  scratch.write(".lorva-00000000000000aa", "a killed writer's");
  scratch.write(".lorva-00000000000000bb", "a living writer's");
  scratch.write(".lorva-not-its-own", "someone else's");
  const int held = ::open((scratch / ".lorva-00000000000000bb").c_str(), O_RDONLY);
  // A flock belongs to the open file description, so this lock stands against the writer's own
  // attempt even within one process.
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  EXPECT_EQ(writeWholeFile(scratch / "out.txt", "new"), "");
  EXPECT_FALSE(fs::exists(scratch / ".lorva-00000000000000aa"));
  EXPECT_TRUE(fs::exists(scratch / ".lorva-00000000000000bb"));
  EXPECT_TRUE(fs::exists(scratch / ".lorva-not-its-own"));
  ::close(held);
  // Closing the descriptor dropped the lock, so the file ending in bb can go now. The count is 1
  // because aa went with the write above and the third name is not taken for a leftover.
  EXPECT_EQ(formats::removeLeftovers(scratch.path()), 1);
}

// Runs `body` in a child of its own with `folder` a file system of `bytes` bytes, and gives what it
// wrote to the pipe; nothing when no such file system can be made here.
std::optional<std::string> onASmallDisk(const fs::path& folder, std::size_t bytes,
                                        const std::function<std::string()>& body) {
  int pipe[2];
  if (::pipe(pipe) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    // A mount namespace alone needs privilege; where that is refused, a new user namespace along
    // with it can grant the right to mount.
    const bool own = ::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
    const std::string size = "size=" + std::to_string(bytes);
    // Mounts are made private first, so that the tmpfs does not spread to the parent's namespace.
    // It then disappears with the child.
    if (!own || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) {
      ::_exit(3);
    }
    // The body runs in the child, where a failed expectation would not reach the parent's test
    // results, so it reports as text for the parent to compare.
    const std::string said = body();
    const bool told = ::write(pipe[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
    ::_exit(told ? 0 : 4);
  }
  ::close(pipe[1]);
  std::string said;
  std::array<char, 4096> chunk{};
  // Reads to end of file before waiting: a child with more to say than the pipe holds would
  // otherwise block for good. The end comes only because the parent closed its own writing end.
  for (ssize_t n; (n = ::read(pipe[0], chunk.data(), chunk.size())) > 0;) said.append(chunk.data(), n);
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Exit codes 3 (no mount) and 4 (a short write to the pipe) both give nothing, as does death by
  // a signal.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return said;
}

TEST(OutputFile, AFullDiskLeavesTheOldFileAsItWasAndNothingElse) {
  const ScratchFolder scratch("output-file", {"disk"});
  const fs::path disk = scratch / "disk";
  const auto said = onASmallDisk(disk, std::size_t{64} * 1024, [&] {
    // Written inside the body because the tmpfs covers the folder only in the child. The old 8 KiB
    // fit in the 64 KiB disk; the new 256 KiB cannot.
    testing_support::writeFile(disk / "out.bin", std::string(std::size_t{8} * 1024, 'o'));
    const std::string failure = writeWholeFile(disk / "out.bin", std::string(std::size_t{256} * 1024, 'n'));
    const std::string old = fileText(disk / "out.bin");
    return failure + "\n" + std::to_string(old.size()) +
           (old == std::string(std::size_t{8} * 1024, 'o') ? " old" : " changed") + "\n" +
           std::to_string(leftovers(disk).size());
  });
  if (!said) GTEST_SKIP() << "no small file system can be made here";
  EXPECT_EQ(*said, "cannot write " + formats::quoted((disk / "out.bin").string()) +
                       ": no space left on the device\n8192 old\n0");
}

// A writer that puts one of two contents in place, over and over, killed at random moments: the
// file holds one of them whole every time; a SIGTERM leaves no new file behind, and what a SIGKILL
// can leave (a new file named in the instant before its rename) goes at the next write.
TEST(OutputFile, AWriterKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
  const ScratchFolder scratch("output-file");
  const fs::path path = scratch / "state";
  const std::string first(std::size_t{300} * 1024, 'a');
  const std::string second(std::size_t{200} * 1024, 'b');
  // The file must be whole before the first kill, since a child may die before it has finished a
  // single write.
  ASSERT_EQ(writeWholeFile(path, first), "");
  // The fixed seed repeats the same delays in each run, though where the child stands when the
  // signal comes still varies.
  std::mt19937 pick(1234);
  for (const int signal : {SIGTERM, SIGKILL}) {
    for (int kill = 0; kill < 100; ++kill) {
      const pid_t child = ::fork();
      if (child == 0) {
        // The child starts with the contents the parent did not write, and leaves this loop only
        // by being killed.
        for (int round = 0;; ++round) writeWholeFile(path, round % 2 == 0 ? second : first);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 3000)(pick)));
      ::kill(child, signal);
      ::waitpid(child, nullptr, 0);
      const std::string held = fileText(path);
      // The lengths differ as well as the letters: 200 KiB of b written over 300 KiB of a in place
      // would leave 100 KiB of a at the end and match neither.
      ASSERT_TRUE(held == first || held == second) << "a mix of " << held.size() << " bytes after kill " << kill;
      if (signal == SIGTERM) {
        // Checked before removeLeftovers runs, so after a SIGTERM the writer itself must have left
        // nothing.
        ASSERT_EQ(leftovers(scratch.path()), std::vector<std::string>{});
      }
      // The child has been waited for, so no lock of its can still protect a leftover; clearing
      // here also starts the next round with none.
      formats::removeLeftovers(scratch.path());
      ASSERT_EQ(leftovers(scratch.path()), std::vector<std::string>{});
    }
  }
}

}  // namespace
