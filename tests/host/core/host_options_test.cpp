// The host options: one table gives the parsing and --help (and to the option guide, the user
// guide's table and the manual page's list), so a new option is one row of it; every argument that
// is not a host option reaches the program in order.
#include "host/core/options/host_options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(HostOptions, HelpGivesEveryOptionOneLineWithItsDescriptionInOneColumn) {
  std::istringstream help(host::hostUsage());
  std::string line;
  std::size_t options = 0;
  while (std::getline(help, line)) {
    EXPECT_LE(line.size(), 100U) << line;
    if (line.rfind("  --", 0) != 0) continue;
    ++options;
    ASSERT_GT(line.size(), 24U) << line;
    EXPECT_EQ(line[23], ' ') << "the description of " << line << " does not start in column 24";
    EXPECT_NE(line[24], ' ') << line;
  }
  EXPECT_EQ(options, host::hostOptionTable().size());
}

TEST(HostOptions, OnlyDoubleDashArgumentsAreTakenAndTheRestReachTheProgramInOrder) {
  const host::ParsedOptions parsed =
      host::parseHostOptions({"/P", "--headless", "3", "-NoSound", "--scale=4", "--clock", "07:08:09", "-",
                              "--sound-log", "s.log", "/nosound"});
  ASSERT_EQ(parsed.error, "");
  const host::HostOptions& options = parsed.options;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.scale, 4);
  ASSERT_TRUE(options.clock);
  EXPECT_EQ(options.clock->hour, 7);
  EXPECT_EQ(options.clock->minute, 8);
  EXPECT_EQ(options.clock->second, 9);
  EXPECT_EQ(options.soundLog, "s.log");
  EXPECT_EQ(options.programArguments, (std::vector<std::string>{"/P", "3", "-NoSound", "-", "/nosound"}));
}

TEST(HostOptions, AnOptionNotUnderstoodIsNamedInTheError) {
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"--bogus"}, R"(unknown option "--bogus")"},
      {{"--bo\x1b]0;x\agus"}, R"(unknown option "--bo\e]0;x\agus")"},
      {{"--headless=1"}, "--headless takes no value"},
      {{"--keys"}, "--keys wants a value"},
      {{"--clock", "25:00:00"}, "--clock wants HH:MM:SS, not \"25:00:00\""},
      {{"--clock=12:00"}, "--clock wants HH:MM:SS, not \"12:00\""},
      {{"--heap", "99999999"}, "--heap wants a number of bytes from 0 to 589824, not \"99999999\""},
      {{"--scale", "0"}, "--scale wants a whole number from 1 to 16, not \"0\""},
      {{"--scale", "17"}, "--scale wants a whole number from 1 to 16, not \"17\""},
      {{"--data", "/no/such/folder"}, R"(--data wants a folder, and "/no/such/folder" is none)"},
      {{"--keys", "Esc", "--keys", "Esc"}, "give the key script once: --keys or --keys-file"},
      {{"--keys-file", "k.txt", "--keys", "Esc"}, "give the key script once: --keys or --keys-file"},
      // The file itself is read by the headless host (and one that cannot be read is no usage error).
      {{"--keys-file", "/no/such/script"}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(host::parseHostOptions(c.arguments).error, c.error) << c.arguments.front();
}

}  // namespace
