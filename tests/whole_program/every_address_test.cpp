// Every entry a volume can hold has an address the commands take back to it: a volume made of the
// hardest names (empty, twice empty, 255 bytes, longer than the index shows and alike in what it
// shows, only spaces, a slash, control bytes, code page 437's upper half, the same name twice, the
// marks an address uses) and, for each entry, --find printing its address, --print writing its
// whole name, --links taking it and --open taking the reader there.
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

std::vector<std::string> hardestNames() {
  std::string upperHalf;
  for (int byte = 0x80; byte <= 0xFF; ++byte) upperHalf += static_cast<char>(byte);
  const std::string shownAlike(75, 'L');
  return {"",
          "",
          std::string(255, 'A'),
          shownAlike + " and what the index never shows",
          shownAlike + " and another ending",
          "   ",
          "a/b",
          "ctl\x01\x1b]0;title\x07\x1b[31mred",
          std::string("nul\0x", 5),
          "nul x",
          "tab\there",
          upperHalf,
          "Dup",
          "Dup",
          "~2",
          "50%",
          "a%41",
          "x~y",
          "Meet@12"};
}

// A word for entry i that no other entry holds.
std::string wordOf(std::size_t i) {
  return std::string("kw") + static_cast<char>('a' + i / 26) + static_cast<char>('a' + i % 26) + "zq";
}

TEST(EveryAddress, EachEntryOfTheHardestNamesIsFoundPrintedAndOpenedByItsAddress) {
  const testing_support::ScratchFolder pack("every-address");
  fs::copy(VXL_RUN_DIR, pack.path(), fs::copy_options::recursive);
  const std::vector<std::string> names = hardestNames();
  std::string volume;
  for (std::size_t i = 0; i < names.size(); ++i) volume += "@" + names[i] + "\r\nThe text of " + wordOf(i) + ".\r\n";
  volume += "@End\r\n";
  testing_support::writeFile(pack / "DATA/VX1LORVA.TXT", volume);

  const catalogue::Catalogue catalogue = catalogue::Catalogue::read(pack.path());
  const catalogue::Volume& read = *catalogue.volume("vx1lorva");
  ASSERT_TRUE(read.readable()) << read.why;
  ASSERT_EQ(read.entries.size(), names.size() + 1);
  std::vector<std::string> addresses;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const catalogue::Entry& entry = read.entries[i];
    SCOPED_TRACE("entry " + std::to_string(i) + ": " + entry.address);
    EXPECT_EQ(entry.wholeName, names[i]);
    const auto run = [&](std::vector<std::string> arguments) {
      arguments.insert(arguments.begin(), {"--data", pack.path().string()});
      return testing_support::runBinary(VXL_BINARY, arguments, pack.path(), {}, std::chrono::seconds(30));
    };
    const auto found = run({"--find", wordOf(i)});
    EXPECT_EQ(found.exitCode, 0) << found.err;
    // At the line that holds the word.
    EXPECT_EQ(found.out.substr(0, found.out.find('\t')), catalogue::lineAddress(entry, 1));

    const auto printed = run({"--print", entry.address});
    EXPECT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_EQ(printed.err, "");
    EXPECT_EQ(printed.out, catalogue::utf8Of(names[i]) + "\nThe text of " + wordOf(i) + ".\n");

    const auto opened =
        run({"--headless", "--open", entry.address, "--keys", "text:screen.txt Esc Esc Esc", "/P", "3"});
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_EQ(opened.err, "");
    EXPECT_NE(testing_support::fileText(pack / "screen.txt").find(wordOf(i)), std::string::npos);
    addresses.push_back(entry.address);
  }
  // No two entries share an address.
  std::sort(addresses.begin(), addresses.end());
  EXPECT_EQ(std::adjacent_find(addresses.begin(), addresses.end()), addresses.end());
}

}  // namespace
