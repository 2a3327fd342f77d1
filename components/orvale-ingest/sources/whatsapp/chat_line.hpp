#pragma once
// The header of one line of a WhatsApp chat export: date, time and what follows them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

struct pcre2_real_match_data_8;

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

// The groups of one successful match over `subject` (byte offsets, as the engine reports them).
struct WhatsAppLineMatch {
  std::string_view subject;
  const std::size_t* offsets;  // two per group, group 0 first
  std::optional<std::string_view> group(int number) const;
};

// The group's digits read as a decimal number. The patterns allow at most four digits.
std::int32_t parse_whatsapp_line_number(const WhatsAppLineMatch& match, int group);

// Matches lines against one of the two header patterns, reusing its match state across lines. One
// matcher per thread; the compiled patterns themselves are shared by all.
class WhatsAppLineMatcher {
 public:
  explicit WhatsAppLineMatcher(bool dash_form);
  ~WhatsAppLineMatcher();
  WhatsAppLineMatcher(const WhatsAppLineMatcher&) = delete;
  WhatsAppLineMatcher& operator=(const WhatsAppLineMatcher&) = delete;

  // `line` holds no line feed; ill-formed UTF-8 never matches.
  std::optional<WhatsAppLine> match(std::string_view line);

 private:
  bool dash_form_;
  pcre2_real_match_data_8* data_;
};

// One line with the dash pattern when `dash_form` is set, else with the bracketed one.
std::optional<WhatsAppLine> match_whatsapp_line(std::string_view line, bool dash_form);

}  // namespace orvale::ingest
