/*
 * Tests the comparison rules and the stable sorts built from them: byte order, path components,
 * optional keys, name counts, the message, sound and speech-region orders, and the id counter
 * order. Stability is checked by tagging equal keys with ids or positions and expecting input
 * order among them. The random test compares sort_messages_by_time against
 * std::ranges::stable_sort with a fixed seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvale-ingest/model/message.hpp"
#include "orvale-ingest/order/compare.hpp"
#include "orvale-ingest/order/model_order.hpp"

namespace orvale::ingest {
namespace {

using order::compare_bytes;
using order::compare_paths;

TEST(CompareBytes, ByteOrderWithoutFolding) {
  // 'Z' is 0x5A and 'a' is 0x61.
  EXPECT_TRUE(compare_bytes("Zebra", "apple") < 0);  // every upper-case ASCII letter before lower case
  EXPECT_TRUE(compare_bytes("ab", "abc") < 0);       // a prefix first
  // é in UTF-8 begins with byte 0xC3, above every ASCII byte.
  EXPECT_TRUE(compare_bytes("z", "\u00e9") < 0);     // bytes above 0x7F after ASCII
  // The decomposed form begins with 'e' (0x65), which is below 0xC3.
  EXPECT_TRUE(compare_bytes("e\u0301", "\u00e9") < 0);  // no normalisation
  EXPECT_TRUE(compare_bytes("", "") == 0);
}

TEST(ComparePaths, ComponentByComponent) {
  struct Case { std::string_view a, b; int expected; };
  // Expected values are the sign of the result: -1, 0 or 1.
  const Case cases[] = {
      {"C:\\x\\a\\b", "C:\\x\\a-b", -1},  // the component a is a prefix of a-b
      {"C:\\x\\a-b", "C:\\x\\a\\b", 1},
      {"/x/a/b", "/x/a-b", -1},
      {"a//b", "a/b", 0},                  // repeated separators make no component
      {"a/./b", "a/b", 0},                 // nor do "." components
      {"a\\b", "a/b", 0},
      {"a/b", "a/b/c", -1},                // leading components first
      {"a/B", "a/b", -1},
      {"a/../b", "a/b", -1},               // ".." is a component
      {"", "a", -1},
  };
  for (const auto& c : cases) {
    const auto got = compare_paths(c.a, c.b);
    EXPECT_EQ(got < 0 ? -1 : got > 0 ? 1 : 0, c.expected) << c.a << " vs " << c.b;
  }
  // As plain text, '-' (0x2D) comes before '\' (0x5C).
  EXPECT_LT(std::string_view("C:\\x\\a-b"), std::string_view("C:\\x\\a\\b"));  // plain text order differs

  std::vector<std::filesystem::path> listing{"C:\\x\\a-b", "C:\\x\\a\\b", "C:\\x\\A", "C:\\x\\a"};
  sort_paths(listing);
  // "A" (0x41) comes before "a", and "a" comes before a\b because it has fewer components.
  EXPECT_EQ(listing, (std::vector<std::filesystem::path>{"C:\\x\\A", "C:\\x\\a", "C:\\x\\a\\b", "C:\\x\\a-b"}));
}

TEST(OptionalKeys, AbsentFirstAscendingAndLastDescending) {
  using O = std::optional<int>;
  EXPECT_TRUE(order::ascending_absent_first(O{}, O{-5}) < 0);
  EXPECT_TRUE(order::descending_absent_last(O{-5}, O{}) < 0);
  EXPECT_TRUE(order::descending_absent_last(O{7}, O{3}) < 0);
  EXPECT_TRUE(order::descending_absent_last(O{}, O{}) == 0);
  std::vector<O> v{O{}, O{1}, O{3}, O{}, O{2}};
  std::vector<int> tags{0, 1, 2, 3, 4};
  std::vector<std::pair<O, int>> tagged;
  for (std::size_t i = 0; i < v.size(); ++i) tagged.emplace_back(v[i], tags[i]);
  // The keys sort 3, 2, 1, and then the two absent values in their input order (tags 0 and 3).
  order::stable_sort_by_key(tagged, [](const auto& p) { return order::DescAbsentLast<int>{p.first}; });
  std::vector<int> order_of_tags;
  for (const auto& p : tagged) order_of_tags.push_back(p.second);
  EXPECT_EQ(order_of_tags, (std::vector<int>{2, 4, 1, 0, 3}));  // absent ones last, in their order
}

TEST(NameCounts, MoreFirstThenNameInByteOrder) {
  using order::NameCount;
  std::vector<NameCount> v{{"bob", 2}, {"Zed", 0}, {"ann", 2}, {"Bob", 2}, {"cy", 5}};
  // The key is the element itself. cy (5) comes first, then the three 2s in byte order Bob, ann,
  // bob, and Zed (0) comes last.
  order::stable_sort_by(v, [](const NameCount& n) { return n; }, order::compare_name_counts);
  std::vector<std::string_view> names;
  for (const auto& n : v) names.push_back(n.name);
  EXPECT_EQ(names, (std::vector<std::string_view>{"cy", "Bob", "ann", "bob", "Zed"}));
}

// Builds a message with only the id, send time and optional span set.
Message message(std::string id, UtcSecond at, std::optional<SpanMs> span = std::nullopt) {
  Message m;
  m.source_id = std::move(id);
  m.sent_at = at;
  m.span_ms = span;
  return m;
}

std::vector<std::string> ids(const std::vector<Message>& messages) {
  std::vector<std::string> out;
  for (const auto& m : messages) out.push_back(m.source_id);
  return out;
}

TEST(MessageOrder, BySentAtKeepingEqualTimesInOrder) {
  std::vector<Message> v{message("a", 5), message("b", -1), message("c", 5), message("d", 0), message("e", -1)};
  sort_messages_by_time(v);
  // -1 keeps b before e, then 0 gives d, and 5 keeps a before c.
  EXPECT_EQ(ids(v), (std::vector<std::string>{"b", "e", "d", "a", "c"}));
}

TEST(MessageOrder, AgreesWithAStableSortOnManyEqualTimes) {
  // The fixed seed and times of 0 to 15 give many ties at n = 1000. The 0 and 1 cases take the
  // early return for input that is already sorted.
  std::mt19937 rng(11);
  for (const std::size_t n : {0u, 1u, 2u, 7u, 1000u}) {
    std::vector<Message> v;
    for (std::size_t i = 0; i < n; ++i) v.push_back(message(std::to_string(i), static_cast<UtcSecond>(rng() % 16)));
    auto expected = v;
    std::ranges::stable_sort(expected, {}, &Message::sent_at);
    sort_messages_by_time(v);
    EXPECT_EQ(ids(v), ids(expected)) << n;
  }
}

TEST(MessageOrder, ReadingOrderOfRecordingsFollowsTheSpanStart) {
  const std::vector<Message> input{message("late", 1, SpanMs{9000, 9500}), message("none", 2),
                                   message("early", 3, SpanMs{0, 10}), message("mid", 0, SpanMs{5000, 5001})};
  auto recording = input;
  sort_messages_for_reading(SourceKind::recording, recording);
  // none and early both have key 0, and none stays first because it came first.
  EXPECT_EQ(ids(recording), (std::vector<std::string>{"none", "early", "mid", "late"}));  // no span sorts as 0
  auto chat = input;
  sort_messages_for_reading(SourceKind::whatsapp, chat);
  // By sent_at: mid 0, late 1, none 2, early 3.
  EXPECT_EQ(ids(chat), (std::vector<std::string>{"mid", "late", "none", "early"}));
}

TEST(SoundEventOrder, ByKindPosition) {
  std::vector<SoundEvent> v{{*json::Finite32::make(0.9f), SoundKind::sigh},
                            {*json::Finite32::make(0.5f), SoundKind::laughter},
                            {*json::Finite32::make(0.7f), SoundKind::screaming},
                            {*json::Finite32::make(0.6f), SoundKind::crying}};
  sort_sound_events(v);
  std::vector<SoundKind> kinds;
  for (const auto& s : v) kinds.push_back(s.kind);
  // Positions: laughter 0, crying 1, sigh 2, screaming 4.
  EXPECT_EQ(kinds, (std::vector<SoundKind>{SoundKind::laughter, SoundKind::crying, SoundKind::sigh, SoundKind::screaming}));
}

TEST(SpeechRegionOrder, ByStartKeepingEqualStarts) {
  std::vector<SpeechRegion> v{{300, 400}, {100, 900}, {300, 350}, {0, 50}};
  sort_speech_regions(v);
  // Only the start is the key, so {300, 400} stays ahead of {300, 350} as it was in the input.
  EXPECT_EQ(v, (std::vector<SpeechRegion>{{0, 50}, {100, 900}, {300, 400}, {300, 350}}));
}

}  // namespace
}  // namespace orvale::ingest

namespace orvale::ingest::order {
namespace {

TEST(IdNumberOrder, ByTheCounterAfterTheLastDash) {
  const struct {
    std::string_view a, b;
    std::weak_ordering order;
  } cases[] = {
      {"import-9", "import-10", std::weak_ordering::less},
      {"import", "import-9", std::weak_ordering::less},  // no "-": the whole id, not a number
      {"7", "import-9", std::weak_ordering::less},       // the whole id is the number
      {"b-2", "a-2", std::weak_ordering::equivalent},
      {"x-+5", "x-5", std::weak_ordering::equivalent},
      {"x-007", "x-7", std::weak_ordering::equivalent},
      {"x-", "y-abc", std::weak_ordering::equivalent},  // neither has a number
      {"x-18446744073709551615", "x-1", std::weak_ordering::greater},
      {"x-18446744073709551616", "x-1", std::weak_ordering::less},  // overflow: no number
      {"x--5", "x-1", std::weak_ordering::greater},  // after the last "-", 5
      {"x-1 ", "x-0", std::weak_ordering::less},
      {"x-+", "x-0", std::weak_ordering::less},
      {"x-1e3", "x-0", std::weak_ordering::less},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(id_number_order(c.a, c.b), c.order) << c.a << " " << c.b;
    // Swapping the arguments must give the reverse order; 0 <=> less is greater.
    EXPECT_EQ(id_number_order(c.b, c.a), 0 <=> c.order) << c.b << " " << c.a;
  }

  std::vector<std::string> ids{"imp-10", "imp-9", "zzz", "imp-x", "imp-2", "other-9"};
  std::stable_sort(ids.begin(), ids.end(), [](const auto& a, const auto& b) { return id_number_order(a, b) < 0; });
  // zzz and imp-x have no number and come first in input order; then 2, then imp-9 before other-9
  // as in the input, and 10 last.
  EXPECT_EQ(ids, (std::vector<std::string>{"zzz", "imp-x", "imp-2", "imp-9", "other-9", "imp-10"}));
}

}  // namespace
}  // namespace orvale::ingest::order
