/*
 * Checks the header matcher for the bracketed and dash forms of WhatsApp chat lines against a
 * table of lines. It compares every captured number, digit count, clock field, marker and
 * remaining text. It also checks that a too-small MatchLimits comes back as an error instead of as
 * a match or a non-match.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/sources/whatsapp/chat_line.hpp"

namespace orvale::ingest {
namespace {

// Defaulted equality lets a whole match, or its absence, be compared in one EXPECT_EQ. The digit
// counts record the width of the first and last date numbers: "03.04.2023" gives 2 and 4, and
// "2023-04-03" gives 4 and 2.
struct Fields {
  int first, middle, last, first_digits, last_digits, hour, minute, second;
  Meridiem meridiem;
  std::string_view rest;
  bool operator==(const Fields&) const = default;
};

void PrintTo(const Fields& f, std::ostream* os) {
  *os << f.first << "/" << f.middle << "/" << f.last << " (" << f.first_digits << "," << f.last_digits << ") " << f.hour
      << ":" << f.minute << ":" << f.second << " m" << static_cast<int>(f.meridiem) << " [" << f.rest << "]";
}

// The outer result is empty only on an engine error, which fails the test here; the inner one is
// empty when the line is no header. Both cases return nullopt, but the EXPECT_TRUE keeps an engine
// error from passing as "not a header".
std::optional<Fields> fields(std::string_view line, bool dash_form) {
  const auto matched = match_whatsapp_line(line, dash_form);
  EXPECT_TRUE(matched.has_value()) << line;
  if (!matched || !*matched) return std::nullopt;
  const WhatsAppLine* m = &**matched;
  return Fields{m->first, m->middle, m->last, m->first_digits, m->last_digits, m->hour, m->minute, m->second, m->meridiem, m->rest};
}

TEST(MatchWhatsAppLine, HeaderForms) {
  using M = Meridiem;
  struct Case {
    std::string_view line;
    bool dash_form;
    std::optional<Fields> expected;
  };
  // Absent seconds read as 0 and an absent marker as none. The rest after the header's space is
  // kept whole, a CR or " - " included. A leading multi-byte sequence is accepted before the
  // bracket, where a leading space is not.
  const std::vector<Case> cases{
      {"[1/2/23, 9:05:07 PM] Ann: Hi", false, Fields{1, 2, 23, 1, 2, 9, 5, 7, M::pm, "Ann: Hi"}},
      {"\xE2\x80\x8E[1/2/23, 9:05:07\xE2\x80\xAF" "am] Ann: Hi", false, Fields{1, 2, 23, 1, 2, 9, 5, 7, M::am, "Ann: Hi"}},
      {"[03.04.2023, 14:20:05] Ann: Hallo", false, Fields{3, 4, 2023, 2, 4, 14, 20, 5, M::none, "Ann: Hallo"}},
      {"[2023-04-03 14.20] Ann: x", false, Fields{2023, 4, 3, 4, 2, 14, 20, 0, M::none, "Ann: x"}},
      {"[1/2/23, 9:05 p.m.] Ann: Hi", false, Fields{1, 2, 23, 1, 2, 9, 5, 0, M::pm, "Ann: Hi"}},
      {"[1/2/23, 9:05PM] Ann: Hi", false, Fields{1, 2, 23, 1, 2, 9, 5, 0, M::pm, "Ann: Hi"}},
      {"[1/2/23, 9:05 AM] ", false, Fields{1, 2, 23, 1, 2, 9, 5, 0, M::am, ""}},
      {"03/04/2023, 14:20 - Ann: Hi", true, Fields{3, 4, 2023, 2, 4, 14, 20, 0, M::none, "Ann: Hi"}},
      {"3/4/23 2:20 pm - Ann: a - b", true, Fields{3, 4, 23, 1, 2, 2, 20, 0, M::pm, "Ann: a - b"}},
      {"\xE2\x80\x8E" "12-25-123, 0:00:59 - x", true, Fields{12, 25, 123, 2, 3, 0, 0, 59, M::none, "x"}},
      // A form's pattern does not take the other form's lines.
      {"03/04/2023, 14:20 - Ann: Hi", false, std::nullopt},
      {"[1/2/23, 9:05:07 PM] Ann: Hi", true, std::nullopt},
      {"[1/2/23 9:05:07 PM] Ann: Hi", false, Fields{1, 2, 23, 1, 2, 9, 5, 7, M::pm, "Ann: Hi"}},  // no comma
      // Not headers.
      {"[1/2/23,  9:05] Ann: Hi", false, std::nullopt},    // two spaces
      {"[1/2/23, 9:5] Ann: Hi", false, std::nullopt},      // one-digit minute
      {"[12345/2/23, 9:05] Ann: Hi", false, std::nullopt}, // five digits
      {"[1/123/23, 9:05] Ann: Hi", false, std::nullopt},
      {"[1/2/23, 9:05]Ann: Hi", false, std::nullopt},      // no space after the bracket
      {" [1/2/23, 9:05] Ann: Hi", false, std::nullopt},    // not at the start
      {"[1/2/23, 9:05 XM] Ann: Hi", false, std::nullopt},
      {"1/2/23, 9:05 -Ann: Hi", true, std::nullopt},
      {"[1\xEF\xBC\x8F" "2/23, 9:05] Ann", false, std::nullopt},  // a full-width solidus
      {"[1/2/23, 9:05] Ann: \xFF", false, std::nullopt},           // ill-formed UTF-8
      {"[1/2/23, 9:05] Ann: a\rb", false, Fields{1, 2, 23, 1, 2, 9, 5, 0, M::none, "Ann: a\rb"}},
  };
  for (const auto& c : cases) EXPECT_EQ(fields(c.line, c.dash_form), c.expected) << c.line;
}

TEST(MatchWhatsAppLine, AnEngineErrorIsNoAnswer) {
  for (const bool dash_form : {false, true}) {
    // A limit of 1 is too small for either pattern, so even a real header line yields the error
    // and no value.
    WhatsAppLineMatcher matcher(dash_form, MatchLimits{1});
    const auto result = matcher.match(dash_form ? "03/04/2023, 14:20 - Ann: Hi" : "[1/2/23, 9:05:07 PM] Ann: Hi");
    ASSERT_FALSE(result.has_value()) << dash_form;
    EXPECT_EQ(result.error().message, "match limit exceeded");
  }
}

}  // namespace
}  // namespace orvale::ingest
