/*
 * Checks sets built by pairing each conversation's participants with a list of ids by position.
 * The sets are the ids of other people across conversations, the ids of context-marked people in
 * each conversation, and a context set widened with every other person left unselected.
 * Participants or ids beyond the shorter of the two lists add nothing, and neither does a
 * conversation without an id list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/request/people_sets.hpp"

namespace orvale::ingest {
namespace {

struct P {
  bool self = false;
  bool context = false;
};

// Builds a conversation whose participants carry only the self and context flags of each P, in
// order.
Conversation conversation(SourceKind source, std::vector<P> people) {
  Conversation c;
  c.source = source;
  for (const P& p : people) {
    Person person;
    person.is_self = p.self;
    person.context = p.context;
    c.participants.push_back(person);
  }
  return c;
}

using Ids = std::vector<std::vector<std::string>>;

TEST(PeopleSets, OthersAndContextPerConversation) {
  const std::vector<Conversation> list{
      conversation(SourceKind::sms, {{.self = true}, {.context = true}}),                    // only context
      conversation(SourceKind::imessage, {{.self = true, .context = true}, {}, {}}),         // self marked
      conversation(SourceKind::whatsapp, {{.self = true}, {}}),                              // shares "ann"
      conversation(SourceKind::recording, {{.self = true}, {}, {.context = true}}),          // recording
      conversation(SourceKind::telegram, {{.self = true}, {}, {}}),                            // ids run short
  };
  // Each inner list gives the ids of one conversation's participants by position.
  const Ids ids{{"me", "ctx"}, {"me", "ann", "bob"}, {"me", "ann"}, {"me", "rec", "rctx"}, {"me", "cy"}};

  // Self and context-marked people are left out, as is every participant of the recording; ann
  // appears in two conversations but once in the set, and the third telegram participant has no
  // id.
  EXPECT_EQ(collect_other_participants(list, ids), (ParticipantIdSet{"ann", "bob", "cy"}));
  // Context sets include the user when marked, as in the second conversation, and the recording's
  // context person counts here.
  EXPECT_EQ(context_participants_by_conversation(list, ids),
            (std::vector<ParticipantIdSet>{{"ctx"}, {"me"}, {}, {"rctx"}, {}}));
}

TEST(PeopleSets, ShorterParticipantListAndMissingIdLists) {
  const std::vector<Conversation> list{conversation(SourceKind::sms, {{.self = true}, {}}),
                                       conversation(SourceKind::sms, {{}, {.context = true}})};
  // "extra" has no participant to pair with, and the second conversation's context participant has
  // no id, so its set stays empty.
  const Ids ids{{"me", "ann", "extra"}};  // the second conversation has no ids
  EXPECT_EQ(collect_other_participants(list, ids), (ParticipantIdSet{"ann"}));
  EXPECT_EQ(context_participants_by_conversation(list, ids), (std::vector<ParticipantIdSet>{{}, {}}));
  EXPECT_TRUE(collect_other_participants({}, {}).empty());
}

TEST(PeopleSets, AddUnselectedToContext) {
  struct Case {
    const char* name;
    ParticipantIdSet selected;
    ParticipantIdSet context;
    ParticipantIdSet expected;
  };
  const ParticipantIdSet others{"ann", "bob", "cy"};
  const std::vector<Case> cases{
      {"every other selected: unchanged", {"ann", "bob", "cy"}, {"old"}, {"old"}},
      {"unselected added", {"ann"}, {"old"}, {"old", "bob", "cy"}},
      {"already in context stays once", {}, {"bob"}, {"ann", "bob", "cy"}},
      {"exact texts only", {"Ann", "bob ", "cy"}, {}, {"ann", "bob"}},
  };
  // Each case takes a copy, so changes one case makes to its context do not reach the next.
  for (Case c : cases) {
    // Every id in others that is not in selected joins context; names that differ in case or by a
    // trailing space do not count as selected.
    add_unselected_to_context(others, c.selected, c.context);
    EXPECT_EQ(c.context, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace orvale::ingest
