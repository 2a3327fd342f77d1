/*
 * Tests the e-mail threading steps: dedupe keys, the shown subject, grouping into threads and
 * building a conversation from one thread. The mail helper writes an e-mail in one line and shape
 * reduces threads to their bodies, so one comparison checks both which e-mails joined and their
 * order. The conversation tests trace how e-mails sorted by date become participants and messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/sources/email/threads.hpp"

namespace orvale::ingest {
namespace {

// Sets only the fields threading and conversation building read; the sender has no display name
// and every other field keeps ParsedEmail's default.
ParsedEmail mail(std::string from, std::string subject, UtcSecond at, std::string body = "text",
                 std::optional<std::string> id = std::nullopt, std::vector<std::string> references = {}) {
  ParsedEmail e;
  e.from = {std::move(from), std::nullopt};
  e.subject = std::move(subject);
  e.sent_at = at;
  e.body = std::move(body);
  e.message_id = std::move(id);
  e.references = std::move(references);
  return e;
}

// Each thread as the bodies of its e-mails.
std::vector<std::vector<std::string>> shape(const std::vector<EmailThread>& threads) {
  std::vector<std::vector<std::string>> out;
  for (const EmailThread& t : threads) {
    out.emplace_back();
    for (const ParsedEmail& e : t) out.back().push_back(e.body);
  }
  return out;
}

TEST(EmailDedupeKey, IdOrSenderDateAndBody) {
  using namespace std::string_literals;
  // With a Message-ID the key is "id", NUL and the id alone; sender, date and body play no part.
  EXPECT_EQ(email_dedupe_key(mail("a@x", "s", 5, "b", "m@x")), "id\0m@x"s);
  // Without an id the address is trimmed and lower-cased and the negative date keeps its minus
  // sign.
  EXPECT_EQ(email_dedupe_key(mail(" Ann@X.org ", "s", -5, "body")), "ann@x.org\0-5\0body"s);
}

TEST(NormalizeSubject, PrefixesForDisplay) {
  // "AW:" is stripped only for threading, not for display; "fwd" without a colon and "Regarding"
  // are not prefixes at all.
  const std::pair<const char*, const char*> cases[] = {
      {"  RE: FW: Plans ", "Plans"},
      {"Re:", "(no subject)"},
      {"Re: ", "(no subject)"},
      {"", "(no subject)"},
      {"AW: Termin", "AW: Termin"},
      {"re:re:Fwd:fw: Mixed Case", "Mixed Case"},
      {"Fwd:", "(no subject)"},
      {"fwd", "fwd"},
      {"Regarding", "Regarding"},
  };
  for (const auto& [subject, expected] : cases) EXPECT_EQ(normalize_subject(subject), expected) << subject;
}

TEST(GroupEmailThreads, DuplicatesDropped) {
  // The second shares the first's Message-ID and is dropped though its body differs; the fourth
  // matches the third once the sender is trimmed and lower-cased; the fifth is one second later
  // and is kept.
  auto threads = group_email_threads({
      mail("a@x.org", "One", 10, "first", "id1@x"),
      mail("b@x.org", "Two", 20, "other body", "id1@x"),  // same Message-ID
      mail("A@X.ORG ", "Three", 30, "same"),
      mail("a@x.org", "Four", 30, "same"),  // same sender, second and body
      mail("a@x.org", "Five", 31, "same"),
  });
  // The three survivors have different subjects and no ids in common, so each is a thread of its
  // own, ordered by date 10, 30, 31.
  EXPECT_EQ(shape(threads), (std::vector<std::vector<std::string>>{{"first"}, {"same"}, {"same"}}));
}

// Lunch: "lunch" (50), "Lunch" (100) and "Re: Fwd: AW: Lunch" (150) share the key "lunch"; "reply
// by id" (200) joins by its reference to m1@x, the unknown id being ignored. "WG: Plans" and
// "Plans" share "plans".
TEST(GroupEmailThreads, ByReferencesAndSubjectKey) {
  auto threads = group_email_threads({
      mail("a@x.org", "Lunch", 100, "a", "m1@x"),
      mail("b@x.org", "Totally different", 200, "reply by id", "m2@x", {"unknown@x", "m1@x"}),
      mail("c@x.org", "Re: Fwd: AW: Lunch", 150, "prefixed"),
      mail("d@x.org", "lunch", 50, "lower case"),
      mail("e@x.org", "WG: Plans", 60, "plans"),
      mail("f@x.org", "Plans", 70, "plans again"),
      mail("g@x.org", "", 10, "no subject 1"),
      mail("h@x.org", "Re:", 20, "no subject 2"),
  });
  // "" and "Re:" both leave an empty subject key, which never joins, so they stay apart; threads
  // run by their first date: 10, 20, 50, 60.
  EXPECT_EQ(shape(threads), (std::vector<std::vector<std::string>>{
                                {"no subject 1"},
                                {"no subject 2"},
                                {"lower case", "a", "prefixed", "reply by id"},
                                {"plans", "plans again"},
                            }));
}

// No two subjects match, so only references join: c joins b through 2@x, and d joins a through 1@x
// and c through 3@x, putting all four in one group.
TEST(GroupEmailThreads, ReferenceChainsJoinTransitively) {
  auto threads = group_email_threads({
      mail("a@x", "x1", 1, "a", "1@x"),
      mail("a@x", "x2", 2, "b", "2@x"),
      mail("a@x", "x3", 3, "c", "3@x", {"2@x"}),
      mail("a@x", "x4", 4, "d", "4@x", {"1@x", "3@x"}),
  });
  EXPECT_EQ(shape(threads), (std::vector<std::vector<std::string>>{{"a", "b", "c", "d"}}));
}

// All dated 5: groups become threads in order of their first e-mail in the input, and both stable
// sorts keep that order.
TEST(GroupEmailThreads, EqualTimesKeepInputOrder) {
  auto threads = group_email_threads({
      mail("a@x", "Same", 5, "second thread"),
      mail("a@x", "Other", 5, "first of other"),
      mail("b@x", "Same", 5, "later in list"),
  });
  EXPECT_EQ(shape(threads),
            (std::vector<std::vector<std::string>>{{"second thread", "later in list"}, {"first of other"}}));
}

// Sorted by date the e-mails run 100, 150, 200, 300, so their positions 0 to 3 become the source
// ids.
TEST(BuildEmailConversation, ParticipantsMessagesAndDocument) {
  ParsedEmail first = mail("ann@x.org", "RE: Plans", 100, "Hello Bob");
  first.to = {{"Me@Example.org ", std::nullopt}, {"carl@x.org", std::nullopt}};
  first.cc = {{"dora@x.org", "Dora"}};
  ParsedEmail reply = mail(" ME@example.ORG", "Re: Plans", 200, "Hi Ann");
  reply.to = {{"ANN@x.org", "Ann"}};
  // Neither body nor attachments, so this e-mail gives no message, though its sender is still
  // registered.
  ParsedEmail empty = mail("carl@x.org", "Re: Plans", 150, "");
  ParsedEmail attached = mail("ann@x.org", "Re: Plans", 300, "");
  attached.attachments = 2;
  const std::vector<std::string> own{"me@example.org", "other@me.org"};

  const auto conversation = build_email_conversation(std::vector{first, reply, empty, attached}, DocumentKind::mbox, own);
  ASSERT_TRUE(conversation);
  EXPECT_EQ(conversation->source, SourceKind::email);
  ASSERT_EQ(conversation->participants.size(), 4U);
  EXPECT_TRUE(conversation->participants[0].is_self);
  // The self participant holds Handle::me(), not any address.
  EXPECT_EQ(conversation->participants[0].handles, (std::vector<Handle>{Handle::me()}));
  EXPECT_EQ(conversation->participants[0].name, std::nullopt);
  EXPECT_EQ(conversation->participants[1].handles, (std::vector<Handle>{Handle::raw("ann@x.org")}));
  // The first e-mail names Ann only as a sender without a name; the reply's To line supplies
  // "Ann", which fills the empty name.
  EXPECT_EQ(conversation->participants[1].name, "Ann");  // met first without a name
  EXPECT_EQ(conversation->participants[2].handles, (std::vector<Handle>{Handle::raw("carl@x.org")}));
  EXPECT_EQ(conversation->participants[3].name, "Dora");

  ASSERT_EQ(conversation->messages.size(), 3U);
  const Message& m0 = conversation->messages[0];
  EXPECT_EQ(m0.source_id, "email:0");
  EXPECT_EQ(m0.sender, 1U);
  EXPECT_EQ(m0.text, "Hello Bob");
  EXPECT_EQ(m0.kind, MessageKind::text);
  // Carl's empty e-mail at 150 used up position 1.
  EXPECT_EQ(conversation->messages[1].source_id, "email:2");
  EXPECT_EQ(conversation->messages[1].sender, 0U);
  EXPECT_EQ(conversation->messages[2].source_id, "email:3");
  EXPECT_EQ(conversation->messages[2].kind, MessageKind::attachment);
  // An e-mail with attachments but no body becomes an attachment message with empty text.
  EXPECT_EQ(conversation->messages[2].text, "");

  ASSERT_TRUE(conversation->document);
  EXPECT_EQ(conversation->document->kind, DocumentKind::mbox);
  // The subject comes from the first e-mail as passed, "RE: Plans", shown as "Plans"; dated_at is
  // the earliest message's date, 100.
  EXPECT_EQ(conversation->document->subject, "Plans");
  EXPECT_EQ(conversation->document->dated_at, 100);
  EXPECT_EQ(conversation->document->dated_at_basis, DatedAtBasis::header);
  EXPECT_EQ(conversation->blank, CountPair{});
  EXPECT_FALSE(conversation->edits);
}

// A lone e-mail with only attachments still makes a message, and its empty subject is shown as
// "(no subject)".
TEST(BuildEmailConversation, OneAttachmentOnlyEmail) {
  ParsedEmail e = mail("a@x.org", "", 7, "");
  e.attachments = 2;
  const auto conversation = build_email_conversation(std::vector{e}, DocumentKind::eml, {});
  ASSERT_TRUE(conversation);
  ASSERT_EQ(conversation->messages.size(), 1U);
  EXPECT_EQ(conversation->messages[0].kind, MessageKind::attachment);
  EXPECT_EQ(conversation->document->subject, "(no subject)");
}

TEST(BuildEmailConversation, Failures) {
  // The only e-mail has no body and no attachments, so no message is made and the conversation is
  // empty.
  const auto empty = build_email_conversation(std::vector{mail("a@x.org", "s", 1, "")}, DocumentKind::pasted_email, {});
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error().kind(), IngestError::Kind::EmptyConversation);
  // pdf is not an e-mail kind, so it fails before any e-mail is looked at.
  const auto wrong_kind = build_email_conversation(std::vector{mail("a@x.org", "s", 1, "hi")}, DocumentKind::pdf, {});
  ASSERT_FALSE(wrong_kind);
  EXPECT_EQ(wrong_kind.error().kind(), IngestError::Kind::SourceShape);
}

}  // namespace
}  // namespace orvale::ingest
