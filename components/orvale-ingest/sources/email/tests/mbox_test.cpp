/*
 * Tests read_mbox on separator lines, ">From" unquoting and rejection, and read_email_file
 * choosing the reader by file extension. The message helper builds the smallest message that
 * parses, and bodies projects the parsed bodies for comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "orvale-ingest/sources/email/email.hpp"
#include "orvale-ingest/sources/email/mbox.hpp"

namespace orvale::ingest {
namespace {

std::string message(std::string_view from, std::string_view body) {
  // From and Date are the two headers a message needs to parse, so each test only varies the
  // sender and body.
  return "From: " + std::string(from) + "\nDate: Tue, 1 Jul 2003 10:52:37 +0200\n\n" + std::string(body);
}

std::vector<std::string> bodies(const std::vector<ParsedEmail>& emails) {
  std::vector<std::string> out;
  for (const ParsedEmail& e : emails) out.push_back(e.body);
  return out;
}

TEST(ReadMbox, SplitsAtEveryFromLine) {
  // Every line starting "From " opens a message, even without a blank line before it or with a
  // CRLF ending. Text before the first separator is ignored. An empty or unparsable message is
  // skipped while the others are kept. Bodies come back trimmed, so "first\n\n" reads as "first".
  const std::string mbox = "preamble line\n"
                           "From a@x.org Tue Jul  1 10:52:37 2003\n" +
                           message("a@x.org", "first\n\n") +
                           "From b@x.org Tue Jul  1 10:52:37 2003\n" +  // no blank line needed before it
                           message("b@x.org", "second\n") +
                           "From \n" +  // an empty message is passed over
                           "From c@x.org\n" + "not a message\n" +  // rejected, skipped
                           "From d@x.org\r\n" + message("d@x.org", "fourth");
  const auto emails = read_mbox(mbox);
  ASSERT_TRUE(emails);
  EXPECT_EQ(bodies(*emails), (std::vector<std::string>{"first", "second", "fourth"}));
  EXPECT_EQ((*emails)[1].from.address, "b@x.org");
}

TEST(ReadMbox, UnquotesFromLines) {
  // Only a line that begins with ">From" loses a '>'; an indented or mid-line ">From" stays as
  // written.
  const std::string mbox = "From a@x.org\n" + message("a@x.org",
                                                      ">From the start\n"
                                                      "mid >From stays\n"
                                                      ">>From twice\n"
                                                      " >From indented\n"
                                                      ">>>Fromage\n"
                                                      ">From the end");
  const auto emails = read_mbox(mbox);
  ASSERT_TRUE(emails);
  ASSERT_EQ(emails->size(), 1U);
  // ">>From twice" keeps one ">" and ">>>Fromage" all three, so the reply clean-up drops both as
  // quoted lines.
  EXPECT_EQ((*emails)[0].body, "From the start\nmid >From stays\n >From indented\nFrom the end");
}

TEST(ReadMbox, RejectedWithoutAnyReadableMessage) {
  // Each text fails as Unreadable: empty input, a message with no separator, a separator followed
  // only by non-message text, and a separator with nothing after it.
  const std::string cases[] = {"", message("a@x.org", "no From line"), "From a@x.org\nnot a message\n", "From a"};
  for (const std::string& text : cases) {
    const auto emails = read_mbox(text);
    ASSERT_FALSE(emails) << text;
    EXPECT_EQ(emails.error().kind(), IngestError::Kind::Unreadable);
  }
}

TEST(ReadEmailFile, ChoosesByName) {
  // The extension decides the reader, with case ignored. Mailbox content without separator lines
  // fails even though the same bytes parse as a single message.
  const std::string one = message("a@x.org", "hi");
  const auto eml = read_email_file("note.eml", one);
  ASSERT_TRUE(eml);
  EXPECT_EQ(eml->kind, DocumentKind::eml);
  EXPECT_EQ(eml->emails.size(), 1U);
  const auto box = read_email_file("Inbox.MBOX", "From x\n" + one + "\nFrom y\n" + one);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->kind, DocumentKind::mbox);
  EXPECT_EQ(box->emails.size(), 2U);
  EXPECT_FALSE(read_email_file("Inbox.mbox", one));  // a mailbox needs its From lines
}

}  // namespace
}  // namespace orvale::ingest
