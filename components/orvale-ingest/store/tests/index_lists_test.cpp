/*
 * Checks the plain list helpers the store applies to saved chats, job-to-report links and
 * position/key pairs. Each helper either edits a vector in place or reads a map from key to links,
 * and the cases pin down which entries go, which stay and in what order results come.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/store/index_lists.hpp"
#include "store_test_support.hpp"

namespace orvale::ingest {
namespace {

// Only the id is set and every other field stays at its default, so equality in the expectations
// turns on ids.
SavedChat chat(std::string id) {
  SavedChat c;
  c.id = std::move(id);
  return c;
}

// The fields are, in order, the job id, the optional report id and the position within the job.
Link link(std::string job, std::optional<std::string> report, std::uint64_t position) {
  return Link{std::move(job), std::move(report), position};
}

TEST(IndexLists, DropSavedChatByIdRemovesEveryEntryWithIt) {
  std::vector<SavedChat> chats{chat("a"), chat("b"), chat("a"), chat("c")};
  // Every entry with the id goes, not only the first, and the survivors keep their order.
  drop_saved_chat_by_id(chats, "a");
  EXPECT_EQ(chats, (std::vector<SavedChat>{chat("b"), chat("c")}));
}

TEST(IndexLists, KeepSavedChatsWithFiles) {
  test::TempFolder tmp;
  const std::string kept(64, 'a'), deleted(64, 'b');
  test::put_file(tmp / ("chat-" + kept + ".bin"), "x");
  test::put_file(tmp / "chat-..bin", "x");
  // "deleted" has no file, and "." is dropped even though chat-..bin exists, so a file alone does
  // not keep an entry; both copies of kept stay.
  std::vector<SavedChat> chats{chat(deleted), chat(kept), chat("."), chat(kept)};
  keep_saved_chats_with_files(chats, tmp.path());
  EXPECT_EQ(chats, (std::vector<SavedChat>{chat(kept), chat(kept)}));
}

TEST(IndexLists, DropJobAndReportLinks) {
  std::vector<Link> links{link("j1", std::nullopt, 0), link("j1", "r1", 1), link("j2", "r1", 0),
                          link("j2", std::nullopt, 1)};
  auto by_job = links;
  drop_job_links(by_job, "j1");
  EXPECT_EQ(by_job, (std::vector<Link>{link("j2", "r1", 0), link("j2", std::nullopt, 1)}));
  auto by_report = links;
  drop_report_links(by_report, "r1");
  EXPECT_EQ(by_report, (std::vector<Link>{link("j1", std::nullopt, 0), link("j2", std::nullopt, 1)}));
  auto empty_report = std::vector<Link>{link("j", std::nullopt, 0), link("j", "", 1)};
  drop_report_links(empty_report, "");
  EXPECT_EQ(empty_report, std::vector<Link>{link("j", std::nullopt, 0)}) << "an unset report is no empty report";
}

TEST(IndexLists, DedupComparesNeighboursOnly) {
  std::vector<LinkedSource> pairs{{1, "a"}, {1, "a"}, {2, "a"}, {1, "a"}};
  // Works like std::unique: the last {1,"a"} stays because its neighbour is {2,"a"}.
  dedup_linked_sources(pairs);
  EXPECT_EQ(pairs, (std::vector<LinkedSource>{{1, "a"}, {2, "a"}, {1, "a"}}));
}

TEST(IndexLists, ReportIdsAndKeysOfAReport) {
  std::map<std::string, std::vector<Link>> entries{
      {"k2", {link("j", "r1", 0), link("j", std::nullopt, 1), link("j", "r2", 0)}},
      {"k1", {link("j", "r1", 1), link("j", "r1", 0)}},
      {"k3", {link("j", std::nullopt, 0), link("j", "r1", 5)}},
  };
  // Results follow the map's key order k1, k2, k3, then each key's link order, skipping unset
  // reports and keeping repeats: k1 gives r1, r1; k2 gives r1, r2; k3 gives r1.
  EXPECT_EQ(report_ids_of_links(entries), (std::vector<std::string>{"r1", "r1", "r1", "r2", "r1"}));
  // Only keys with an r1 link at position 0 match, so k1 and k2 qualify; k3's r1 link sits at
  // position 5 and matches only when 5 is asked for.
  EXPECT_EQ(keys_linked_to_report(std::map(entries), "r1", 0), (std::vector<std::string>{"k1", "k2"}));
  EXPECT_EQ(keys_linked_to_report(std::map(entries), "r1", 5), std::vector<std::string>{"k3"});
  EXPECT_EQ(keys_linked_to_report(std::move(entries), "r3", 0), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvale::ingest
