/*
 * Parses export timestamps and formats UTC seconds. A Cursor reads fixed-width fields left to
 * right; date_and_time reads the date and time that both forms share. parse_with_offset then reads
 * a fraction, an offset and an annotation, while parse_plain_utc strips " UTC" suffixes and reads
 * the rest as UTC with a signed year. Both convert through seconds_from_civil, which checks that
 * the date exists, and in_range refuses instants outside kEarliestTimestamp to kLatestTimestamp.
 */
#include "orvale-ingest/time/export_time.hpp"

#include <fmt/format.h>

#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/time/calendar.hpp"

namespace orvale::ingest {
namespace {

// A left-to-right reader of fixed-width fields.
class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}
  bool done() const { return i_ == s_.size(); }
  std::string_view rest() const { return s_.substr(i_); }
  bool eat(char c) {
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  bool eat_any(std::string_view chars) {
    if (i_ < s_.size() && chars.find(s_[i_]) != std::string_view::npos) {
      ++i_;
      return true;
    }
    return false;
  }
  std::optional<char> peek() const { return i_ < s_.size() ? std::optional(s_[i_]) : std::nullopt; }
  // Exactly `n` ASCII digits.
  std::optional<unsigned> digits(std::size_t n) {
    // i_ never passes the end, so the subtraction cannot wrap; a short input fails before any
    // digit is read.
    if (s_.size() - i_ < n) return std::nullopt;
    unsigned v = 0;
    for (std::size_t k = 0; k < n; ++k) {
      const char c = s_[i_ + k];
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + static_cast<unsigned>(c - '0');
    }
    // The position moves only on success, so a failed read leaves the cursor where it was.
    i_ += n;
    return v;
  }
  std::size_t skip_digits() {
    const std::size_t start = i_;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
    return i_ - start;
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

std::optional<UtcSecond> in_range(std::optional<std::int64_t> seconds) {
  // A missing value from seconds_from_civil passes through as none.
  if (!seconds || *seconds < kEarliestTimestamp || *seconds > kLatestTimestamp) return std::nullopt;
  return seconds;
}

// YYYY-MM-DD, one of `separators`, HH:MM:SS; the fields are checked by the caller.
std::optional<CivilTime> date_and_time(Cursor& in, std::string_view separators, bool signed_year) {
  CivilTime t;
  bool negative = false;
  // Only the plain form takes a leading '-'; the year still has exactly four digits, so -9999 to
  // 9999 is all it can hold.
  if (signed_year) negative = in.eat('-');
  const auto year = in.digits(4);
  if (!year || !in.eat('-')) return std::nullopt;
  const auto month = in.digits(2);
  if (!month || !in.eat('-')) return std::nullopt;
  const auto day = in.digits(2);
  if (!day || !in.eat_any(separators)) return std::nullopt;
  const auto hour = in.digits(2);
  if (!hour || !in.eat(':')) return std::nullopt;
  const auto minute = in.digits(2);
  if (!minute || !in.eat(':')) return std::nullopt;
  const auto second = in.digits(2);
  if (!second) return std::nullopt;
  t.year = negative ? -static_cast<std::int32_t>(*year) : static_cast<std::int32_t>(*year);
  t.month = *month;
  t.day = *day;
  t.hour = *hour;
  t.minute = *minute;
  t.second = *second;
  return t;
}

std::optional<UtcSecond> parse_with_offset(std::string_view text) {
  Cursor in(text);
  // "Tt " lets a T, a t or one space separate date and time; no sign is allowed on the year here.
  auto t = date_and_time(in, "Tt ", false);
  if (!t) return std::nullopt;
  // RFC 3339 allows a leap second; the timestamp keeps the last ordinary second of that minute.
  if (t->second == 60) t->second = 59;
  // A fraction of 1 to 9 digits is read and dropped, never rounded: .999 stays in the same second,
  // while a '.' with no digit is refused.
  if (in.eat('.') || in.eat(',')) {
    const std::size_t n = in.skip_digits();
    if (n == 0 || n > 9) return std::nullopt;
  }
  std::int64_t offset = 0;
  if (in.eat('Z') || in.eat('z')) {
  } else if (const auto sign = in.peek(); sign == '+' || sign == '-') {
    in.eat(*sign);
    const auto hours = in.digits(2);
    if (!hours) return std::nullopt;
    // The colon is optional, so +02:00 and +0200 both read, but +02 fails because the minutes are
    // required.
    in.eat(':');
    const auto minutes = in.digits(2);
    // Hours above 23 are refused, so any offset is under a day, which is what the timestamp range
    // allows for.
    if (!minutes || *hours > 23 || *minutes > 59) return std::nullopt;
    offset = static_cast<std::int64_t>(*hours * 3600 + *minutes * 60);
    if (*sign == '-') offset = -offset;
  } else {
    return std::nullopt;
  }
  if (in.eat('[')) {
    const std::string_view rest = in.rest();
    // After '[' there must be at least one character and then a single ']' that ends the text;
    // what lies between is not read.
    if (rest.size() < 2 || rest.back() != ']' || rest.find(']') != rest.size() - 1) return std::nullopt;
  } else if (!in.done()) {
    return std::nullopt;
  }
  // seconds_from_civil refuses second 60, which is why the leap second was turned into 59 above.
  const auto local = seconds_from_civil(*t);
  if (!local) return std::nullopt;
  // Subtracting the offset turns local into UTC: 08:07:08+02:00 is 08:07:08 minus 7200 s, that is
  // 06:07:08Z.
  return in_range(*local - offset);
}

std::optional<UtcSecond> parse_plain_utc(std::string_view text) {
  constexpr std::string_view kSuffix = " UTC";
  while (text.ends_with(kSuffix)) text.remove_suffix(kSuffix.size());
  text = unicode::trim(text);
  Cursor in(text);
  const auto t = date_and_time(in, " ", true);
  if (!t || !in.done()) return std::nullopt;
  if (t->year < -9999 || t->year > 9999) return std::nullopt;
  return in_range(seconds_from_civil(*t));
}

}  // namespace

std::optional<UtcSecond> parse_export_time(std::string_view text) {
  text = unicode::trim(text);
  // The offset form is tried first; the plain UTC form is tried only when it fails.
  if (auto at = parse_with_offset(text)) return at;
  return parse_plain_utc(text);
}

std::optional<UtcSecond> parse_rfc3339_time(std::string_view text) { return parse_with_offset(unicode::trim(text)); }

std::string format_utc_seconds(UtcSecond at) {
  // The fallback text is also what year 0's first second formats as, so it alone does not mark an
  // error.
  if (at < kEarliestTimestamp || at > kLatestTimestamp) return "0000-01-01T00:00:00Z";
  const CivilTime t = civil_from_seconds(at);
  // Years before 0 carry their sign before four digits.
  return fmt::format("{}{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", t.year < 0 ? "-" : "", t.year < 0 ? -t.year : t.year,
                     t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace orvale::ingest
