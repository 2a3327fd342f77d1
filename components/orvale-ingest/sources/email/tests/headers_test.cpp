/*
 * Tests header-block parsing, the split between header and body, address parsing and message-id
 * extraction. All the inputs are literal strings, and the results are compared as whole vectors.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orvale-ingest/sources/email/email_address.hpp"
#include "orvale-ingest/sources/email/mime_headers.hpp"
#include "orvale-ingest/sources/email/mime_message.hpp"

namespace orvale::ingest {
namespace {

// Continuation lines join the previous value with one space, and both ends are trimmed. An empty
// value can be filled by a later continuation. Names are lower-cased. Lines with a space in the
// name, an empty name or no colon are dropped, and a continuation after them still joins the last
// kept header. Invalid UTF-8 becomes U+FFFD. Duplicate names are kept in order, and first_header
// returns the earliest.
TEST(HeaderBlock, UnfoldsAndSkipsMalformedLines) {
  const std::string block =
      "Subject: first\r\n"
      "  part two\t\r\n"
      "\tpart three\n"
      " continued without header\n"
      "X Bad: has a space before the colon\n"
      ": no name\n"
      "no colon at all\n"
      "TO:  a@x.org \n"
      "To: b@x.org\n"
      "Empty:\n"
      " folded later\n"
      "Caf\xC3\xA9: \xFF\n";
  const std::vector<MailHeader> expected{
      {"subject", "first part two part three continued without header"},
      {"to", "a@x.org"},
      {"to", "b@x.org"},
      {"empty", "folded later"},
      {"caf\u00e9", "\uFFFD"},
  };
  EXPECT_EQ(parse_header_block(block), expected);
  EXPECT_EQ(first_header(expected, "to"), "a@x.org");
  EXPECT_EQ(first_header(expected, "cc"), std::nullopt);
}

TEST(HeaderBlock, ContinuationBeforeAnyHeaderIsIgnored) {
  // A continuation with no header before it is discarded rather than starting a header.
  EXPECT_EQ(parse_header_block(" orphan\nA: b"), (std::vector<MailHeader>{{"a", "b"}}));
}

// The first empty line, in LF or CRLF form, splits the bytes, and the header block keeps its own
// last line break. Without an empty line everything is header and the body is empty. A leading
// empty line leaves "\n" as the header block.
TEST(SplitHeaderAndBody, FirstEmptyLineOfEitherForm) {
  struct Case {
    std::string bytes;
    std::string header;
    std::string body;
  };
  const Case cases[] = {
      {"A: 1\n\nbody\n", "A: 1\n", "body\n"},
      {"A: 1\r\n\r\nbody", "A: 1\r\n", "body"},
      {"A: 1\r\nB: 2\n\nbody", "A: 1\r\nB: 2\n", "body"},
      {"A: 1\n", "A: 1\n", ""},
      {"\n\nbody", "\n", "body"},
  };
  for (const Case& c : cases) {
    const MessageParts parts = split_header_and_body(c.bytes);
    EXPECT_EQ(parts.header_block, c.header) << c.bytes;
    EXPECT_EQ(parts.body, c.body) << c.bytes;
  }
}

// The address comes from the last angle-bracket pair, and the case of its letters is kept. A
// quoted name is unquoted and trimmed, and an empty name becomes nullopt. A piece with no "@" is
// rejected. When brackets are out of order, the whole trimmed piece is taken as the address.
TEST(Addresses, PiecesByLastAngleBrackets) {
  struct Case {
    const char* piece;
    std::optional<EmailAddress> expected;
  };
  const Case cases[] = {
      {"\"Ann Smith\" <ann@x.org>", EmailAddress{"ann@x.org", "Ann Smith"}},
      {"  ann@x.org ", EmailAddress{"ann@x.org", std::nullopt}},
      {"<Ann@X.org>", EmailAddress{"Ann@X.org", std::nullopt}},
      {"Ann Smith", std::nullopt},
      {"Ann <ann>", std::nullopt},
      {"\"A <b>\" <a@x>", EmailAddress{"a@x", "A <b>"}},
      {"a@x> <b", EmailAddress{"a@x> <b", std::nullopt}},
      {"\"\" <a@x>", EmailAddress{"a@x", std::nullopt}},
      {"\"\"\" Ann \"\" <a@x>", EmailAddress{"a@x", "Ann"}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_address(c.piece), c.expected) << c.piece;
}

TEST(Addresses, ListCutOutsideQuotesAndBrackets) {
  const std::vector<EmailAddress> expected{
      {"a@x.org", "Smith, Ann"},
      {"b;c@x.org", "Bob"},
      {"d@x.org", std::nullopt},
  };
  // Commas and semicolons split the list only outside quotes and angle brackets. A piece with no
  // address is skipped instead of failing the list.
  EXPECT_EQ(split_address_list("\"Smith, Ann\" <a@x.org>, Bob <b;c@x.org>; no address, d@x.org"), expected);
  EXPECT_TRUE(split_address_list("").empty());
}

// Encoded words are decoded before the addresses are split, and all headers of the name
// contribute, in header order.
TEST(Addresses, EveryHeaderOfTheNameDecodedInOrder) {
  const std::vector<MailHeader> headers{
      {"to", "=?utf-8?Q?J=C3=BCrgen?= <j@x.de>, a@x.org"},
      {"cc", "c@x.org"},
      {"to", "b@x.org"},
  };
  const std::vector<EmailAddress> to{{"j@x.de", "J\u00fcrgen"}, {"a@x.org", std::nullopt}, {"b@x.org", std::nullopt}};
  EXPECT_EQ(header_addresses(headers, "to"), to);
  EXPECT_EQ(header_addresses(headers, "cc"), (std::vector<EmailAddress>{{"c@x.org", std::nullopt}}));
  EXPECT_TRUE(header_addresses(headers, "bcc").empty());
}

TEST(MessageIds, PiecesHoldingAnAtSign) {
  // Ids are split at whitespace or commas, stripped of brackets, and kept only when they contain
  // "@".
  EXPECT_EQ(extract_message_ids("<a@x>  <b@y>,<c@z>\t<no-at> d@w"),
            (std::vector<std::string>{"a@x", "b@y", "c@z", "d@w"}));
  EXPECT_TRUE(extract_message_ids("").empty());
}

}  // namespace
}  // namespace orvale::ingest
