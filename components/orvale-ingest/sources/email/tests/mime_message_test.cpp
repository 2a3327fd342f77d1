/*
 * Tests parse_email_bytes on header fields, transfer encodings, charsets and the MIME walk. It
 * also calls walk_mime_part directly, checks the multipart depth limit, and covers
 * parse_pasted_email and mime_html_to_text. kHead supplies the required From and Date headers,
 * read prepends it and reports parse failures, and multipart and nested build MIME bodies.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "orvale-ingest/sources/email/mime_html.hpp"
#include "orvale-ingest/sources/email/mime_message.hpp"
#include "orvale-ingest/sources/email/mime_walk.hpp"

namespace orvale::ingest {
namespace {

constexpr std::string_view kHead =
    "From: Ann <ann@x.org>\n"
    "To: bob@x.org\n"
    "Date: Tue, 1 Jul 2003 10:52:37 +0200\n";

// A failed parse is recorded as a test failure and an empty ParsedEmail is returned, so the
// caller's comparisons still run.
ParsedEmail read(const std::string& rest) {
  auto email = parse_email_bytes(std::string(kHead) + rest);
  EXPECT_TRUE(email) << rest;
  return email ? *email : ParsedEmail{};
}

// A multipart body with the given parts, each written as its headers, an empty line and its body.
std::string multipart(std::string_view type, std::string_view boundary, std::initializer_list<std::string> parts) {
  // Each body gets a preamble before the first delimiter and an epilogue after the close
  // delimiter. Text in those places must never reach the result.
  std::string out = "Content-Type: multipart/" + std::string(type) + "; boundary=\"" + std::string(boundary) + "\"\n\npreamble\n";
  // Delimiters use CRLF while part headers use LF, so mixed line endings are covered too.
  for (const std::string& part : parts) out += "--" + std::string(boundary) + "\r\n" + part + "\r\n";
  out += "--" + std::string(boundary) + "--\r\nepilogue\n";
  return out;
}

TEST(ParseEmail, FieldsOfAPlainMessage) {
  // From takes the first address of its list. Subject encoded words are decoded. References lists
  // the In-Reply-To ids first and then the References ids, keeping duplicates. Message-ID keeps
  // only its first id. The Date comment is ignored, giving 1057049557. The "On …, … wrote:" line
  // cuts the quoted history from the body.
  const auto email = parse_email_bytes(
      "Received: from somewhere\r\n"
      "From: =?utf-8?Q?J=C3=BCrgen?= <j@x.de>, second@x.org\r\n"
      "To: \"Bob\" <bob@x.org>\r\n"
      "Cc: c@x.org\r\n"
      "Subject: Re: =?utf-8?B?TMO8bmNo?=\r\n"
      "Message-ID: <m2@x.de> <m3@x.de>\r\n"
      "In-Reply-To: <m1@x.org>\r\n"
      "References: <m0@x.org> <m1@x.org>\r\n"
      "Date: Tue, 1 Jul 2003 10:52:37 +0200 (CEST)\r\n"
      "\r\n"
      "Hello\r\n\r\nOn Monday, Ann wrote:\r\n> hi\r\n");
  ASSERT_TRUE(email);
  EXPECT_EQ(email->from, (EmailAddress{"j@x.de", "J\u00fcrgen"}));
  EXPECT_EQ(email->to, (std::vector<EmailAddress>{{"bob@x.org", "Bob"}}));
  EXPECT_EQ(email->cc, (std::vector<EmailAddress>{{"c@x.org", std::nullopt}}));
  EXPECT_EQ(email->subject, "Re: L\u00fcnch");
  EXPECT_EQ(email->references, (std::vector<std::string>{"m1@x.org", "m0@x.org", "m1@x.org"}));
  EXPECT_EQ(email->message_id, "m2@x.de");
  EXPECT_EQ(email->sent_at, 1057049557);
  EXPECT_EQ(email->body, "Hello");
  EXPECT_EQ(email->attachments, 0U);
}

TEST(ParseEmail, MissingOptionalHeadersGiveEmptyValues) {
  const auto email = parse_email_bytes("From: a@x.org\nDate: Tue, 1 Jul 2003 10:52:37 +0200\n");
  ASSERT_TRUE(email);
  EXPECT_TRUE(email->to.empty());
  EXPECT_EQ(email->subject, "");
  EXPECT_EQ(email->message_id, std::nullopt);
  EXPECT_EQ(email->body, "");
}

TEST(ParseEmail, RejectsWithoutSenderOrDate) {
  // Each input lacks a usable sender or Date; a Sent header does not replace Date in a file. All
  // of them give the same Unreadable message text.
  const char* const cases[] = {
      "",
      "Date: Tue, 1 Jul 2003 10:52:37 +0200\n\nbody",
      "From: Ann Smith\nDate: Tue, 1 Jul 2003 10:52:37 +0200\n\nbody",
      "From: a@x.org\n\nbody",
      "From: a@x.org\nDate: yesterday\n\nbody",
      "From: a@x.org\nSent: Monday, March 4, 2024 3:15 PM\n\nbody",  // files need a Date
  };
  for (const char* text : cases) {
    const auto email = parse_email_bytes(text);
    ASSERT_FALSE(email) << text;
    EXPECT_EQ(email.error().kind(), IngestError::Kind::Unreadable);
    EXPECT_EQ(display_error_text(email.error()),
              "ORVALE could not read that email. Choose an .eml or .mbox file, or paste the whole email with its "
              "From and Date lines.");
  }
}

TEST(ParseEmail, TransferEncodings) {
  struct Case {
    const char* name;
    std::string rest;
    std::string body;
  };
  // The encoding name is matched case-insensitively, and base64 line breaks are skipped. In bodies
  // unpadded base64 is accepted, but non-canonical base64 leaves the body empty. A missing or
  // empty media type counts as text/plain. HTML is converted and then trimmed: "<p>Hi &amp;
  // bye</p><br>there" becomes "\nHi & bye\n\nthere" and then "Hi & bye\n\nthere". Other text types
  // give no body.
  const Case cases[] = {
      {"quoted-printable", "Content-Transfer-Encoding: quoted-printable\n\nx=3Dy caf=C3=A9 lo=\nng", "x=y caf\u00e9 long"},
      {"base64 padded", "Content-Transfer-Encoding: base64\n\naGVs\r\nbG8=\r\n", "hello"},
      {"base64 unpadded", "Content-Transfer-Encoding: BASE64\n\naGVsbG8\n", "hello"},
      {"base64 non-canonical gives empty", "Content-Transfer-Encoding: base64\n\naGVsbG9=\n", ""},
      {"charset parameter", "Content-Type: text/plain; charset=\"iso-8859-2\"\nContent-Transfer-Encoding: 8bit\n\n\xB1",
       "\u0105"},
      {"quoted-printable in latin-1", "Content-Type: text/plain; charset=latin1\nContent-Transfer-Encoding: quoted-printable\n\nn=E4",
       "n\u00e4"},
      {"no content type is text/plain", "\nplain", "plain"},
      {"empty media type is plain", "Content-Type: ; charset=utf-8\n\nplain", "plain"},
      {"html only", "Content-Type: text/html\n\n<p>Hi &amp; bye</p><br>there", "Hi & bye\n\nthere"},
      {"other text type dropped", "Content-Type: text/calendar\n\nBEGIN:VCALENDAR", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.rest).body, c.body) << c.name;
}

TEST(ParseEmail, MultipartWalk) {
  struct Case {
    const char* name;
    std::string rest;
    std::string body;
    std::uint64_t attachments;
  };
  const std::string html = "Content-Type: text/html\n\n<div>rich</div>";
  const std::string plain = "Content-Type: text/plain\n\nsimple";
  const std::string image = "Content-Type: image/png\nContent-Transfer-Encoding: base64\n\n!!not base64!!";
  const std::string attached_text = "Content-Type: text/plain\nContent-Disposition: ATTACHMENT; filename=a.txt\n\nfile";
  const std::string rfc822 = "Content-Type: message/rfc822\n\nFrom: x@y\n\ninner";
  // text/plain is chosen over text/html whatever their order. A part with no headers counts as
  // text/plain, and the first plain part wins. An image, an ATTACHMENT disposition and
  // message/rfc822 each count once without being decoded. With no boundary parameter nothing is
  // found. An unclosed last part runs to the end. "--xyz" also ends the first part, so the body is
  // just "one".
  const Case cases[] = {
      {"alternative prefers plain", multipart("alternative", "b1", {html, plain}), "simple", 0},
      {"html when no plain", multipart("alternative", "b1", {html}), "rich", 0},
      {"attachments counted", multipart("mixed", "b1", {image, attached_text, rfc822, plain}), "simple", 3},
      {"nested", multipart("mixed", "out", {multipart("alternative", "in", {plain, html}), image}), "simple", 1},
      {"first plain wins", multipart("mixed", "b", {"\nfirst", plain}), "first", 0},
      {"no boundary yields nothing", "Content-Type: multipart/mixed\n\n--x\n\nhidden\n--x--\n", "", 0},
      {"no parameters yields nothing", "Content-Type: multipart/mixed; \n\n--x\n\nhidden\n", "", 0},
      {"unclosed last part runs to the end", "Content-Type: multipart/mixed; boundary=x\n\n--x\n\nlast words", "last words", 0},
      {"boundary line prefix", "Content-Type: multipart/mixed; boundary=x\n\n--x trailing\n\none\n--xyz\n\ntwo\n--x--\n",
       "one", 0},
  };
  for (const Case& c : cases) {
    const ParsedEmail email = read(c.rest);
    EXPECT_EQ(email.body, c.body) << c.name;
    EXPECT_EQ(email.attachments, c.attachments) << c.name;
  }
}

// A part's body runs up to its next delimiter line and keeps the line breaks before it; only the
// later reply stripping trims them.
TEST(ParseEmail, PartKeepsTheLineBreakBeforeItsBoundary) {
  MimeWalkState state;
  walk_mime_part({{"content-type", "multipart/mixed; boundary=x"}}, "--x\n\nline\n\n--x--", 0, state);
  EXPECT_EQ(state.plain, "line\n\n");
}

// Multipart entities nested `levels` deep around one text part.
std::string nested(std::size_t levels) {
  std::string entity = "Content-Type: text/plain\n\ndeep";
  for (std::size_t i = levels; i > 0; --i) {
    const std::string b = fmt::format("b{}", i);
    entity = "Content-Type: multipart/mixed; boundary=" + b + "\n\n--" + b + "\n" + entity + "\n--" + b + "--\n";
  }
  return entity;
}

// With nine levels, the multipart entity at depth 8 is past kMaxMultipartDepth and counts as one
// attachment, so no text is reached.
TEST(ParseEmail, MultipartSplitToDepthSeven) {
  // The message itself is depth 0, so eight multipart levels reach the text part at depth 8.
  const ParsedEmail eight = read(nested(8));
  EXPECT_EQ(eight.body, "deep");
  EXPECT_EQ(eight.attachments, 0U);
  const ParsedEmail nine = read(nested(9));
  EXPECT_EQ(nine.body, "");
  EXPECT_EQ(nine.attachments, 1U);
}

// A byte-order mark and leading blank lines are skipped. The Sent time is read in the given zone:
// 3:15 PM Berlin is 1709561700. Without a Content-Type the pasted body is not transfer-decoded,
// while the same bytes in a file decode to "a=b". Sent may also use the RFC form. When both
// headers are present Date wins: 16:15 +0100 is 15:15 UTC, one hour after Sent. A missing or
// unreadable time rejects the paste.
TEST(ParsePastedEmail, SentHeaderAndRawBodyInTheUsersZone) {
  const auto berlin = find_time_zone("Europe/Berlin");
  ASSERT_TRUE(berlin);
  const std::string pasted =
      "\xEF\xBB\xBF  \n From: Ann <ann@x.org>\n"
      "Sent: Monday, March 4, 2024 3:15 PM\n"
      "Content-Transfer-Encoding: quoted-printable\n"
      "\n"
      "a=3Db\n";
  const auto email = parse_pasted_email(pasted, *berlin);
  ASSERT_TRUE(email);
  EXPECT_EQ(email->sent_at, 1709561700);
  EXPECT_EQ(email->body, "a=3Db");  // no Content-Type: taken as it stands
  const auto file = parse_email_bytes("From: Ann <ann@x.org>\nDate: Mon, 4 Mar 2024 15:15:00 +0100\n"
                                      "Content-Transfer-Encoding: quoted-printable\n\na=3Db\n");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->body, "a=b");

  const auto rfc_sent = parse_pasted_email("From: a@x.org\nSent: Mon, 4 Mar 2024 15:15:00 +0100\n\nhi", *berlin);
  ASSERT_TRUE(rfc_sent);
  EXPECT_EQ(rfc_sent->sent_at, 1709561700);
  const auto date_first = parse_pasted_email("From: a@x.org\nDate: Mon, 4 Mar 2024 16:15:00 +0100\nSent: 2024-03-04 15:15\n\nhi", *berlin);
  ASSERT_TRUE(date_first);
  EXPECT_EQ(date_first->sent_at, 1709561700 + 3600);
  EXPECT_FALSE(parse_pasted_email("From: a@x.org\nSent: sometime\n\nhi", *berlin));
  EXPECT_FALSE(parse_pasted_email("From: a@x.org\n\nhi", *berlin));
}

TEST(MimeHtmlToText, TagsLinesAndFewEntities) {
  struct Case {
    const char* name;
    std::string html;
    std::string text;
  };
  // p, li and div write a line break at both their opening and closing tags, and br at its tag.
  // Tag names ignore case and end at "/" or a space. Head, style and script content is skipped,
  // and head ends at any closing tag beginning "</head". An unclosed "<" or script drops the rest
  // of the text. Only six entities are decoded, in a single pass, so "&amp;lt;" stays "&lt;".
  const Case cases[] = {
      {"line tags open and close", "<P>a</p><LI>b<br/>c</li>", "\na\n\nb\nc\n"},
      {"other tags write nothing", "<b>bold</b> <a href=\"x\">link</a>", "bold link"},
      {"head style script skipped", "<head><title>t</title></head><style>p{}</style>x<SCRIPT>1<2</script>y", "xy"},
      {"head ends at header prefix", "<head>a</header>b", "b"},
      {"closing head alone is ordinary", "a</head>b", "ab"},
      {"unclosed angle drops the rest", "a<b", "a"},
      {"unclosed script drops the rest", "a<script>var x;", "a"},
      {"entities in order, once", "&nbsp;&lt;&gt;&quot;&#39;&amp;lt;&eacute;&#233;", " <>\"'&lt;&eacute;&#233;"},
      {"white space kept", "a  \n  b", "a  \n  b"},
      {"tag name ends at slash or space", "<br/><div class=x>a</div >", "\n\na\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(mime_html_to_text(c.html), c.text) << c.name;
}

}  // namespace
}  // namespace orvale::ingest
