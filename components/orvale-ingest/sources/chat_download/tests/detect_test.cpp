/*
 * Tests how a chat download is recognised. looks_like_sms_backup sniffs content.
 * detect_chat_download tries the readers in a fixed order and moves on when a reader declines.
 * find_member_by_file_name picks the member that gets read. finish_chat_download sorts threads and
 * messages, fills in participants and builds the people list. Recorder hands detection readers
 * that log each call and the bytes they received, so a test can assert both which app won and
 * which readers were tried.
 */
#include <gtest/gtest.h>

#include <map>

#include "download_fixtures.hpp"

namespace orvale::ingest {
namespace {

using test::message;
using test::one_message_download;
using Names = std::vector<std::string>;
using Members = std::vector<std::pair<std::string, std::string>>;

// A one-chat Telegram result. Recorder supplies no Telegram reader, so cases using it show that
// detection reaches Telegram only after the other readers have had their turn.
constexpr std::string_view kTelegramChat =
    R"({"name":"Ann","type":"personal_chat","id":7,"messages":[{"id":1,"type":"message","date_unixtime":"100","from":"Ann","from_id":"user7","text":"hi"}]})";
// An XML prolog and a comment come before the smses root, so sniffing has to skip markup to find
// the root element.
constexpr std::string_view kSms = R"(<?xml version="1.0"?><!-- made by the app --><smses count="1"><sms body="hi"/></smses>)";

// Stand-in readers that record what they were given and answer with one message each.
struct Recorder {
  // Reader names in call order. Tests compare the whole list to prove the detection order and
  // where it fell through.
  std::vector<std::string> calls;
  // The bytes the SMS reader received. They show which member was chosen.
  std::string sms_bytes;
  std::string teams_bytes;
  // When false, the Teams reader answers with an empty optional, meaning "not mine", and detection
  // goes on to the next reader. The SMS, Slack, X and Discord readers here cannot decline.
  bool teams_accepts = true;
  bool linkedin_accepts = true;

  // Each lambda captures this, so the Recorder must outlive the detection call that uses the
  // returned readers.
  ChatDownloadReaders readers() {
    ChatDownloadReaders r;
    r.sms = [this](std::string_view bytes) -> ChatResult<ChatDownload> {
      calls.push_back("sms");
      sms_bytes = bytes;
      return one_message_download();
    };
    r.slack = [this](const ChatMembers&) -> ChatResult<ChatDownload> {
      calls.push_back("slack");
      return one_message_download();
    };
    r.teams = [this](std::string_view bytes) -> ChatResult<std::optional<ChatDownload>> {
      calls.push_back("teams");
      teams_bytes = bytes;
      if (!teams_accepts) return std::optional<ChatDownload>();
      auto d = one_message_download();
      // A distinctive self id lets a test check that the Teams reader's self id survives
      // detection.
      d.self_id = "ann";
      return std::optional<ChatDownload>(std::move(d));
    };
    r.x = [this](const ChatMembers&) -> ChatResult<ChatDownload> {
      calls.push_back("x");
      return one_message_download();
    };
    r.linkedin = [this](const ChatMembers&) -> ChatResult<std::optional<ChatDownload>> {
      calls.push_back("linkedin");
      if (!linkedin_accepts) return std::optional<ChatDownload>();
      return std::optional<ChatDownload>(one_message_download());
    };
    r.discord = [this](const ChatMembers&) -> ChatResult<ChatDownload> {
      calls.push_back("discord");
      return one_message_download();
    };
    return r;
  }
};

// The root name must be exactly smses, followed by whitespace, '>', '/' or the end of input. A
// byte-order mark or a DOCTYPE may come first. Another element, plain text, or a name continued by
// a letter or digit makes the input not an SMS backup.
TEST(SmsContentTest, Cases) {
  const struct {
    std::string_view bytes;
    bool sms;
  } cases[] = {
      {kSms, true},
      {"<smses>", true},
      {"<smses", true},
      {"<smses\n count='1'>", true},
      {"\xEF\xBB\xBF<smses>", true},
      {"<!DOCTYPE smses><smses>", true},
      {"<smsesx>", false},
      {"<smses1>", false},
      {"<sms>", false},
      {"<root><smses>", false},
      {"no tags at all", false},
      {"text <", false},
      {"<?", false},
  };
  // Streaming the bytes makes a failing case name its input.
  for (const auto& c : cases) EXPECT_EQ(looks_like_sms_backup(c.bytes), c.sms) << c.bytes;

  // Markup is skipped only when it begins before byte 4096.
  const std::string comment_at_4095 = std::string(4095, ' ') + "<!-- c --><smses>";
  // Here the comment starts at byte 4096, one past the last offset at which markup is still
  // skipped, so the root behind it is never reached.
  const std::string comment_at_4096 = std::string(4096, ' ') + "<!-- c --><smses>";
  EXPECT_TRUE(looks_like_sms_backup(comment_at_4095));
  EXPECT_FALSE(looks_like_sms_backup(comment_at_4096));
  // Plain whitespace before the root is accepted even past 5000 bytes; only markup skipping has
  // the byte limit.
  EXPECT_TRUE(looks_like_sms_backup(std::string(5000, ' ') + "<smses>"));
}

// A single loose member is sniffed whatever its name. Inside a larger download, only members whose
// name ends in .xml in any case are sniffed, and of the two matches sms.xml, not the deeper
// a/b/sms.XML, is handed to the reader.
TEST(Detection, SmsBackupByContentHandedToTheReader) {
  const struct {
    const char* what;
    Members members;
    bool sms;
    std::string_view handed;
  } cases[] = {
      {"a loose file whatever its name", {{"backup.json", std::string(kSms)}}, true, kSms},
      {"inside a download, named .xml", {{"a/b/sms.XML", "<smses/>"}, {"other.json", "{}"}, {"sms.xml", std::string(kSms)}}, true, kSms},
      {"inside a download, not named .xml", {{"sms.json", std::string(kSms)}, {"other.json", "{}"}}, false, ""},
      {"a root followed by a letter", {{"sms.xml", "<smsesx/>"}}, false, ""},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    // With both declining readers off, no other reader can claim these downloads ahead of SMS.
    recorder.teams_accepts = false;
    recorder.linkedin_accepts = false;
    const auto imported = detect_chat_download(ChatMembers::in_memory(c.members), recorder.readers());
    if (c.sms) {
      ASSERT_TRUE(imported) << c.what << ": " << test::error_text(imported);
      EXPECT_EQ(imported->app, ChatApp::sms) << c.what;
      // one_message_download leaves self_id unset, so "me" is supplied by detection for SMS.
      EXPECT_EQ(imported->self_id, "me") << c.what;
      EXPECT_EQ(recorder.sms_bytes, c.handed) << c.what;
    } else {
      // A non-SMS case only has to avoid calling the SMS reader first. Other readers may still
      // run.
      EXPECT_TRUE(recorder.calls.empty() || recorder.calls.front() != "sms") << c.what;
    }
  }
}

// Each case sets which declining readers accept and lists the exact readers expected to run. Slack
// needs a date-named day file inside a folder. Teams looks for messages.json in any case, and also
// gets a lone loose member. X follows a Teams decline when direct-messages.js is present. Discord
// follows a LinkedIn decline, and only when the channel folder begins with c.
TEST(Detection, OrderAndFallThrough) {
  const struct {
    const char* what;
    Members members;
    bool teams_accepts;
    bool linkedin_accepts;
    std::optional<ChatApp> app;
    Names calls;
  } cases[] = {
      {"slack day file in a folder", {{"general/2021-03-04.json", "[]"}, {"users.json", "[]"}}, true, true, ChatApp::slack, {"slack"}},
      {"slack day file at the top is no slack", {{"2021-03-04.json", "[]"}}, false, false, std::nullopt, {"teams", "linkedin"}},
      {"teams messages file", {{"a/messages.json", "{}"}, {"b.json", "{}"}}, true, true, ChatApp::teams, {"teams"}},
      {"teams declines, x", {{"Messages.JSON", "{}"}, {"data/direct-messages.js", ""}}, false, true, ChatApp::x, {"teams", "x"}},
      {"linkedin", {{"messages.csv", "a"}, {"b.json", "{}"}}, true, true, ChatApp::linkedin, {"linkedin"}},
      {"linkedin declines, discord", {{"messages/c123/channel.json", "{}"}, {"x.json", "{}"}}, true, false, ChatApp::discord, {"linkedin", "discord"}},
      {"discord folder must begin with c", {{"messages/d123/channel.json", "{}"}, {"x.json", "{}"}}, true, false, std::nullopt, {"linkedin"}},
      {"loose telegram result: teams tried on the only member", {{"result.json", std::string(kTelegramChat)}}, false, false, ChatApp::telegram, {"teams", "linkedin"}},
  };
  for (const auto& c : cases) {
    Recorder recorder;
    recorder.teams_accepts = c.teams_accepts;
    recorder.linkedin_accepts = c.linkedin_accepts;
    const auto imported = detect_chat_download(ChatMembers::in_memory(c.members), recorder.readers());
    if (c.app) {
      ASSERT_TRUE(imported) << c.what << ": " << test::error_text(imported);
      EXPECT_EQ(imported->app, *c.app) << c.what;
    } else {
      // When no reader claims the download, the failure text is exactly kNotAChatDownload.
      EXPECT_EQ(test::error_text(imported), kNotAChatDownload) << c.what;
    }
    // The call list is checked for successes and failures alike, so an extra reader call fails the
    // case.
    EXPECT_EQ(recorder.calls, c.calls) << c.what;
  }
}

// x/MESSAGES.json and y/messages.json tie at one slash, and the first listed wins over the deeper
// a/b/c file, so "first" is handed over. The reader's self id "ann" is kept.
TEST(Detection, TeamsReaderGetsTheShallowestMessagesFileAndItsSelfId) {
  Recorder recorder;
  const auto imported = detect_chat_download(
      ChatMembers::in_memory({{"a/b/c/messages.json", "deep"}, {"x/MESSAGES.json", "first"}, {"y/messages.json", "second"}}),
      recorder.readers());
  ASSERT_TRUE(imported) << test::error_text(imported);
  EXPECT_EQ(recorder.teams_bytes, "first");
  EXPECT_EQ(imported->self_id, "ann");
}

// No readers are passed, so the default ones run. A chat_history.json holding an array does not
// end detection: json/result.json is still found as Telegram. Alone, or with no members at all,
// the result is kNotAChatDownload.
TEST(Detection, SnapchatArrayGoesOnToTelegram) {
  const Members snapchat_array{{"chat_history.json", "[]"}, {"json/result.json", std::string(kTelegramChat)}};
  auto imported = detect_chat_download(ChatMembers::in_memory(snapchat_array));
  ASSERT_TRUE(imported) << test::error_text(imported);
  EXPECT_EQ(imported->app, ChatApp::telegram);

  EXPECT_EQ(test::error_text(detect_chat_download(ChatMembers::in_memory({{"chat_history.json", "[]"}}))), kNotAChatDownload);
  EXPECT_EQ(test::error_text(detect_chat_download(ChatMembers{})), kNotAChatDownload);
}

// The same message file counts as Instagram when its path lies under your_instagram_activity, and
// as Messenger otherwise.
TEST(Detection, MetaAppByMemberNames) {
  const std::string file =
      R"({"participants":[{"name":"Ann"},{"name":"Me"}],"messages":[{"sender_name":"Ann","timestamp_ms":1000,"content":"hi"}]})";
  auto messenger = detect_chat_download(ChatMembers::in_memory({{"messages/inbox/ann_1/message_1.json", file}}));
  ASSERT_TRUE(messenger) << test::error_text(messenger);
  EXPECT_EQ(messenger->app, ChatApp::messenger);
  auto instagram =
      detect_chat_download(ChatMembers::in_memory({{"your_instagram_activity/messages/inbox/ann_1/message_1.json", file}}));
  ASSERT_TRUE(instagram) << test::error_text(instagram);
  EXPECT_EQ(instagram->app, ChatApp::instagram);
}

TEST(ShallowestMember, FewestSlashesThenFirst) {
  const auto members = ChatMembers::in_memory({{"a/b/c/messages.json", ""},
                                               {"x/Messages.json", ""},
                                               {"y/messages.json", ""},
                                               {"messages.json.bak", ""},
                                               {"z/notmessages.json", ""}});
  EXPECT_EQ(find_member_by_file_name(members, "messages.json"), 1u);
  EXPECT_EQ(find_member_by_file_name(members, "MESSAGES.JSON"), 1u);
  EXPECT_EQ(find_member_by_file_name(members, "result.json"), std::nullopt);
}

// The input mixes an empty thread, out-of-order messages, unsent messages, a listed participant
// who sends nothing, and a name ("nobody") that belongs to no one who appears. The empty thread is
// dropped, leaving three.
TEST(Finishing, OrdersCountsAndParticipants) {
  ChatDownload d;
  d.names = {{"ann", "Ann"}, {"bob", "Bob"}, {"nobody", "Nobody"}};
  ChatThread empty;
  empty.id = "empty";
  ChatThread a;
  a.id = "b-thread";
  a.participants = {"zed"};
  a.messages = {message("2", "bob", "later", 200), message("1", "ann", "first", 100), message("3", "ann", "same", 200)};
  ChatThread b;
  b.id = "a-thread";
  b.messages = {message("1", "cy", "x", 200), message("2", "cy", "gone", 50, true)};
  ChatThread all_unsent;
  all_unsent.id = "c-thread";
  all_unsent.messages = {message("1", "dee", "", 10, true)};
  d.threads = {empty, a, b, all_unsent};

  // The self id passed here is the one the result carries.
  auto finished = finish_chat_download(ChatApp::telegram, std::string("ann"), d);
  ASSERT_TRUE(finished) << test::error_text(finished);
  Names thread_ids;
  for (const auto& t : finished->threads) thread_ids.push_back(t.id);
  // Newest last message first; equal times by thread id.
  EXPECT_EQ(thread_ids, (Names{"a-thread", "b-thread", "c-thread"}));
  // Messages by time, stable for equal times.
  Names ids;
  // Thread 1 is b-thread. Ties on last time (200) are broken by id, putting a-thread first.
  for (const auto& m : finished->threads[1].messages) ids.push_back(m.id);
  EXPECT_EQ(ids, (Names{"1", "2", "3"}));
  // Participants: the listed first, then the senders by count.
  EXPECT_EQ(finished->threads[1].participants, (Names{"zed", "ann", "bob"}));
  // A thread whose only message was unsent lists nobody and counts nobody.
  EXPECT_TRUE(finished->threads[2].participants.empty());

  // Counts leave out unsent messages: cy has 1, and dee, whose only message was unsent, is absent.
  // zed is listed with 0 because it appears only as a participant. Names come from d.names,
  // nullopt when missing, and "nobody" never shows up.
  const std::vector<ChatPerson> people{{"ann", "Ann", 2}, {"bob", "Bob", 1}, {"cy", std::nullopt, 1}, {"zed", std::nullopt, 0}};
  EXPECT_EQ(finished->people, people);
  EXPECT_EQ(finished->self_id, "ann");
  EXPECT_EQ(finished->app, ChatApp::telegram);

  ChatDownload nothing;
  nothing.threads = {empty};
  // A download whose threads are all empty fails instead of yielding an empty conversation.
  EXPECT_EQ(test::error_text(finish_chat_download(ChatApp::slack, std::nullopt, nothing)), "the conversation has no messages");
}

// Unsent messages are not counted. al's unsent one leaves it at 1, tying bo, and the tie goes by
// id. zz, whose only message was unsent, is left out entirely.
TEST(ThreadSenders, ByCountThenId) {
  ChatThread t;
  t.messages = {message("1", "bo", "", 1), message("2", "al", "", 2), message("3", "cy", "", 3), message("4", "cy", "", 4),
                message("5", "al", "", 5, true), message("6", "zz", "", 6, true)};
  EXPECT_EQ(thread_senders(t), (Names{"cy", "al", "bo"}));
}

}  // namespace
}  // namespace orvale::ingest
