#pragma once
// The ordered rule set of the redaction: each rule a compiled pattern and the check that turns one
// of its matches into spans to redact or to protect.
#include <cstddef>
#include <deque>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/redact/placeholder.hpp"
#include "orvale-ingest/text/pattern.hpp"

namespace orvale::ingest {

// One span a check gives, in byte offsets of the stretch scanned: redacted as its kind, or
// protected (no kind): kept as it is and hidden from every later rule.
struct RedactionMatch {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::optional<RedactionKind> kind;
  bool operator==(const RedactionMatch&) const = default;
};

// Gives the spans of one match of the rule's pattern in `stretch`, in text order, each inside the
// match; the matcher holds the match and its groups.
using RedactionCheck = void (*)(std::string_view stretch, const PatternMatcher& match, std::string_view region,
                                std::vector<RedactionMatch>& out);

// What a stretch must hold for a rule's check to give any span at all.
enum class Needs : std::uint8_t { nothing, digit };  // digit: an ASCII digit

struct RedactionRule {
  RedactionRule(std::string_view name, std::string_view source, RedactionCheck check, Needs needs,
                bool (*may_give_spans)(std::string_view stretch) noexcept);

  std::string_view name;
  std::string_view source;  // as written; "(?i-u:" groups made explicit ASCII classes for PCRE2
  Pattern pattern;
  RedactionCheck check;
  Needs needs;
  // False only where the check can give no span in the stretch whatever the pattern matches (no
  // "@" for the e-mail rule), so the stretch need not be searched at all.
  bool (*may_give_spans)(std::string_view stretch) noexcept;
};

// The 20 rules in the order they run, compiled once on first use; a pattern that does not compile
// stops the program with "redaction pattern compiles".
const std::deque<RedactionRule>& redaction_rules();

// How many times the rule set has been built (once per process).
std::size_t redaction_rule_builds() noexcept;

// The pattern with every "(?i-u:...)" group made case-insensitive for ASCII letters by explicit
// classes ("[hH][tT]...", "[a-zA-Z0-9]"): PCRE2 has no ASCII-only caseless mode, and its Unicode
// folding would let the Kelvin sign match "k".
std::string ascii_caseless_groups(std::string_view source);

// The card number check: every group of the run (split at spaces and hyphens) at least 3
// characters, and the digits pass the Luhn test.
bool luhn_valid(std::string_view digits, std::string_view run_text) noexcept;

// The ISO 13616 check of an IBAN's letters and digits: country letters, two check digits, and a
// remainder of 1 modulo 97 after moving the first four characters to the end.
bool iban_valid(std::string_view characters, std::string_view run_text) noexcept;

}  // namespace orvale::ingest
