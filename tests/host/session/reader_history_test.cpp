// Back and Forward as a browser keeps them, and the reading list with the entries read last.
#include "host/session/reader_history.h"

#include <gtest/gtest.h>

#include "host/session/reader_state.h"
#include "host/session/reading_list.h"

namespace {

// The 500 visits near the end differ from one another, so the list's cap alone holds it at
// kMostPlaces, and the newest place is still the current one.
TEST(ReaderHistory, GoesBackAndForwardAndANewPlaceDropsThoseAhead) {
  host::ReaderHistory history;
  EXPECT_EQ(history.back(), std::nullopt);
  // Visiting the place one is already at adds nothing: a, b, b, c leaves three places, so one step
  // back from c is b.
  for (const char* place : {"a", "b", "b", "c"}) history.visit(place);
  EXPECT_EQ(history.places(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(history.back(), "b");
  EXPECT_EQ(history.back(), "a");
  EXPECT_EQ(history.back(), std::nullopt);
  EXPECT_EQ(history.forward(), "b");
  // Back twice and forward once leaves b current with c ahead, so visiting d drops c and Forward
  // then has nowhere to go.
  history.visit("d");
  EXPECT_EQ(history.places(), (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_EQ(history.forward(), std::nullopt);
  // A way back that led elsewhere takes the place's spot and keeps those ahead.
  history.back();
  history.arrivedAt("b2");
  EXPECT_EQ(history.places(), (std::vector<std::string>{"a", "b2", "d"}));
  EXPECT_EQ(history.forward(), "d");

  for (int i = 0; i < 500; ++i) history.visit(std::to_string(i));
  EXPECT_EQ(history.places().size(), host::ReaderHistory::kMostPlaces);
  EXPECT_EQ(history.current(), "499");
}

TEST(ReadingList, KeepsAndTakesOffAndTheEntriesReadLastComeLatestFirst) {
  host::ReadingList list;
  EXPECT_TRUE(list.toggle("a"));
  EXPECT_TRUE(list.toggle("b"));
  EXPECT_FALSE(list.toggle("a"));
  EXPECT_EQ(list.addresses(), (std::vector<std::string>{"b"}));
  // A repeated address keeps its first spot: x, y, x becomes x, y.
  list.set({"x", "y", "x"});
  EXPECT_EQ(list.addresses(), (std::vector<std::string>{"x", "y"}));

  host::EntriesReadLast read;
  // Reading an entry again moves it to the front instead of listing it twice: a, b, a, c gives c,
  // a, b.
  for (const char* entry : {"a", "b", "a", "c"}) read.read(entry);
  EXPECT_EQ(read.addresses(), (std::vector<std::string>{"c", "a", "b"}));
  for (int i = 0; i < 40; ++i) read.read(std::to_string(i));
  EXPECT_EQ(read.addresses().size(), host::kMostReadLast);
  EXPECT_EQ(read.addresses().front(), "39");
}

}  // namespace
