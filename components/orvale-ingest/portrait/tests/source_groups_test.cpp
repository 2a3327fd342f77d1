/*
 * Tests that source_groups_for returns the names of the groups whose source list or app list holds
 * the given source or journal app, in the map's key order, and an empty list when none do.
 */
#include <gtest/gtest.h>

#include <map>

#include "orvale-ingest/portrait/source_groups.hpp"

namespace orvale::ingest {
namespace {

struct Group {
  std::vector<std::string> sources;
  std::vector<std::string> apps;
};
using Groups = std::map<std::string, Group>;
using Names = std::vector<std::string>;

// Each entry is keyed by group name and holds the source names, then the journal app names, that
// put a text in the group.
const Groups kBuiltIn{{"work", {{"slack"}, {}}}, {"spoken", {{"recording"}, {}}}, {"mood_log", {{}, {"mood_log"}}}};

TEST(SourceGroupsFor, BuiltInGroups) {
  struct Case { SourceKind source; std::optional<JournalApp> app; Names expected; };
  const Case cases[] = {
      {SourceKind::slack, std::nullopt, {"work"}},
      {SourceKind::recording, std::nullopt, {"spoken"}},
      {SourceKind::journal, JournalApp::mood_log, {"mood_log"}},
      {SourceKind::journal, JournalApp::day_one, {}},
      {SourceKind::whatsapp, std::nullopt, {}},
      {SourceKind::document, std::nullopt, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(source_groups_for(kBuiltIn, c.source, c.app), c.expected) << json::name_of(c.source);
  }
}

TEST(SourceGroupsFor, EitherListMatchesAndNamesComeInOrder) {
  // Group "a" matches only by app and "c" only by source, so the journal case shows that either
  // list is enough. The expected names follow key order, not the order written here.
  const Groups groups{{"b", {{"sms"}, {"typed"}}}, {"a", {{}, {"typed"}}}, {"c", {{"journal"}, {}}}, {"empty", {{}, {""}}}};
  EXPECT_EQ(source_groups_for(groups, SourceKind::sms, std::nullopt), (Names{"b", "empty"}));  // no journal: app ""
  EXPECT_EQ(source_groups_for(groups, SourceKind::journal, JournalApp::typed), (Names{"a", "b", "c"}));
  EXPECT_EQ(source_groups_for(groups, SourceKind::email, JournalApp::notes), Names{});
}

}  // namespace
}  // namespace orvale::ingest
