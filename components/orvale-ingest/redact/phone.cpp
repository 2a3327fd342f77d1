/*
 * Decides which runs of digit groups are phone numbers for a region. parse_phone_lengths reads the
 * JSON table into each region's national lengths and optional trunk prefix, and phone_lengths
 * parses the built-in table once. phone_number_valid settles most candidates by digit count and
 * layout, and reads the region's plan only for the remaining 7 to 9 digit cases. phone_spans cuts
 * a pattern match into space-separated groups and offers runs of them to phone_number_valid,
 * longest first.
 */
#include "orvale-ingest/redact/phone.hpp"

#include <algorithm>

#include "orvale-ingest/base/stop_program.hpp"
#include "orvale-ingest/json/value.hpp"
#include "orvale-ingest/redact/word_boundary.hpp"
#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/pattern.hpp"

namespace orvale::ingest {

std::string_view built_in_phone_lengths_text() noexcept;

namespace {

constexpr std::size_t kPhoneRunDigits = 16;  // a run of groups stays below this many digits

std::size_t digit_count(std::string_view text) noexcept {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), is_ascii_digit));
}

const Pattern& local_number_pattern() {
  static const Pattern pattern("^[0-9]{3}[ .-][0-9]{4}$", "redaction pattern compiles");
  return pattern;
}

bool is_local_number(std::string_view candidate) {
  thread_local PatternMatcher matcher(local_number_pattern());
  const auto matched = matcher.match(candidate);
  if (!matched) stop_program("redaction pattern matches: " + matched.error().message);
  return *matched;
}

}  // namespace

// One malformed region fails the whole table. That happens when "lengths" is missing or is not an
// array, when a length is not of the PosInt kind or is above 64, or when a prefix is neither null
// nor a string.
std::optional<PhoneLengths> parse_phone_lengths(std::string_view json_text) {
  auto document = json::parse_json_value_text(json_text);
  if (!document) return std::nullopt;
  const auto* regions = document->find("regions");
  if (regions == nullptr || regions->as_object() == nullptr) return std::nullopt;
  PhoneLengths table;
  for (const auto& [code, value] : *regions->as_object()) {
    const auto* lengths = value.find("lengths");
    if (lengths == nullptr || lengths->as_array() == nullptr) return std::nullopt;
    PhonePlan plan;
    for (const json::JsonValue& length : *lengths->as_array()) {
      const auto* number = length.as_number();
      if (number == nullptr || number->kind != json::Number::Kind::PosInt || number->u > 64) return std::nullopt;
      plan.lengths.push_back(static_cast<std::uint32_t>(number->u));
    }
    if (const auto* prefix = value.find("national_prefix"); prefix != nullptr && !prefix->is_null()) {
      if (prefix->as_string() == nullptr) return std::nullopt;
      plan.national_prefix = std::string(*prefix->as_string());
    }
    table.emplace(std::string(code), std::move(plan));
  }
  return table;
}

const PhoneLengths& phone_lengths() {
  static const PhoneLengths table = [] {
    auto parsed = parse_phone_lengths(built_in_phone_lengths_text());
    if (!parsed) stop_program("phone-lengths.json parses");
    return std::move(*parsed);
  }();
  return table;
}

bool phone_number_valid(std::string_view candidate, std::string_view region) {
  const std::size_t digits = digit_count(candidate);
  // Example: "555-1234" has 7 digits, no "+" and fewer than 10, so the three-digits, separator,
  // four-digits layout accepts it before the table is read.
  if (digits < 7 || digits > 15) return false;
  if (digits >= 10) return true;
  if (digits >= 8 && candidate.starts_with('+')) return true;
  if (is_local_number(candidate)) return true;
  const PhoneLengths& table = phone_lengths();
  const auto plan = table.find(region);
  // A region the table lacks accepts any count of 7 to 9 digits.
  if (plan == table.end()) return true;
  const std::string all = ascii_digits_only(candidate);
  std::size_t national = all.size();
  // Both the length without the prefix and the full length are tried. With lengths {8} and prefix
  // "0", "012345678" counts as an 8-digit national number.
  if (plan->second.national_prefix && all.starts_with(*plan->second.national_prefix)) {
    national -= plan->second.national_prefix->size();
  }
  const auto& lengths = plan->second.lengths;
  return std::find(lengths.begin(), lengths.end(), national) != lengths.end() ||
         std::find(lengths.begin(), lengths.end(), all.size()) != lengths.end();
}

void phone_spans(std::string_view stretch, std::size_t begin, std::size_t end, std::string_view region,
                 std::vector<RedactionMatch>& out) {
  if (!boundary_before(stretch, begin) || !boundary_after(stretch, end)) return;
  struct Group {
    std::size_t begin;
    std::size_t end;
    std::size_t digits;
  };
  std::vector<Group> groups;
  // Each group runs from pos to the next space before end, or to end. Its digits are counted once
  // so that runs can be sized without rescanning.
  for (std::size_t pos = begin; pos <= end;) {
    const std::size_t space = std::min(stretch.substr(0, end).find(' ', pos), end);
    groups.push_back({pos, space, digit_count(stretch.substr(pos, space - pos))});
    pos = space + 1;
  }
  std::size_t o = 0;
  while (o < groups.size()) {
    std::size_t last = o;  // one past the run's last group
    // Groups join the run while the total stays below 16 digits: groups of 4, 4, 4 and 4 digits
    // give a run of the first three.
    std::size_t total = 0;
    while (last < groups.size() && total + groups[last].digits < kPhoneRunDigits) total += groups[last++].digits;
    bool found = false;
    // Shorter runs from the same first group are tried next. A match resumes the scan after its
    // last group; with no match the scan moves on by one group.
    for (std::size_t k = last; k > o && !found; --k) {
      const std::size_t from = groups[o].begin;
      const std::size_t to = groups[k - 1].end;
      if (phone_number_valid(stretch.substr(from, to - from), region)) {
        out.push_back({from, to, RedactionKind::phone});
        o = k;
        found = true;
      }
    }
    if (!found) ++o;
  }
}

}  // namespace orvale::ingest
