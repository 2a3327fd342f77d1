#include "orvale-ingest/sources/whatsapp/chat_line.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <new>

#include "orvale-ingest/base/stop_program.hpp"

namespace orvale::ingest {
namespace {

// Groups 1 to 3 the date, 4 and 5 hour and minute, 6 optional seconds, 7 the letter of an optional
// AM/PM marker; 8, added by each form, the rest of the line.
#define ORVALE_WA_HEADER                                                                      \
  "([0-9]{1,4})[/.\\-]([0-9]{1,2})[/.\\-]([0-9]{1,4}),? ([0-9]{1,2})[:.]([0-9]{2})(?:[:.]([0-9]{2}))?" \
  "(?:[ \\x{202F}]?([AaPp])\\.?[Mm]\\.?)?"

constexpr std::string_view kDashPattern = "^\\x{200E}?" ORVALE_WA_HEADER " - (.*)$";
constexpr std::string_view kBracketedPattern = "^\\x{200E}?\\[" ORVALE_WA_HEADER "\\] (.*)$";

#undef ORVALE_WA_HEADER

constexpr int kRestGroup = 8;

pcre2_code* compile(std::string_view source) {
  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  if (context == nullptr) throw std::bad_alloc();
  // The dot stops at a line feed only, whatever newline convention the library was built with.
  pcre2_set_newline(context, PCRE2_NEWLINE_LF);
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), PCRE2_UTF, &error,
                                   &offset, context);
  pcre2_compile_context_free(context);
  if (code == nullptr) stop_program("WhatsApp line pattern compiles");
  // Without JIT on this machine the interpreter runs the same pattern, only slower.
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
  return code;
}

// Compiled once on first use and then only read, from any thread; they live as long as the process.
const pcre2_code* pattern(bool dash_form) {
  static const pcre2_code* const dash = compile(kDashPattern);
  static const pcre2_code* const bracketed = compile(kBracketedPattern);
  return dash_form ? dash : bracketed;
}

std::uint8_t digit_count(const WhatsAppLineMatch& match, int group) {
  return static_cast<std::uint8_t>(match.group(group)->size());
}

}  // namespace

std::optional<std::string_view> WhatsAppLineMatch::group(int number) const {
  const std::size_t begin = offsets[2 * number];
  if (begin == PCRE2_UNSET) return std::nullopt;
  return subject.substr(begin, offsets[2 * number + 1] - begin);
}

std::int32_t parse_whatsapp_line_number(const WhatsAppLineMatch& match, int group) {
  std::int32_t value = 0;
  for (const char c : match.group(group).value_or(std::string_view{})) value = value * 10 + (c - '0');
  return value;
}

WhatsAppLineMatcher::WhatsAppLineMatcher(bool dash_form)
    : dash_form_(dash_form), data_(pcre2_match_data_create_from_pattern(pattern(dash_form), nullptr)) {
  if (data_ == nullptr) throw std::bad_alloc();
}

WhatsAppLineMatcher::~WhatsAppLineMatcher() { pcre2_match_data_free(data_); }

std::optional<WhatsAppLine> WhatsAppLineMatcher::match(std::string_view line) {
  const int rc = pcre2_match(pattern(dash_form_), reinterpret_cast<PCRE2_SPTR>(line.data()), line.size(), 0, 0,
                             data_, nullptr);
  // No match; ill-formed UTF-8 or a resource limit on one line is no header either.
  if (rc <= 0) return std::nullopt;
  const WhatsAppLineMatch m{line, pcre2_get_ovector_pointer(data_)};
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

std::optional<WhatsAppLine> match_whatsapp_line(std::string_view line, bool dash_form) {
  WhatsAppLineMatcher matcher(dash_form);
  return matcher.match(line);
}

}  // namespace orvale::ingest
