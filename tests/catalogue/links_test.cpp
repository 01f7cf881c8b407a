// Cross-references: each form a volume writes them in, what it opens, and where its words stand.
#include "catalogue/links.h"

#include <gtest/gtest.h>

#include <string>

namespace {

catalogue::Volume volumeOf(const std::string& bytes, const std::string& name, std::uint16_t row,
                           const std::string& title) {
  return catalogue::readVolume({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, name,
                               "DATA\\" + name + ".TXT", row, title);
}

// Two volumes of a series, then a third; a name in both of the first two ("Ossa"), one twice in
// the third ("Twice").
catalogue::Catalogue threeVolumes() {
  std::vector<catalogue::Volume> volumes;
  volumes.push_back(
      volumeOf("\x9C"
               "Starlance, Part 1\r\n"
               "@Lightspeech\r\nSpeech in light. See The Veil.\r\n"
               "@The Veil\r\nThe motes. See also: Lightspeech; Ossa.\r\n"
               "@Ossa\r\nThe envoy.\r\n"
               "@Keth\r\nThey talk. See What Ossa knew,\r\nand the History volume.\r\n"
               "@Noor Hadley: see History\r\nA pointer.\r\n"
               "@End\r\n",
               "vx4lorva", 1, "VEXL: Starlance, Part 1, Year 2159"));
  volumes.push_back(
      volumeOf("\x9C"
               "Starlance, Part 2\r\n"
               "@Ossa\r\nThe envoy again.\r\n"
               "@What Ossa knew\r\nA secret. See the Mirror of\r\nTarn; see Lightspeech.\r\n"
               "@Where next\r\nSee next volume. He asked to see Ossa.\r\n"
               "@End\r\n",
               "vx4lorvb", 2, "VEXL: Starlance, Part 2, Year 2159"));
  volumes.push_back(
      volumeOf("\x9C"
               "The history of VEXL\r\n"
               "@Noor Hadley\r\nThe linguist. See Ossa. See the Starlance volumes.\r\n"
               "@Twice\r\none\r\n@Twice\r\ntwo\r\n"
               "@Pointers\r\nSee Twice. (see Starlance 2)\r\n"
               "@End\r\n",
               "hist", 3, "The history of VEXL, Year 2039-2159"));
  return catalogue::Catalogue(std::move(volumes));
}

struct Expected {
  std::string words;
  catalogue::ReferenceFit fit;
  std::string address;  // or the candidates, joined by ", "
};

std::vector<Expected> referencesOf(const catalogue::Catalogue& catalogue, const std::string& volume,
                                   std::size_t entry) {
  const catalogue::Volume& v = *catalogue.volume(volume);
  std::vector<Expected> found;
  for (const catalogue::Reference& r : catalogue::findReferences(catalogue, v, v.entries[entry])) {
    std::string address = r.address;
    for (const std::string& candidate : r.candidates) address += (address.empty() ? "" : ", ") + candidate;
    found.push_back({r.words, r.fit, address});
  }
  return found;
}

bool operator==(const Expected& a, const Expected& b) {
  return a.words == b.words && a.fit == b.fit && a.address == b.address;
}
std::ostream& operator<<(std::ostream& out, const Expected& e) {
  return out << e.words << " -> " << static_cast<int>(e.fit) << " " << e.address;
}

TEST(References, FindWhatEachFormNames) {
  using Fit = catalogue::ReferenceFit;
  const catalogue::Catalogue catalogue = threeVolumes();
  struct Case {
    std::string volume;
    std::size_t entry;
    std::vector<Expected> references;
  };
  const std::vector<Case> cases{
      // An entry of the same volume.
      {"vx4lorva", 1, {{"The Veil", Fit::one, "vx4lorva/The%20Veil"}}},
      // A list; "Ossa" is in this volume and the next: this volume's first.
      {"vx4lorva", 2, {{"Lightspeech", Fit::one, "vx4lorva/Lightspeech"}, {"Ossa", Fit::one, "vx4lorva/Ossa"}}},
      // Another volume's entry, then a volume, across a line break.
      {"vx4lorva",
       4,
       {{"What Ossa knew", Fit::one, "vx4lorvb/What%20Ossa%20knew"}, {"the History volume", Fit::one, "hist"}}},
      // An index entry "Name: see VOLUME" opens that volume's entry of the name.
      {"vx4lorva", 5, {{"History", Fit::one, "hist/Noor%20Hadley"}}},
      // Words that name nothing, broken over a line; then an entry of another volume.
      {"vx4lorvb", 2, {{"the Mirror of Tarn", Fit::none, ""}, {"Lightspeech", Fit::one, "vx4lorva/Lightspeech"}}},
      // "next volume"; "asked to see Ossa" is a verb, not a reference.
      {"vx4lorvb", 3, {{"next volume", Fit::one, "hist"}}},
      // Two other volumes hold "Ossa" equally: no link. A series opens its first volume.
      {"hist",
       1,
       {{"Ossa", Fit::several, "vx4lorva/Ossa, vx4lorvb/Ossa"}, {"the Starlance volumes", Fit::one, "vx4lorva"}}},
      // A name twice in the same volume; a volume by its short name, in brackets.
      {"hist", 4, {{"Twice", Fit::several, "hist/Twice, hist/Twice~2"}, {"Starlance 2", Fit::one, "vx4lorvb"}}},
      {"hist", 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume + " entry " + std::to_string(c.entry));
    EXPECT_EQ(referencesOf(catalogue, c.volume, c.entry), c.references);
  }
}

TEST(References, TellWhereTheirWordsStandOnEachLine) {
  const catalogue::Catalogue catalogue = threeVolumes();
  const catalogue::Volume& first = *catalogue.volume("vx4lorva");
  const auto keth = catalogue::findReferences(catalogue, first, first.entries[4]);
  ASSERT_EQ(keth.size(), 2U);
  EXPECT_EQ(keth[0].spans, (std::vector<catalogue::TextSpan>{{1, 15, 14}}));
  EXPECT_EQ(keth[1].spans, (std::vector<catalogue::TextSpan>{{2, 4, 18}}));
  // In the name: line 0.
  const auto pointer = catalogue::findReferences(catalogue, first, first.entries[5]);
  ASSERT_EQ(pointer.size(), 1U);
  EXPECT_EQ(pointer[0].spans, (std::vector<catalogue::TextSpan>{{0, 17, 7}}));
  // Broken over two lines: a span on each.
  const catalogue::Volume& second = *catalogue.volume("vx4lorvb");
  const auto broken = catalogue::findReferences(catalogue, second, second.entries[2]);
  ASSERT_FALSE(broken.empty());
  EXPECT_EQ(broken[0].spans, (std::vector<catalogue::TextSpan>{{1, 14, 13}, {2, 0, 4}}));
  EXPECT_EQ(catalogue::linkLine(keth[0]), "1\tWhat Ossa knew\tvx4lorvb/What%20Ossa%20knew");
  EXPECT_EQ(catalogue::linkLine(broken[0]), "1\tthe Mirror of Tarn\tnames nothing");
  const catalogue::LinkTable table(catalogue);
  EXPECT_EQ(table.of(first.entries[4]).size(), 2U);
  EXPECT_TRUE(table.of(first.entries[3]).empty());
}

}  // namespace
