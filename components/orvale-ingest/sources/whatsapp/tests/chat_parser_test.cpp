/*
 * Runs parse_whatsapp_chat on whole chat texts and checks the Conversation it builds. The tests
 * cover how each file settles its date order, how lines group into messages and get source ids,
 * how text is cleaned, and how media and deletion markers become kinds, attachments and counts.
 * They also cover how senders become participants, how messages are sorted and which errors come
 * back. The helpers fill WhatsAppParseOptions with the zone "UTC" and the label "Me" unless a case
 * says otherwise, while at and id_of build the expected times and ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvale-ingest/crypto/sha256.hpp"
#include "orvale-ingest/sources/whatsapp/chat_parser.hpp"
#include "orvale-ingest/time/calendar.hpp"

namespace orvale::ingest {
namespace {

// The mark sequence that cases put before notices, markers and names, to show where it is stripped
// and where it makes a line a dropped notice.
constexpr std::string_view kLrm = "\xE2\x80\x8E";

// Expected instants are UTC seconds of the given civil time. The optional from seconds_from_civil
// is dereferenced, so only real dates may be passed here.
UtcSecond at(std::int32_t y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s = 0) {
  return *seconds_from_civil(CivilTime{y, mo, d, h, mi, s});
}

// WhatsAppParseOptions takes the zone, the user's own sender label and the form, in that order.
std::expected<Conversation, IngestError> parse(std::string_view text, bool dash_form = false,
                                               std::string self = "Me", std::string zone = "UTC") {
  return parse_whatsapp_chat(text, WhatsAppParseOptions{std::move(zone), std::move(self), dash_form});
}

// GoogleTest streams the message only when the expectation fails, so result.error() is read only
// on failure. An empty Conversation is then returned, so later size checks fail instead of
// touching a missing value.
Conversation parsed(std::string_view text, bool dash_form = false, std::string self = "Me", std::string zone = "UTC") {
  auto result = parse(text, dash_form, std::move(self), std::move(zone));
  EXPECT_TRUE(result) << display_error_text(result.error()) << "\n" << text;
  return result ? std::move(*result) : Conversation{};
}

std::vector<std::string> texts(const Conversation& c) {
  std::vector<std::string> out;
  for (const auto& m : c.messages) out.push_back(m.text);
  return out;
}

// The source id the parser gives is "whatsapp:", then the SHA-256 hex of the message's raw lines
// joined by line feeds, then the occurrence. The occurrence counts earlier messages with the same
// raw lines, starting from 0.
std::string id_of(std::string_view raw_lines, int occurrence) {
  return "whatsapp:" + sha256_hex(raw_lines) + ":" + std::to_string(occurrence);
}

// The first message's time, or none when the text gives no message.
std::optional<UtcSecond> first_time(std::string_view text, bool dash_form) {
  // An empty conversation is an EmptyConversation error, so a successful parse always has a front
  // message. A case whose only header is rejected therefore yields nullopt.
  const auto result = parse(text, dash_form);
  if (!result) return std::nullopt;
  return result->messages.front().sent_at;
}

// Clock rules shown below: 12 AM is hour 0 and 12 PM stays 12. With a marker, 0 and 13 are
// refused; without one, 13 is accepted and 24 is not.
TEST(ParseWhatsAppChat, DatesAndClocks) {
  struct Case {
    const char* name;
    std::string_view text;
    bool dash_form;
    std::optional<UtcSecond> expected;
  };
  // The day/month order is one choice per file. Bracketed files start month-first and dash files
  // day-first. A first number above 12 anywhere makes the file day-first and beats a second number
  // above 12, which makes it month-first. Year-first headers never vote, but a header whose date
  // is then rejected still votes. For example, with "[13/2/23, ...]" in the file, "[1/2/23,
  // 9:05:07 PM]" reads as 1 February, 21:05:07. One- and two-digit years gain 2000 (9 gives 2009),
  // while three digits stay as written.
  const std::vector<Case> cases{
      {"bracketed is month-first by default", "[1/2/23, 9:05:07 PM] Ann: Hi", false, at(2023, 1, 2, 21, 5, 7)},
      {"a first number above 12 makes the file day-first", "[1/2/23, 9:05:07 PM] Ann: Hi\n[13/2/23, 9:00 AM] Ann: x",
       false, at(2023, 2, 1, 21, 5, 7)},
      {"dash is day-first by default", "03/04/2023, 14:20 - Ann: Hi", true, at(2023, 4, 3, 14, 20)},
      {"a second number above 12 makes the file month-first", "03/04/2023, 14:20 - Ann: Hi\n12/25/2023, 9:00 - Ann: x",
       true, at(2023, 3, 4, 14, 20)},
      {"a first number above 12 wins over a second one", "[1/2/23, 9:05 AM] Ann: a\n[2/13/23, 9:05 AM] Ann: b\n"
       "[13/2/23, 9:05 AM] Ann: c", false, at(2023, 2, 1, 9, 5)},
      {"a header that is no date still decides the order", "[1/2/23, 9:05 AM] Ann: a\n[31/02/2023, 9:05 AM] Ann: b",
       false, at(2023, 2, 1, 9, 5)},
      {"year-first does not decide", "[2023-04-03, 14:20:00] Ann: a\n[1/2/23, 9:05 AM] Ann: b", false,
       at(2023, 1, 2, 9, 5)},
      {"year-first is year-month-day whatever the order", "[13/2/23, 9:05 AM] Ann: a\n[2023-01-03 14:20] Ann: b",
       false, at(2023, 1, 3, 14, 20)},
      {"two-digit year", "[1/2/23, 9:05 AM] Ann: a", false, at(2023, 1, 2, 9, 5)},
      {"one-digit year", "[1/2/9, 9:05 AM] Ann: a", false, at(2009, 1, 2, 9, 5)},
      {"three-digit year stays", "[1/2/123, 9:05 AM] Ann: a", false, at(123, 1, 2, 9, 5)},
      {"12:30 AM is 00:30", "[1/2/23, 12:30 AM] Ann: a", false, at(2023, 1, 2, 0, 30)},
      {"12:30 PM is 12:30", "[1/2/23, 12:30 PM] Ann: a", false, at(2023, 1, 2, 12, 30)},
      {"11:59 p.m. is 23:59", "[1/2/23, 11:59 p.m.] Ann: a", false, at(2023, 1, 2, 23, 59)},
      {"13:00 without a marker", "[1/2/23, 13:00] Ann: a", false, at(2023, 1, 2, 13, 0)},
      {"0:30 AM is no header", "[1/2/23, 0:30 AM] Ann: a", false, std::nullopt},
      {"13:00 PM is no header", "[1/2/23, 13:00 PM] Ann: a", false, std::nullopt},
      {"31 February is no header", "[31/02/2023, 9:05] Ann: a", false, std::nullopt},
      {"29 February of a leap year", "29/02/2024, 9:05 - Ann: a", true, at(2024, 2, 29, 9, 5)},
      {"29 February of another year is no header", "29/02/2023, 9:05 - Ann: a", true, std::nullopt},
      {"minute 60 is no header", "[1/2/23, 9:60] Ann: a", false, std::nullopt},
      {"hour 24 is no header", "[1/2/23, 24:00] Ann: a", false, std::nullopt},
      {"month 0 is no header", "[0/2/23, 9:00] Ann: a", false, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(first_time(c.text, c.dash_form), c.expected) << c.name;
}

TEST(ParseWhatsAppChat, LinesAndIds) {
  // Lines before the first header are dropped. Later non-header lines join the message above,
  // including the blank one and a header-shaped line with an impossible date, so this text gives
  // three messages.
  const std::string_view text =
      "Exported chat, lines before the first header are dropped\n"
      "[1/2/23, 9:05 AM] Ann: first line\n"
      "second line\n"
      "[31/02/2023, 9:06 AM] not a date, so a third line\n"
      "\n"
      "[1/2/23, 9:07 AM] Ann: same\n"
      "[1/2/23, 9:07 AM] Ann: same\n";
  const Conversation c = parsed(text);
  ASSERT_EQ(c.messages.size(), 3u);
  // The raw lines keep the trailing blank line, while the text drops both the header and that
  // blank line.
  const std::string_view first_raw =
      "[1/2/23, 9:05 AM] Ann: first line\nsecond line\n[31/02/2023, 9:06 AM] not a date, so a third line\n";
  EXPECT_EQ(c.messages[0].text, "first line\nsecond line\n[31/02/2023, 9:06 AM] not a date, so a third line");
  EXPECT_EQ(c.messages[0].source_id, id_of(first_raw, 0));
  // Two identical entries share the hash and differ only in the occurrence number, 0 then 1.
  EXPECT_EQ(c.messages[1].source_id, id_of("[1/2/23, 9:07 AM] Ann: same", 0));
  EXPECT_EQ(c.messages[2].source_id, id_of("[1/2/23, 9:07 AM] Ann: same", 1));

  // Repeats far apart are numbered in file order; a repeat with a continuation line is another text.
  const Conversation repeats = parsed(
      "[1/2/23, 9:07 AM] Ann: x\n[1/2/23, 9:08 AM] Ann: y\n[1/2/23, 9:07 AM] Ann: x\n[1/2/23, 9:07 AM] Ann: x\nmore\n"
      "[1/2/23, 9:07 AM] Ann: x\n");
  // Messages are sorted by time with ties kept in file order. So the three bare 9:07 entries take
  // occurrences 0, 1 and 2 around the one with "more", which counts from 0 under its own raw
  // lines. The 9:08 entry comes last.
  std::vector<std::string> ids;
  for (const auto& m : repeats.messages) ids.push_back(m.source_id);
  const std::string x = "[1/2/23, 9:07 AM] Ann: x";
  EXPECT_EQ(ids, (std::vector<std::string>{id_of(x, 0), id_of(x, 1), id_of(x + "\nmore", 0), id_of(x, 2),
                                           id_of("[1/2/23, 9:08 AM] Ann: y", 0)}));

  // The same chat with a byte-order mark and CR LF line ends gives the same ids and texts.
  std::string crlf = "\xEF\xBB\xBF";
  // Every line feed becomes CR LF. The equal messages show that the byte-order mark and the CR
  // before each LF are removed before ids are hashed.
  for (const char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  const Conversation same = parsed(crlf);
  EXPECT_EQ(same.messages, c.messages);

  // Ill-formed bytes are replaced before the line ends are cut, in either order of the two faults.
  const Conversation lossy = parsed("\xEF\xBB\xBF[1/2/23, 9:05 AM] Ann: a\xFF\r\r\nb\r\n[1/2/23, 9:06 AM] Ann: \xC3\r\n");
  const Conversation clean = parsed("[1/2/23, 9:05 AM] Ann: a\xEF\xBF\xBD\r\r\nb\n[1/2/23, 9:06 AM] Ann: \xEF\xBF\xBD\n");
  EXPECT_EQ(lossy.messages, clean.messages);
  EXPECT_EQ(texts(lossy), (std::vector<std::string>{"a\xEF\xBF\xBD\nb", "\xEF\xBF\xBD"}));

  // A carriage return inside a line stays in the raw lines; the text turns it into a line feed.
  const Conversation inner = parsed("[1/2/23, 9:05 AM] Ann: a\rb\r\n");
  EXPECT_EQ(inner.messages[0].source_id, id_of("[1/2/23, 9:05 AM] Ann: a\rb", 0));
  EXPECT_EQ(inner.messages[0].text, "a\nb");
}

TEST(ParseWhatsAppChat, TextEndsAndEmptyTexts) {
  // Only two of these six entries survive. Trailing blank lines leave the text but stay in the id.
  // An entry is dropped when its text is blank or only a three-byte sequence, when its header has
  // no "Name: " part, or when the colon has no space after it.
  const Conversation c = parsed(
      "[1/2/23, 9:05 AM] Ann: kept\n\n\n"
      "[1/2/23, 9:06 AM] Ann:    \n"
      "[1/2/23, 9:07 AM] Ann: \xEF\xBF\xBC\n"
      "[1/2/23, 9:08 AM] Ann changed the group name\n"
      "[1/2/23, 9:09 AM] Ann:no space after the colon\n"
      "[1/2/23, 9:10 AM] Ann: caf\x65\xCC\x81 \xFF\n");
  // The last text's bytes are rewritten as shown, and its ill-formed byte is replaced.
  EXPECT_EQ(texts(c), (std::vector<std::string>{"kept", "caf\xC3\xA9 \xEF\xBF\xBD"}));
  EXPECT_EQ(c.messages[0].source_id, id_of("[1/2/23, 9:05 AM] Ann: kept\n\n", 0));
}

TEST(ParseWhatsAppChat, Markers) {
  struct Case {
    const char* name;
    std::string text;  // after "Ann: "
    bool dash_form;
    std::optional<MessageKind> kind;  // none: dropped
    std::optional<std::string> attachment;
    std::string message_text;
  };
  const std::string lrm(kLrm);
  // A kind of nullopt means the only entry is dropped, so the parse fails. Dash form: a "(file
  // attached)" ending gives a trimmed attachment name, which is an image for an IMG- name and a
  // voice note for a PTT- name; "<Media omitted>" gives a nameless attachment. Bracketed form:
  // "<attached: name>" classes PHOTO and AUDIO names as image and voice, and the "omitted" phrases
  // map as listed. A bracketed line starting with the mark is a dropped notice, while the dash
  // form only strips the mark. Each form ignores the other's markers.
  const std::vector<Case> cases{
      {"dash picture", "IMG-20230101-WA0001.jpg (file attached)", true, MessageKind::image, "IMG-20230101-WA0001.jpg", ""},
      {"dash voice note", "PTT-20230101-WA0002.opus (file attached)", true, MessageKind::voice, "PTT-20230101-WA0002.opus", ""},
      {"dash document", " report.pdf  (file attached)", true, MessageKind::attachment, "report.pdf", ""},
      {"dash bare ending", " (file attached)", true, MessageKind::attachment, std::nullopt, ""},
      {"dash media omitted", "<Media omitted>", true, MessageKind::attachment, std::nullopt, ""},
      {"bracketed ignores dash markers", "IMG-1.jpg (file attached)", false, MessageKind::text, std::nullopt,
       "IMG-1.jpg (file attached)"},
      {"bracketed ignores media omitted", "<Media omitted>", false, MessageKind::text, std::nullopt, "<Media omitted>"},
      {"dash ignores bracketed markers", "image omitted", true, MessageKind::text, std::nullopt, "image omitted"},
      {"attached voice note", lrm + "<attached: 00000012-AUDIO-2023-01-01-10-00-00.opus>", false, MessageKind::voice,
       "00000012-AUDIO-2023-01-01-10-00-00.opus", ""},
      {"attached photo", "<attached: 00000013-PHOTO-2023.JPG>", false, MessageKind::image, "00000013-PHOTO-2023.JPG", ""},
      {"attached nothing", "<attached: >", false, MessageKind::attachment, std::nullopt, ""},
      {"image omitted", lrm + "image omitted", false, MessageKind::image, std::nullopt, ""},
      {"GIF omitted", "GIF omitted", false, MessageKind::image, std::nullopt, ""},
      {"video omitted", "video omitted", false, MessageKind::attachment, std::nullopt, ""},
      {"audio omitted", lrm + "audio omitted", false, MessageKind::voice, std::nullopt, ""},
      {"sticker omitted", "sticker omitted", false, MessageKind::image, std::nullopt, ""},
      {"document omitted", lrm + "document omitted", false, MessageKind::attachment, std::nullopt, ""},
      {"a notice with a mark", lrm + "Messages and calls are end-to-end encrypted.", false, std::nullopt, std::nullopt, ""},
      {"the same text in the dash form", lrm + "Missed voice call", true, MessageKind::text, std::nullopt, "Missed voice call"},
      {"a mark inside a text", "Hi " + lrm + "there", false, MessageKind::text, std::nullopt, "Hi there"},
      {"deleted", "This message was deleted", true, std::nullopt, std::nullopt, ""},
      {"edited ending cut", "fixed " + lrm + "<This message was edited>", false, MessageKind::text, std::nullopt, "fixed"},
  };
  for (const auto& c : cases) {
    // Headers without seconds or a marker, in the form the case names.
    const std::string header = c.dash_form ? "1/2/23, 9:05 - Ann: " : "[1/2/23, 9:05] Ann: ";
    const auto result = parse(header + c.text + "\n", c.dash_form);
    if (!c.kind) {
      ASSERT_FALSE(result) << c.name;
      EXPECT_EQ(result.error().kind(), IngestError::Kind::EmptyConversation) << c.name;
      continue;
    }
    ASSERT_TRUE(result) << c.name;
    const Message& m = result->messages.at(0);
    EXPECT_EQ(m.kind, *c.kind) << c.name;
    EXPECT_EQ(m.attachment, c.attachment) << c.name;
    EXPECT_EQ(m.text, c.message_text) << c.name;
  }
}

TEST(ParseWhatsAppChat, EditsAndDeletions) {
  const Conversation c = parsed(
      "[1/2/23, 9:00 AM] Me: This message was deleted\n"
      "[1/2/23, 9:01 AM] Me: You deleted this message\n"
      "[1/2/23, 9:02 AM] Ann: This message was deleted.\n"
      "[1/2/23, 9:03 AM] Ann: " + std::string(kLrm) + "This message was deleted\n"
      "[1/2/23, 9:04 AM] Ann: typo fixed <This message was edited>\n"
      "[1/2/23, 9:05 AM] Me: mine <This message was edited>\n"
      "[1/2/23, 9:06 AM] Me: " + std::string(kLrm) + "image omitted <This message was edited>\n"
      "[1/2/23, 9:07 AM] Bob: This message was deleted\n");
  ASSERT_TRUE(c.edits);
  // CountPair holds the user's count first and everyone else's second. Me deleted two entries, one
  // in each phrasing, and Ann's two plus Bob's make three others. Edits are counted when the
  // ending is cut, and Me's edited "image omitted" line counts although that entry is then
  // dropped.
  EXPECT_EQ(c.edits->unsent, (CountPair{2, 3}));
  EXPECT_EQ(c.edits->edited, (CountPair{2, 1}));
  // Bob's only entry was dropped, so Bob is no participant; the dropped notice with a mark stays dropped.
  ASSERT_EQ(c.participants.size(), 2u);
  EXPECT_EQ(c.participants[1].name, "Ann");
  EXPECT_EQ(texts(c), (std::vector<std::string>{"typo fixed", "mine"}));
  // The user is participant 0, so Me's "mine" has sender 0.
  EXPECT_EQ(c.messages[1].sender, 0u);
}

TEST(ParseWhatsAppChat, PeopleAndTheUsersLabel) {
  const std::string text =
      "[1/2/23, 9:03 AM] +1 (555) 123-4567: a\n"
      "[1/2/23, 9:01 AM] Ann: b\n"
      "[1/2/23, 9:02 AM] ann@example.com: c\n"
      "[1/2/23, 9:04 AM] " + std::string(kLrm) + "Ann : d\n"
      "[1/2/23, 9:05 AM] Jo Me: e\n"
      "[1/2/23, 9:06 AM] jo me: f\n";
  // The user's label is cleaned like the senders' names, with spaces and the mark stripped, and
  // then matched exactly. So "Jo Me" is the user and "jo me" is someone else.
  const Conversation c = parsed(text, false, " Jo Me" + std::string(kLrm) + " ");
  // The user comes first, then the others in order of first appearance in the file. "Ann " with
  // the mark is the same person as "Ann". Here the phone number and the e-mail address get no
  // display name, while Ann and jo me do.
  ASSERT_EQ(c.participants.size(), 5u);
  EXPECT_EQ(c.participants[0], (Person{true, {Handle::me()}, std::nullopt, false}));
  EXPECT_EQ(c.participants[1], (Person{false, {Handle::raw("+1 (555) 123-4567")}, std::nullopt, false}));
  EXPECT_EQ(c.participants[2], (Person{false, {Handle::raw("Ann")}, "Ann", false}));
  EXPECT_EQ(c.participants[3], (Person{false, {Handle::raw("ann@example.com")}, std::nullopt, false}));
  EXPECT_EQ(c.participants[4], (Person{false, {Handle::raw("jo me")}, "jo me", false}));
  // Sorted by time; the sender follows each message.
  std::vector<std::uint64_t> senders;
  for (const auto& m : c.messages) senders.push_back(m.sender);
  EXPECT_EQ(texts(c), (std::vector<std::string>{"b", "c", "a", "d", "e", "f"}));
  // Sender indexes point into participants: after sorting, Ann's 9:01 entry comes first with
  // sender 2, and the user's entry has 0.
  EXPECT_EQ(senders, (std::vector<std::uint64_t>{2, 3, 1, 2, 0, 4}));

  // The label that matches nobody makes every sender someone else.
  const Conversation pending = parsed(text, false, std::string(kNoSelfLabel));
  // Nobody matches this label, so Jo Me joins the others: the user's slot stays and five senders
  // follow it.
  EXPECT_EQ(pending.participants.size(), 6u);
  // Cleaning strips the multi-byte sequences and the space around a name.
  EXPECT_EQ(clean_whatsapp_label("\xE2\x80\x8F\xE2\x80\xAA Ann\xE2\x81\xA9\xC2\xA0"), "Ann");
}

TEST(ParseWhatsAppChat, OrderAndShape) {
  const Conversation c = parsed(
      "[1/2/23, 9:05 AM] Ann: b\n"
      "[1/2/23, 9:01 AM] Ann: a\n"
      "[1/2/23, 9:05 AM] Me: c\n"
      "[1/2/23, 9:05 AM] Ann: d\n");
  // Three entries share 9:05 and keep their file order b, c, d after the earlier a.
  EXPECT_EQ(texts(c), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(c.source, SourceKind::whatsapp);
  EXPECT_EQ(c.blank, (CountPair{0, 0}));
  // edits is present with zero counts even when nothing was edited. The other optional sections
  // stay empty, and each message carries only text.
  EXPECT_EQ(c.edits, (Edits{}));
  EXPECT_FALSE(c.reactions || c.recording || c.document || c.journal);
  for (const auto& m : c.messages) {
    EXPECT_EQ(m.kind, MessageKind::text);
    EXPECT_FALSE(m.span_ms || m.attachment || m.entry || m.voice);
    EXPECT_TRUE(m.sounds.empty());
  }
}

TEST(ParseWhatsAppChat, Failures) {
  struct Case {
    const char* name;
    std::string text;
    std::string zone;
    IngestError::Kind error;
  };
  // The zone is checked first, so an unknown zone fails even for empty text, as the last check
  // shows. Text with no usable header is EmptyConversation; this includes bytes that are not UTF-8
  // and dash-form lines read as bracketed.
  const std::vector<Case> cases{
      {"unknown zone before anything is read", "[1/2/23, 9:05 AM] Ann: a", "Mars/Olympus_Mons", IngestError::Kind::TimeZone},
      {"no text", "", "UTC", IngestError::Kind::EmptyConversation},
      {"no header", "hello\nworld\n", "UTC", IngestError::Kind::EmptyConversation},
      {"not UTF-8", "\xFF\xFE[\x00" "1\x00/", "UTC", IngestError::Kind::EmptyConversation},
      {"deleted notices only", "[1/2/23, 9:05 AM] Ann: This message was deleted\n", "UTC", IngestError::Kind::EmptyConversation},
      {"the other form's lines", "1/2/23, 9:05 - Ann: a", "UTC", IngestError::Kind::EmptyConversation},
  };
  for (const auto& c : cases) {
    const auto result = parse(c.text, false, "Me", c.zone);
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error().kind(), c.error) << c.name;
  }
  EXPECT_EQ(display_error_text(parse("", false, "Me", "Nowhere/City").error()), "unknown time zone Nowhere/City");
}

TEST(ParseWhatsAppChat, AnEngineErrorFailsTheParse) {
  // With a limit too small for any header, the engine fails on the first line that could be one;
  // that line must not become part of the message before it, nor be dropped.
  for (const bool dash_form : {false, true}) {
    const std::string text = dash_form ? "Exported chat\n03/04/2023, 14:20 - Ann: a\n03/04/2023, 14:21 - Ann: b\n"
                                       : "Exported chat\n[1/2/23, 9:05 AM] Ann: a\n[1/2/23, 9:06 AM] Ann: b\n";
    const auto result = parse_whatsapp_chat(text, WhatsAppParseOptions{"UTC", "Me", dash_form}, MatchLimits{1});
    ASSERT_FALSE(result) << dash_form;
    EXPECT_EQ(result.error().kind(), IngestError::Kind::Unreadable);
    EXPECT_EQ(display_error_text(result.error()), "ORVALE could not read line 2 of the chat text: match limit exceeded.");
  }
  // The library's own limits leave a long line alone.
  const std::string long_line = "[1/2/23, 9:05 AM] Ann: " + std::string(20'000'000, 'x') + "\n[1/2/23, 9:06 AM] Ann: b";
  // A 20 MB message line parses with the default limits and stays one message.
  const Conversation c = parsed(long_line);
  ASSERT_EQ(c.messages.size(), 2u);
  EXPECT_TRUE(c.messages[0].text.starts_with("xxxx"));
  EXPECT_EQ(c.messages[1].text, "b");
}

// Berlin springs from 02:00 to 03:00 on 26 March 2023 and falls from 03:00 back to 02:00 on
// 29 October 2023.
TEST(ParseWhatsAppChat, DaylightSavingNightsInBerlin) {
  struct Case {
    const char* line;
    UtcSecond expected;
  };
  // In the gap, 02:30 is moved forward to 03:30 summer time, which is 01:30 UTC. Of the doubled
  // 02:30, the first, summer reading at UTC+2 is taken, giving 00:30 UTC. 03:00 after the
  // fall-back is winter time, UTC+1.
  const std::vector<Case> cases{
      {"[26/03/2023, 01:59:59] Ann: before the gap", at(2023, 3, 26, 0, 59, 59)},
      {"[26/03/2023, 02:30:00] Ann: in the gap, read as 03:30", at(2023, 3, 26, 1, 30)},
      {"[26/03/2023, 03:00:00] Ann: after the gap", at(2023, 3, 26, 1, 0)},
      {"[29/10/2023, 02:30:00] Ann: twice, the first", at(2023, 10, 29, 0, 30)},
      {"[29/10/2023, 03:00:00] Ann: winter time", at(2023, 10, 29, 2, 0)},
      {"[15/07/2023, 12:00:00] Ann: summer", at(2023, 7, 15, 10, 0)},
  };
  for (const auto& c : cases) {
    const Conversation conversation = parsed(c.line, false, "Me", "Europe/Berlin");
    ASSERT_EQ(conversation.messages.size(), 1u) << c.line;
    EXPECT_EQ(conversation.messages[0].sent_at, c.expected) << c.line;
  }
}

}  // namespace
}  // namespace orvale::ingest
