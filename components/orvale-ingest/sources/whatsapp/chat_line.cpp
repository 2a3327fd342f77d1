#include "orvale-ingest/sources/whatsapp/chat_line.hpp"

namespace orvale::ingest {
namespace {

// Groups 1 to 3 the date, 4 and 5 hour and minute, 6 optional seconds, 7 the letter of an optional
// AM/PM marker; 8, added by each form, the rest of the line. "(*LF)": the dot stops at a line feed
// only, whatever newline convention the library was built with, so a lone carriage return inside
// a line is text.
#define ORVALE_WA_HEADER                                                                      \
  "([0-9]{1,4})[/.\\-]([0-9]{1,2})[/.\\-]([0-9]{1,4}),? ([0-9]{1,2})[:.]([0-9]{2})(?:[:.]([0-9]{2}))?" \
  "(?:[ \\x{202F}]?([AaPp])\\.?[Mm]\\.?)?"

constexpr std::string_view kDashPattern = "(*LF)^\\x{200E}?" ORVALE_WA_HEADER " - (.*)$";
constexpr std::string_view kBracketedPattern = "(*LF)^\\x{200E}?\\[" ORVALE_WA_HEADER "\\] (.*)$";

#undef ORVALE_WA_HEADER

constexpr int kRestGroup = 8;

// Compiled once on first use and then only read, from any thread.
const Pattern& pattern(bool dash_form) {
  static const Pattern dash(kDashPattern, "WhatsApp dash line pattern compiles");
  static const Pattern bracketed(kBracketedPattern, "WhatsApp bracketed line pattern compiles");
  return dash_form ? dash : bracketed;
}

std::uint8_t digit_count(const PatternMatcher& match, int group) {
  return static_cast<std::uint8_t>(match.group(static_cast<std::size_t>(group))->size());
}

}  // namespace

std::int32_t parse_whatsapp_line_number(const PatternMatcher& match, int group) {
  std::int32_t value = 0;
  for (const char c : match.group(static_cast<std::size_t>(group)).value_or(std::string_view{})) {
    value = value * 10 + (c - '0');
  }
  return value;
}

WhatsAppLineMatcher::WhatsAppLineMatcher(bool dash_form, MatchLimits limits) : matcher_(pattern(dash_form), limits) {}

std::expected<std::optional<WhatsAppLine>, PatternError> WhatsAppLineMatcher::match(std::string_view line) {
  const auto found = matcher_.match(line);
  if (!found) return std::unexpected(found.error());
  if (!*found) return std::optional<WhatsAppLine>{};
  const PatternMatcher& m = matcher_;
  WhatsAppLine out;
  out.first = parse_whatsapp_line_number(m, 1);
  out.middle = parse_whatsapp_line_number(m, 2);
  out.last = parse_whatsapp_line_number(m, 3);
  out.first_digits = digit_count(m, 1);
  out.last_digits = digit_count(m, 3);
  out.hour = parse_whatsapp_line_number(m, 4);
  out.minute = parse_whatsapp_line_number(m, 5);
  out.second = parse_whatsapp_line_number(m, 6);
  if (const auto letter = m.group(7)) out.meridiem = ((*letter)[0] | 0x20) == 'p' ? Meridiem::pm : Meridiem::am;
  out.rest = *m.group(kRestGroup);
  return out;
}

std::expected<std::optional<WhatsAppLine>, PatternError> match_whatsapp_line(std::string_view line, bool dash_form) {
  WhatsAppLineMatcher matcher(dash_form);
  return matcher.match(line);
}

}  // namespace orvale::ingest
