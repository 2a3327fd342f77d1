// The rules' PCRE2 patterns against an independent engine: raw_matches.json holds the matches that
// Python's `re` finds with each rule's pattern as written (see raw_matches.py).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orvale-ingest/json/value.hpp"
#include "orvale-ingest/redact/redact.hpp"
#include "orvale-ingest/redact/rules.hpp"

namespace orvale::ingest {
namespace {

std::string fixture() {
  std::ifstream in(ORVALE_SOURCE_DIR "/components/orvale-ingest/redact/tests/raw_matches.json", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(RedactionPatterns, RawMatchesAgreeWithPythonRe) {
  const auto document = json::parse_json_value_text(fixture());
  ASSERT_TRUE(document) << document.error().text();
  const auto* cases = document->find("cases");
  ASSERT_TRUE(cases != nullptr && cases->as_array() != nullptr);
  ASSERT_GE(cases->as_array()->size(), 1000U);
  const auto& rules = redaction_rules();
  std::vector<std::size_t> matched(rules.size(), 0);
  for (const json::JsonValue& c : *cases->as_array()) {
    const std::string_view text = *c.find("text")->as_string();
    const auto& expected = *c.find("matches")->as_array();
    ASSERT_EQ(expected.size(), rules.size());
    for (std::size_t r = 0; r < rules.size(); ++r) {
      std::vector<std::pair<std::uint64_t, std::uint64_t>> want;
      for (const json::JsonValue& m : *expected[r].as_array()) {
        want.emplace_back((*m.as_array())[0].as_number()->u, (*m.as_array())[1].as_number()->u);
      }
      std::vector<std::pair<std::uint64_t, std::uint64_t>> got;
      PatternMatcher matcher(rules[r].pattern);
      for (std::size_t pos = 0; pos < text.size();) {
        const auto found = matcher.match(text, pos);
        ASSERT_TRUE(found.has_value()) << found.error().message;
        if (!*found) break;
        const std::string_view whole = *matcher.group(0);
        const auto begin = static_cast<std::uint64_t>(whole.data() - text.data());
        got.emplace_back(begin, begin + whole.size());
        pos = begin + whole.size();
      }
      EXPECT_EQ(got, want) << rules[r].name << ": " << text;
      matched[r] += got.empty() ? 0 : 1;
    }
  }
  // The corpus reaches every rule.
  for (std::size_t r = 0; r < rules.size(); ++r) EXPECT_GE(matched[r], 5U) << rules[r].name;
}

// The whole rule set over the same corpus, in several regions: each hit is a piece of the text,
// in order, and the result is the text with each piece replaced by its placeholder.
TEST(RedactText, CorpusTextsRebuildFromTheirHits) {
  const auto document = json::parse_json_value_text(fixture());
  ASSERT_TRUE(document);
  std::size_t hits = 0;
  for (const json::JsonValue& c : *document->find("cases")->as_array()) {
    const std::string_view text = *c.find("text")->as_string();
    for (const std::string_view region : {"US", "GB", "ZZ"}) {
      const RedactedText out = redact_text(text, region);
      std::string rebuilt;
      std::size_t pos = 0;
      std::size_t out_pos = 0;
      for (const RedactionHit& hit : out.hits) {
        // The text between hits comes through unchanged, then the placeholder (the same piece may
        // also stand unredacted earlier, so each place it stands is tried).
        const std::string placeholder = redaction_placeholder(hit);
        std::size_t at = text.find(hit.original, pos);
        for (; at != std::string_view::npos; at = text.find(hit.original, at + 1)) {
          const std::string_view between = text.substr(pos, at - pos);
          if (std::string_view(out.text).substr(out_pos, between.size()) == between &&
              std::string_view(out.text).substr(out_pos + between.size(), placeholder.size()) == placeholder) {
            break;
          }
        }
        ASSERT_NE(at, std::string_view::npos) << region << " " << text << " -> " << out.text;
        out_pos += at - pos + placeholder.size();
        pos = at + hit.original.size();
      }
      EXPECT_EQ(out.text.substr(out_pos), text.substr(pos)) << text;
      hits += out.hits.size();
    }
  }
  EXPECT_GT(hits, 1000U);
}

TEST(RedactionPatterns, CaselessGroupsBecomeAsciiClasses) {
  EXPECT_EQ(ascii_caseless_groups(R"(a(?i-u:b[a-z0-9-]\.(?:x|[cs]))c)"), R"(a(?:[bB][a-zA-Z0-9-]\.(?:[xX]|[cCsS]))c)");
  EXPECT_EQ(ascii_caseless_groups(R"([^a-z](?i-u:[^a-z ]))"), R"([^a-z](?:[^a-zA-Z ]))");
  // The Kelvin sign folds to "k" under Unicode rules, never here.
  static const Pattern pin(ascii_caseless_groups("(?i-u:pink)"), "test pattern compiles");
  EXPECT_TRUE(*pin.matches("PiNK"));
  EXPECT_FALSE(*pin.matches("pin\u212a"));
}

}  // namespace
}  // namespace orvale::ingest
