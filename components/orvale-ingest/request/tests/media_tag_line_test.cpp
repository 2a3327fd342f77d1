/*
 * Checks how media_tag_line builds one line from a list of tags. Each tag is rendered by the given
 * function, and its quote is redacted for the region with the request's link notes and logged at
 * the given time. The quote is dropped when the tag's text would pass 220 characters. Rendered
 * tags are joined with single spaces while the line stays within 240 characters, stopping at the
 * first tag that does not fit, and the result is empty when no tag fits. Lengths count characters,
 * not bytes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orvale-ingest/request/media_tag_line.hpp"

namespace orvale::ingest {
namespace {

// Stand-ins for the tagger's record and its rendering.
struct Tag {
  std::string kind;
  std::vector<std::string> parts;
  std::optional<std::string> quote;
};

// Gives "[kind]" when there is nothing to show, otherwise "[kind: a, b]" with the quote in double
// quotes, after " - " when parts come before it; for example, kind meme, part cat and quote hi
// give "[meme: cat - "hi"]".
std::string render(const Tag& tag, bool with_quote) {
  const bool quote = with_quote && tag.quote;
  if (tag.parts.empty() && !quote) return "[" + tag.kind + "]";
  std::string text = "[" + tag.kind + ": ";
  for (std::size_t i = 0; i < tag.parts.size(); ++i) text += (i ? ", " : "") + tag.parts[i];
  if (quote) text += (tag.parts.empty() ? "\"" : " - \"") + *tag.quote + "\"";
  return text + "]";
}

// Passes region GB and 220 as the limit on one tag's text; the log is shared so each test can
// check it or clear it between calls.
std::optional<std::string> line_of(const std::vector<Tag>& tags, RedactionLog& log, UtcSecond at = 1000,
                                   const UrlNotes& notes = {}) {
  return media_tag_line(std::span<const Tag>(tags), render, "GB", notes, 220, at, log);
}

// A tag whose rendering has exactly `chars` characters, without quote.
Tag tag_of_length(std::size_t chars) { return Tag{"photo", {std::string(chars - 9, 'w')}, std::nullopt}; }

TEST(MediaTagLine, OneTagWithParts) {
  RedactionLog log;
  EXPECT_EQ(line_of({{"photo", {"beach", "two people"}, std::nullopt}}, log), "[photo: beach, two people]");
  EXPECT_TRUE(log.empty());
}

TEST(MediaTagLine, QuoteRedactedLoggedAndOnOneLine) {
  RedactionLog log;
  // The newline in the quote becomes a space in the line, and the email's log entry carries the
  // time passed here, 1234.
  const auto line = line_of({{"screenshot", {}, "write to\nann@x.org"}}, log, 1234);
  EXPECT_EQ(line, "[screenshot: \"write to [email]\"]");
  EXPECT_EQ(log, (RedactionLog{{{"ann@x.org", RedactionKind::email, std::nullopt}, 1234}}));
}

TEST(MediaTagLine, RedactsForTheRegionWithTheRequestsLinkNotes) {
  RedactionLog log;
  const std::string link = "https://youtu.be/abc?t=4";
  // The note keyed by the exact link text replaces the link in the rendered quote and is also
  // stored with the link's log entry.
  const UrlNotes notes{{link, "\"Song\" by Band"}};
  // Seven digits are a phone number in GB, whose numbers may have 7 digits.
  EXPECT_EQ(line_of({{"photo", {}, "call 7946095 " + link}}, log, 7, notes),
            "[photo: \"call [phone] [url: YouTube video \"Song\" by Band]\"]");
  // Entries follow the order of the matches in the quote: the phone number first, then the link.
  EXPECT_EQ(log, (RedactionLog{{{"7946095", RedactionKind::phone, std::nullopt}, 7},
                               {{link, RedactionKind::url, "\"Song\" by Band"}, 7}}));
}

TEST(MediaTagLine, LongTagLosesItsQuote) {
  const Tag base{"meme", {"cat"}, std::nullopt};
  // "[meme: cat]" is eleven characters, so the 220-character limit leaves 209 for the quote and
  // its five added characters.
  const std::size_t without_quote = render(base, false).size();  // "[meme: cat]"
  // " - \"" and "\"" add five characters to the quote.
  Tag exact = base;
  // 204 q's make exactly 220 characters, which is still kept with the quote.
  exact.quote = std::string(220 - without_quote - 5, 'q');
  ASSERT_EQ(render(exact, true).size(), 220U);
  RedactionLog log;
  EXPECT_EQ(line_of({exact}, log), render(exact, true));

  Tag over = base;
  // One more q gives 221 characters, so the tag is rendered as if it had no quote.
  over.quote = std::string(220 - without_quote - 4, 'q');
  EXPECT_EQ(line_of({over}, log), "[meme: cat]");

  // The limit applies to the redacted text; matches found before the quote was dropped stay logged.
  Tag shortened_by_redaction = base;
  shortened_by_redaction.quote = "ann@x.org " + std::string(222 - without_quote - 5 - 10, 'q');
  ASSERT_EQ(render(shortened_by_redaction, true).size(), 222U);
  log.clear();
  EXPECT_EQ(line_of({shortened_by_redaction}, log)->size(), 220U);
  Tag still_over = base;
  // This one is 223 characters before redaction and 221 after, so the quote goes, yet the email
  // found in it stays as the one log entry.
  still_over.quote = "ann@x.org " + std::string(223 - without_quote - 5 - 10, 'q');
  log.clear();
  EXPECT_EQ(line_of({still_over}, log), "[meme: cat]");
  EXPECT_EQ(log.size(), 1U);
}

TEST(MediaTagLine, JoinedUpTo240Characters) {
  RedactionLog log;
  const Tag hundred = tag_of_length(100);
  ASSERT_EQ(render(hundred, false).size(), 100U);
  // 100 + 1 + 100 + 1 + 38 reaches 240, because the space before each later tag counts toward the
  // limit.
  const auto line = line_of({hundred, hundred, tag_of_length(38), tag_of_length(10)}, log);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->size(), 240U);  // the third fits exactly, the fourth would reach 251
  EXPECT_EQ(line_of({hundred, hundred, hundred, tag_of_length(10)}, log)->size(), 201U);  // nothing after the first miss
  EXPECT_EQ(line_of({hundred, tag_of_length(139)}, log)->size(), 240U);
  // 100, a space and 140 make 241, so only the first tag remains.
  EXPECT_EQ(line_of({hundred, tag_of_length(140)}, log)->size(), 100U);
}

TEST(MediaTagLine, NothingWhenNoTagFits) {
  RedactionLog log;
  EXPECT_EQ(line_of({}, log), std::nullopt);
  const Tag huge{"photo", {std::string(300, 'w')}, "q"};
  // The first tag is over the limit even without its quote, and because joining stops at the first
  // miss, the small tag after it is never tried.
  EXPECT_EQ(line_of({huge, tag_of_length(10)}, log), std::nullopt);
}

TEST(MediaTagLine, CountsCharactersNotBytes) {
  RedactionLog log;
  const Tag ascii = tag_of_length(100);
  Tag wide{"photo", {}, std::nullopt};
  std::string word;
  for (int i = 0; i < 130; ++i) word += "\u00e9";
  wide.parts.push_back(word);  // 139 characters in 269 bytes
  // 100 characters, a space and 139 characters make 240, which fits only because each é counts
  // once though it takes two bytes.
  EXPECT_EQ(line_of({ascii, wide}, log), render(ascii, false) + " " + render(wide, false));
  Tag quoted{"photo", {}, word + word.substr(0, 2 * 79)};  // 209 quoted characters: 220 in all
  EXPECT_EQ(line_of({quoted}, log), render(quoted, true));
}

}  // namespace
}  // namespace orvale::ingest
