/*
 * Tests `duplicate_key` on a table of texts, and `remove_duplicate_messages` on word thresholds,
 * source preference, ownership, order and the kept-set rule, with a 12-word minimum. `words`
 * builds texts whose shingles are all distinct, and `sizes` reads how many messages each
 * conversation has left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/portrait/duplicates.hpp"

namespace orvale::ingest {
namespace {

constexpr std::uint64_t kMinWords = 12;

// `count` distinct words; `changed` replaces the word at that index.
std::string words(std::size_t count, std::size_t changed = SIZE_MAX, std::string_view prefix = "w") {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i) text += ' ';
    text += i == changed ? std::string("changed") : std::string(prefix) + std::to_string(i);
  }
  return text;
}

struct Sent {
  std::string text;
  UtcSecond at = 0;
  std::uint64_t sender = 0;  // 0 is the user, 1 the other person
};

// Participant 0 is the user and participant 1 is Ann; each message's `source_id` is its index.
Conversation conversation(SourceKind source, std::vector<Sent> sent) {
  Conversation c;
  c.source = source;
  c.participants.resize(2);
  c.participants[0].is_self = true;
  c.participants[0].name = "Me";
  c.participants[1].name = "Ann";
  for (std::size_t i = 0; i < sent.size(); ++i) {
    Message m;
    m.source_id = std::to_string(i);
    m.text = sent[i].text;
    m.sent_at = sent[i].at;
    m.sender = sent[i].sender;
    c.messages.push_back(m);
  }
  return c;
}

std::vector<std::size_t> sizes(const std::vector<Conversation>& list) {
  std::vector<std::size_t> out;
  for (const auto& c : list) out.push_back(c.messages.size());
  return out;
}

TEST(DuplicateKey, NormalisesCaseSpacingAndPunctuation) {
  struct Case {
    std::string text;
    std::string key;
  };
  // The expected keys show several rules: `$`, `+`, `=`, `<`, `>`, `^`, backtick, `|` and `~`
  // stay; an apostrophe inside a word joins its halves; NFC composes decomposed letters; and a
  // text of punctuation alone gives an empty key.
  const std::vector<Case> cases{
      {"Hello, World!", "hello world"},
      {"hello   world", "hello world"},
      {"l'\u00e9t\u00e9", "l\u00e9t\u00e9"},
      {"L\u2019\u00c9T\u00c9", "l\u00e9t\u00e9"},
      {"e\u0301", "\u00e9"},
      {"$5 + 3 = 8", "$5 + 3 = 8"},
      {"  \t a \u3000 b\n ", "a b"},
      {"a - b", "a b"},  // a word of punctuation alone disappears with its spaces
      {"\u00abQuoi\u00bb \u2026 \u00bfqu\u00e9?", "quoi qu\u00e9"},
      {"\u300c\u6771\u4eac\u300d\u3002", "\u6771\u4eac"},
      {"\uff01\uff21\uff20", "\uff41"},
      {"<a> ^ ` | ~", "<a> ^ ` | ~"},
      {"\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C3"},  // per character: no final sigma
      {"\u0130", "i\u0307"},                                       // full mapping
      {"", ""},
      {"?!", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(duplicate_key(c.text), c.key) << c.text;
}

TEST(RemoveDuplicateMessages, WordThresholdsAndConversations) {
  struct Case {
    const char* name;
    std::string first;
    std::string second;
    bool same_conversation;
    std::vector<std::size_t> remaining;
  };
  // The 12-word minimum decides exact copies; near copies also need 25 words in both texts. A
  // 24-word text is never kept, so a 25-word copy of it has nothing to match. One changed middle
  // word alters 8 shingles. So 30 words give 23 shingles with 15 shared, a Jaccard of 15/31, while
  // 200 words give 193 with 185 shared, or 185/201. The last case compares 93 shingles with 105,
  // more than 10% apart.
  const std::vector<Case> cases{
      {"11 words never removed", words(11), words(11), false, {1, 1}},
      {"12 words removed from the other conversation", words(12), words(12), false, {1, 0}},
      {"exact copy found through the key", words(12) + "!", "  " + words(12) + " .", false, {1, 0}},
      {"12 words twice in one conversation stay", words(12), words(12), true, {2}},
      {"24 words differing in their last word: not tested for near copies", words(24),
       words(23) + " other", false, {1, 1}},
      {"24 and 25 words: the shorter is never tested", words(24), words(24) + " more", false, {1, 1}},
      {"25 and 26 words: near copy", words(25), words(25) + " more", false, {1, 0}},
      {"30 words, one changed in the middle: 15 of 23 shared", words(30), words(30, 15), false, {1, 1}},
      {"200 words, one changed in the middle: 185 of 193 shared", words(200), words(200, 100), false, {1, 0}},
      {"200 words near copy in one conversation stays", words(200), words(200, 100), true, {2}},
      {"sizes beyond 10% apart are not compared", words(100), words(100) + " " + words(12, SIZE_MAX, "x"),
       false, {1, 1}},
  };
  // The two texts either share one whatsapp conversation or sit in two. The first is always at
  // time 10, so it is visited first and kept.
  for (const Case& c : cases) {
    std::vector<Conversation> list;
    if (c.same_conversation) {
      list.push_back(conversation(SourceKind::whatsapp, {{c.first, 10}, {c.second, 20}}));
    } else {
      list.push_back(conversation(SourceKind::whatsapp, {{c.first, 10}}));
      list.push_back(conversation(SourceKind::whatsapp, {{c.second, 20}}));
    }
    std::size_t before = 0;
    for (const auto& conv : list) before += conv.messages.size();
    const std::uint64_t removed = remove_duplicate_messages(list, kMinWords);
    std::size_t after = 0;
    for (const auto& conv : list) after += conv.messages.size();
    EXPECT_EQ(sizes(list), c.remaining) << c.name;
    EXPECT_EQ(removed, before - after) << c.name;
    // The first text always survives, since it comes first in the order.
    EXPECT_EQ(list.front().messages.front().text, c.first) << c.name;
  }
}

TEST(RemoveDuplicateMessages, SourcePreference) {
  const std::string text = words(40);
  struct Case {
    const char* name;
    SourceKind a;
    UtcSecond a_at;
    SourceKind b;
    UtcSecond b_at;
    std::vector<std::size_t> remaining;
  };
  // Each of the five cases removes one copy. The journal band beats any time, the document band
  // loses whatever its time, the earlier time wins within a band, and the lower conversation index
  // wins at equal times.
  const std::vector<Case> cases{
      {"journal stays over an earlier chat", SourceKind::whatsapp, 1, SourceKind::journal, 500, {0, 1}},
      {"chat stays over an earlier document", SourceKind::document, 1, SourceKind::sms, 500, {0, 1}},
      {"document loses to a journal", SourceKind::journal, 900, SourceKind::document, 1, {1, 0}},
      {"of two chats the earlier stays", SourceKind::sms, 900, SourceKind::imessage, 100, {0, 1}},
      {"at equal times the lower conversation stays", SourceKind::sms, 100, SourceKind::imessage, 100, {1, 0}},
  };
  for (const Case& c : cases) {
    std::vector<Conversation> list{conversation(c.a, {{text, c.a_at}}), conversation(c.b, {{text, c.b_at}})};
    EXPECT_EQ(remove_duplicate_messages(list, kMinWords), 1u) << c.name;
    EXPECT_EQ(sizes(list), c.remaining) << c.name;
  }
}

TEST(RemoveDuplicateMessages, OnlyOwnMessagesAndOrderKept) {
  const std::string text = words(15);
  // Conversation 1 holds the user's copy at time 5, Ann's copy and one from sender 9. Only the
  // user's copy is removed, because conversation 0's own copy at time 1 comes first.
  std::vector<Conversation> list{
      conversation(SourceKind::whatsapp, {{text, 1}, {text, 2, 1}}),
      conversation(SourceKind::sms, {{"short", 3}, {text, 4, 1}, {text, 5}, {"after", 6}, {text, 7, 9}}),
  };
  EXPECT_EQ(remove_duplicate_messages(list, kMinWords), 1u);
  ASSERT_EQ(list[1].messages.size(), 4u);
  EXPECT_EQ(list[1].messages[0].text, "short");
  EXPECT_EQ(list[1].messages[1].sender, 1u);  // the other person's copy stays
  EXPECT_EQ(list[1].messages[2].text, "after");
  EXPECT_EQ(list[1].messages[3].sender, 9u);  // a sender that is no participant is nobody's own text
  EXPECT_EQ(list[0].messages.size(), 2u);

  std::vector<Conversation> none;
  EXPECT_EQ(remove_duplicate_messages(none, kMinWords), 0u);
}

TEST(RemoveDuplicateMessages, RemovedNearCopyIsNotRetained) {
  // B is a near copy of A (8 of 193 runs differ) and is removed; C is a near copy of B (8 differ)
  // but not of A (12 differ), so it stays: only kept texts are compared against.
  const std::string a = words(200);
  const std::string b = words(200, 100);
  std::string c = words(200, 100);
  // Renaming word 104 alters the shingles that start at 97 to 104, which overlap B's changed ones
  // at 97 to 100.
  c.replace(c.find("w104 "), 5, "x104 ");
  std::vector<Conversation> list{conversation(SourceKind::sms, {{a, 1}}), conversation(SourceKind::sms, {{b, 2}}),
                                 conversation(SourceKind::sms, {{c, 3}})};
  EXPECT_EQ(remove_duplicate_messages(list, kMinWords), 1u);
  EXPECT_EQ(sizes(list), (std::vector<std::size_t>{1, 0, 1}));
}

TEST(RemoveDuplicateMessages, FirstSeenConversationDecidesExactCopies) {
  // The key first seen in conversation 0 removes the copies in conversation 1, however many.
  const std::string text = words(12);
  std::vector<Conversation> list{conversation(SourceKind::sms, {{text, 1}, {text, 2}}),
                                 conversation(SourceKind::sms, {{text, 3}, {text, 4}})};
  EXPECT_EQ(remove_duplicate_messages(list, kMinWords), 2u);
  EXPECT_EQ(sizes(list), (std::vector<std::size_t>{2, 0}));
}

TEST(HasOwnText, OnlyNonBlankOwnMessagesCount) {
  // A text with one visible character counts. Blank own texts, the other person's text, a sender
  // outside the participants and an empty conversation do not.
  EXPECT_TRUE(has_own_text(conversation(SourceKind::sms, {{" \u3000x ", 1}})));
  EXPECT_FALSE(has_own_text(conversation(SourceKind::sms, {{" \u3000\n", 1}, {"from Ann", 2, 1}})));
  EXPECT_FALSE(has_own_text(conversation(SourceKind::sms, {{"nobody", 1, 7}})));
  EXPECT_FALSE(has_own_text(conversation(SourceKind::sms, {})));
}

}  // namespace
}  // namespace orvale::ingest
