// The way to an address from wherever the reader is: worked out only once the program has read
// the keys typed before and told where they led, typed a key at a time at key tests and reads,
// never at a delay, and ended at the first wait after its last key.
#include "host/core/travel/travel.h"

#include <gtest/gtest.h>

#include "formats/key_table.h"
#include "host/core/runner/still_host.h"

namespace {

using formats::ReaderPlace;
using platform::WaitPoint;

std::vector<std::string> typed(platform::Pc& pc) {
  std::vector<std::string> names;
  while (auto byte = pc.keyboard.readByte()) {
    const std::uint8_t character = *byte;
    const std::uint8_t scan = character == 0 ? pc.keyboard.readByte().value_or(0) : 0;
    for (const host::NamedKey& key : host::kNamedKeys) {
      if (key.stroke.character == character && (character != 0 || key.stroke.scan == scan))
        names.emplace_back(key.name);
    }
  }
  return names;
}

TEST(Travel, SetsOutFromWhereTheKeysTypedBeforeLeadAndEndsAtTheWaitAfterItsLastKey) {
  host::StillHost still;
  platform::Pc pc(still, platform::PcConfig{});
  host::Travel travel;
  travel.readerAt(ReaderPlace{ReaderPlace::Screen::viewer, 4, 7, 1, 22});
  std::vector<ReaderPlace> asked;
  travel.startFrom([&](const ReaderPlace& from) {
    asked.push_back(from);
    std::vector<platform::KeyStroke> keys = host::keysBackToMenu(from);
    keys.push_back(*host::namedKey("Enter"));
    return keys;
  });
  pc.keyboard.type(*host::namedKey("Esc"));  // typed by the user before: the program's first
  EXPECT_TRUE(travel.onTheWay(pc, WaitPoint::keyRead));
  EXPECT_EQ(typed(pc), std::vector<std::string>{"Esc"});
  // That Esc left the viewer: until the program says where it is now, nothing is typed.
  EXPECT_TRUE(travel.onTheWay(pc, WaitPoint::keyTest));
  EXPECT_TRUE(asked.empty());
  travel.readerAt(ReaderPlace{ReaderPlace::Screen::index, 4, 7, 0, 0});
  EXPECT_TRUE(travel.onTheWay(pc, WaitPoint::delay));  // a delay types nothing
  EXPECT_EQ(typed(pc), std::vector<std::string>{});
  ASSERT_EQ(asked.size(), 1U);
  EXPECT_EQ(asked[0].screen, ReaderPlace::Screen::index);
  EXPECT_TRUE(travel.onTheWay(pc, WaitPoint::keyTest));
  EXPECT_EQ(typed(pc), std::vector<std::string>{"Esc"});
  EXPECT_TRUE(travel.onTheWay(pc, WaitPoint::keyRead));
  EXPECT_EQ(typed(pc), std::vector<std::string>{"Enter"});
  EXPECT_TRUE(travel.travelling());
  EXPECT_FALSE(travel.takeArrival());
  EXPECT_FALSE(travel.onTheWay(pc, WaitPoint::keyRead));
  EXPECT_FALSE(travel.travelling());
  EXPECT_TRUE(travel.takeArrival());
  EXPECT_FALSE(travel.takeArrival());
}

TEST(Travel, TheWayBackToTheMenuIsAnEscForEveryScreenAboveIt) {
  const auto escapes = [](ReaderPlace::Screen screen) {
    return host::keysBackToMenu(ReaderPlace{screen, 3, 0, 0, 0}).size();
  };
  EXPECT_EQ(escapes(ReaderPlace::Screen::menu), 0U);
  EXPECT_EQ(escapes(ReaderPlace::Screen::index), 1U);
  EXPECT_EQ(escapes(ReaderPlace::Screen::viewer), 2U);
  EXPECT_EQ(host::menuRowAfterEsc(ReaderPlace{ReaderPlace::Screen::viewer, 5, 0, 0, 0}), 5);
  EXPECT_EQ(host::menuRowAfterEsc(ReaderPlace{}), 1);  // before the program has told a place
}

}  // namespace
