// The words the program ignores, which the host names: every one that is no option the program
// knows, but the number that follows /P (which the program reads as its picture).
#include "host/core/options/ignored_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(IgnoredWords, AreTheWordsTheProgramDoesNotKnow) {
  const struct {
    Words arguments;
    Words ignored;
  } cases[] = {
      {{}, {}},
      {{"/P", "3", "/NOSOUND"}, {}},
      {{"-p", "7", "-NoSound", "/nosound"}, {}},
      // The word after /P is its number, a bad one too (the picture is then random); an option
      // there is read in its own turn.
      {{"/P", "x", "/P", "/NOSOUND", "/P"}, {}},
      {{"-h", "/?", "/NOSOUNDX", "NOSOUND", "/P7", "/NO", "SOUND"},
       {"-h", "/?", "/NOSOUNDX", "NOSOUND", "/P7", "/NO", "SOUND"}},
      {{"/", "-", "hello", "/P", "3", "4"}, {"/", "-", "hello", "4"}},
      // Words as the program sees them: the arguments joined by blanks and split at every byte up
      // to a blank, so one argument with a blank in it is two words.
      {{"a b", "/P 3"}, {"a", "b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(host::ignoredProgramWords(c.arguments), c.ignored);
}

TEST(IgnoredWords, AreNamedInOneLineEachQuoted) {
  EXPECT_FALSE(host::ignoredWordsNote({"/P", "3"}));
  EXPECT_EQ(host::ignoredWordsNote({"-h"}),
            R"(vxlorva: ignoring "-h": the program takes only /NOSOUND and /P N (see vxlorva --help))");
  EXPECT_EQ(
      host::ignoredWordsNote({"-h", "/?", "x\x7f"}),
      R"(vxlorva: ignoring "-h", "/?" and "x\x7F": the program takes only /NOSOUND and /P N (see vxlorva --help))");
}

}  // namespace
