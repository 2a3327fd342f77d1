#pragma once
// The header of one line of a WhatsApp chat export: date, time and what follows them.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>

#include "orvale-ingest/text/pattern.hpp"

namespace orvale::ingest {

enum class Meridiem : std::uint8_t { none, am, pm };

// The fields of a header as written; nothing is checked or converted yet.
struct WhatsAppLine {
  std::string_view rest;  // the sender label, ": " and the first line of the text
  std::int32_t first = 0;
  std::int32_t middle = 0;
  std::int32_t last = 0;
  std::uint8_t first_digits = 0;  // 1 to 4
  std::uint8_t last_digits = 0;
  std::int32_t hour = 0;
  std::int32_t minute = 0;
  std::int32_t second = 0;  // 0 when the header has no seconds
  Meridiem meridiem = Meridiem::none;
};

// The group's digits of the matcher's last match read as a decimal number (0 for a group that took
// no part). The patterns allow at most four digits.
std::int32_t parse_whatsapp_line_number(const PatternMatcher& match, int group);

// Matches lines against one of the two header patterns, reusing one match block across lines. One
// matcher per thread; the compiled patterns themselves are shared by all.
class WhatsAppLineMatcher {
 public:
  explicit WhatsAppLineMatcher(bool dash_form, MatchLimits limits = {});

  // `line` holds no line feed; ill-formed UTF-8 never matches. An error of the engine (a resource
  // limit) is no answer about the line, so it is never taken for "no header".
  std::expected<std::optional<WhatsAppLine>, PatternError> match(std::string_view line);

 private:
  PatternMatcher matcher_;
};

// One line with the dash pattern when `dash_form` is set, else with the bracketed one.
std::expected<std::optional<WhatsAppLine>, PatternError> match_whatsapp_line(std::string_view line, bool dash_form);

}  // namespace orvale::ingest
