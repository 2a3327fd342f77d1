/*
 * Turns date text into UTC seconds. parse_email_date reads the header form: an optional weekday,
 * then day, abbreviated month, year, time and zone. parse_pasted_sent_time tries a fixed list of
 * pasted forms through match_form and reads the result in the given time zone. Both walk the text
 * with Cursor and build seconds through local_seconds. When a weekday is given, both refuse a date
 * whose weekday does not match.
 */
#include "orvale-ingest/sources/email/email_date.hpp"

#include <array>
#include <cstdint>

#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/utf8.hpp"
#include "orvale-ingest/time/calendar.hpp"

namespace orvale::ingest {
namespace {

constexpr std::array<std::string_view, 7> kWeekdays{"monday", "tuesday", "wednesday", "thursday",
                                                    "friday", "saturday", "sunday"};
constexpr std::array<std::string_view, 12> kMonths{"january", "february", "march",     "april",   "may",      "june",
                                                   "july",    "august",   "september", "october", "november", "december"};

// Monday is 0.
int weekday_of(std::int64_t local_seconds) {
  // floor_div sends negative seconds to earlier days. One second before the epoch is day -1, and
  // ((-1 % 7) + 7 + 3) % 7 = 2, Wednesday.
  const std::int64_t days = floor_div(local_seconds, 86400);
  return static_cast<int>(((days % 7) + 7 + 3) % 7);  // 1970-01-01 was a Thursday
}

// A cursor over ASCII-structured text.
struct Cursor {
  std::string_view text;
  std::size_t pos = 0;

  bool done() const { return pos >= text.size(); }
  bool is_digit() const { return !done() && text[pos] >= '0' && text[pos] <= '9'; }
  bool is_alpha() const {
    return !done() && ((text[pos] >= 'a' && text[pos] <= 'z') || (text[pos] >= 'A' && text[pos] <= 'Z'));
  }
  // Skips Unicode white space; true when there was some.
  bool skip_space() {
    const std::size_t start = pos;
    while (!done()) {
      const std::string_view rest = text.substr(pos);
      // trim_start measures the Unicode white space at `pos`. The loop ends once nothing more is
      // trimmed.
      const std::size_t kept = unicode::trim_start(rest).size();
      if (kept == rest.size()) break;
      pos = text.size() - kept;
    }
    return pos > start;
  }
  bool take(char c) {
    if (done() || text[pos] != c) return false;
    ++pos;
    return true;
  }
  // A run of min..max digits.
  std::optional<std::int64_t> number(std::size_t min, std::size_t max) {
    std::size_t n = 0;
    std::int64_t value = 0;
    // Reads at most `max` digits, then fails if fewer than `min` were read or another digit
    // follows. "123" read as 1..2 therefore fails instead of splitting.
    while (is_digit() && n < max) {
      value = value * 10 + (text[pos] - '0');
      ++pos;
      ++n;
    }
    if (n < min || is_digit()) return std::nullopt;
    return value;
  }
  std::string word() {
    const std::size_t start = pos;
    while (is_alpha()) ++pos;
    // Letters only, lower-cased. A word of zero letters comes back empty and matches no name.
    return lower_ascii(text.substr(start, pos - start));
  }
};

// The index of `word` among `names` by full name, or by its first three letters when `abbreviated`.
template <std::size_t N>
std::optional<int> name_index(const std::array<std::string_view, N>& names, std::string_view word, bool abbreviated) {
  for (std::size_t i = 0; i < N; ++i) {
    // With `abbreviated`, only an exact three-letter match counts: "sep" finds september, "sept"
    // finds nothing.
    if (abbreviated ? names[i].substr(0, 3) == word : names[i] == word) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::optional<std::int32_t> zone_offset(Cursor& c) {
  // A sign needs exactly four digits, hours then minutes. "+0530" gives 5 * 3600 + 30 * 60 =
  // 19800. Minutes above 59 fail.
  if (c.take('+') || (!c.done() && c.text[c.pos] == '-')) {
    const bool negative = c.take('-');
    const auto digits = c.number(4, 4);
    if (!digits || *digits % 100 > 59) return std::nullopt;
    const auto seconds = static_cast<std::int32_t>((*digits / 100) * 3600 + (*digits % 100) * 60);
    return negative ? -seconds : seconds;
  }
  const std::string name = c.word();
  // Named zones are lower-cased first, so "GMT" and "EST" match here.
  if (name == "ut" || name == "gmt") return 0;
  constexpr std::array<std::pair<std::string_view, int>, 8> kAmerican{
      {{"edt", -4}, {"est", -5}, {"cdt", -5}, {"cst", -6}, {"mdt", -6}, {"mst", -7}, {"pdt", -7}, {"pst", -8}}};
  for (const auto& [zone, hours] : kAmerican) {
    if (name == zone) return hours * 3600;
  }
  // Military letters: their meaning was misstated in RFC 822, so RFC 2822 reads them all as +0000.
  if (name.size() == 1 && name != "j") return 0;
  return std::nullopt;
}

// Two-digit years below 50 fall in the 2000s and the rest in the 1900s, so "49" gives 2049 and
// "99" gives 1999. Three digits add 1900, so "104" gives 2004.
std::int64_t full_year(std::int64_t value, std::size_t digits) {
  if (digits == 2) return value < 50 ? 2000 + value : 1900 + value;
  if (digits == 3) return 1900 + value;
  return value;
}

std::optional<std::int64_t> local_seconds(std::int64_t year, int month, std::int64_t day, std::int64_t hour,
                                          std::int64_t minute, std::int64_t second) {
  // Years above 32767 are refused before they are narrowed to 32 bits.
  if (year > 32767) return std::nullopt;
  // A leap second is built as :59 plus one, so 23:59:60 equals the next day's 00:00:00.
  const bool leap_second = second == 60;
  // `month` arrives 0-based, from name_index or %m minus one, and CivilTime takes it 1-based.
  const CivilTime t{static_cast<std::int32_t>(year), static_cast<unsigned>(month + 1), static_cast<unsigned>(day),
                    static_cast<unsigned>(hour), static_cast<unsigned>(minute),
                    static_cast<unsigned>(leap_second ? 59 : second)};
  const auto seconds = seconds_from_civil(t);
  if (!seconds) return std::nullopt;
  return *seconds + (leap_second ? 1 : 0);
}

// One pasted form, written with strftime's conversions: %A/%a weekday (full/abbreviated), %B/%b
// month, %d day, %Y year, %I hour 1-12, %H hour 0-23, %M minute, %m month number, %p AM or PM; a
// space stands for any run of white space; every other character is itself (ASCII case ignored).
std::optional<std::int64_t> match_form(std::string_view form, std::string_view text) {
  Cursor c{text};
  std::optional<int> weekday;
  int month = -1;
  std::int64_t day = 0, year = 0, hour = 0, minute = 0;
  std::optional<bool> pm;
  for (std::size_t i = 0; i < form.size(); ++i) {
    const char f = form[i];
    // A space in the form needs at least one white space character in the text.
    if (f == ' ') {
      if (!c.skip_space()) return std::nullopt;
      continue;
    }
    if (f != '%') {
      // One text byte is lower-cased and compared with the form character. That works because the
      // form's literals ("at", ",", ":", "-") are already lower-case.
      if (c.done() || lower_ascii(c.text.substr(c.pos, 1)) != std::string(1, f)) return std::nullopt;
      ++c.pos;
      continue;
    }
    // Every form here puts a conversion letter after each "%".
    const char conversion = form[++i];
    switch (conversion) {
      case 'A':
      case 'a':
        if (!(weekday = name_index(kWeekdays, c.word(), conversion == 'a'))) return std::nullopt;
        break;
      case 'B':
      case 'b': {
        const auto m = name_index(kMonths, c.word(), conversion == 'b');
        if (!m) return std::nullopt;
        month = *m;
        break;
      }
      case 'm': {
        const auto m = c.number(1, 2);
        if (!m || *m < 1 || *m > 12) return std::nullopt;
        month = static_cast<int>(*m - 1);
        break;
      }
      case 'd': {
        const auto d = c.number(1, 2);
        if (!d) return std::nullopt;
        day = *d;
        break;
      }
      case 'Y': {
        const auto y = c.number(4, 4);
        if (!y) return std::nullopt;
        year = *y;
        break;
      }
      case 'I':
      case 'H': {
        const auto h = c.number(1, 2);
        if (!h || (conversion == 'I' ? (*h < 1 || *h > 12) : *h > 23)) return std::nullopt;
        hour = *h;
        break;
      }
      case 'M': {
        const auto m = c.number(2, 2);
        if (!m || *m > 59) return std::nullopt;
        minute = *m;
        break;
      }
      case 'p': {
        const std::string w = c.word();
        if (w != "am" && w != "pm") return std::nullopt;
        pm = w == "pm";
        break;
      }
      default:
        return std::nullopt;
    }
  }
  // Text left over after the whole form has matched fails the form.
  if (!c.done()) return std::nullopt;
  // Converts to a 24-hour clock: 12 AM gives 0, 12 PM gives 12, 1 PM gives 13.
  if (pm) hour = (hour % 12) + (*pm ? 12 : 0);
  const auto seconds = local_seconds(year, month, day, hour, minute, 0);
  if (!seconds || (weekday && *weekday != weekday_of(*seconds))) return std::nullopt;
  return seconds;
}

}  // namespace

std::optional<UtcSecond> parse_email_date(std::string_view text) {
  // Everything from the first "(" on is dropped as a comment, including any text after its ")".
  if (const std::size_t comment = text.find('('); comment != std::string_view::npos) text = text.substr(0, comment);
  Cursor c{unicode::trim(text)};
  std::optional<int> weekday;
  if (c.is_alpha()) {
    const std::string name = c.word();
    // A weekday must be a three-letter abbreviation followed by a comma.
    if (name.size() != 3 || !(weekday = name_index(kWeekdays, name, true))) return std::nullopt;
    c.skip_space();
    if (!c.take(',')) return std::nullopt;
    c.skip_space();
  }
  const auto day = c.number(1, 2);
  if (!day || !c.skip_space()) return std::nullopt;
  const std::string month_name = c.word();
  const auto month = month_name.size() == 3 ? name_index(kMonths, month_name, true) : std::nullopt;
  if (!month || !c.skip_space()) return std::nullopt;
  const std::size_t year_start = c.pos;
  // Two to nine digits are accepted, and the digit count picks the century rule in full_year.
  const auto year_value = c.number(2, 9);
  if (!year_value) return std::nullopt;
  const auto year = full_year(*year_value, c.pos - year_start);
  if (!c.skip_space()) return std::nullopt;
  const auto hour = c.number(1, 2);
  c.skip_space();
  // White space is allowed on both sides of ":".
  if (!hour || *hour > 23 || !c.take(':')) return std::nullopt;
  c.skip_space();
  const auto minute = c.number(2, 2);
  if (!minute || *minute > 59) return std::nullopt;
  std::int64_t second = 0;
  // Seconds are optional. Without a ":", the position is rewound so the white space skipped while
  // looking for it is read again before the zone.
  const std::size_t before_seconds = c.pos;
  c.skip_space();
  if (c.take(':')) {
    c.skip_space();
    const auto s = c.number(2, 2);
    if (!s || *s > 60) return std::nullopt;
    second = *s;
  } else {
    c.pos = before_seconds;
  }
  c.skip_space();
  const auto offset = zone_offset(c);
  c.skip_space();
  if (!offset || !c.done()) return std::nullopt;
  const auto local = local_seconds(year, *month, *day, *hour, *minute, second);
  if (!local || (weekday && *weekday != weekday_of(*local))) return std::nullopt;
  // The zone offset is subtracted, so 12:00 at "+0200" gives 10:00 UTC.
  return *local - *offset;
}

std::optional<UtcSecond> parse_pasted_sent_time(std::string_view text, const TimeZone& zone) {
  // Forms are tried in order, and the first that matches the whole trimmed text wins. Its local
  // time is then converted through `zone`.
  constexpr std::array<std::string_view, 5> kForms{"%A, %B %d, %Y %I:%M %p", "%A, %B %d, %Y at %I:%M %p",
                                                   "%a, %b %d, %Y %I:%M %p", "%d %B %Y %H:%M", "%Y-%m-%d %H:%M"};
  text = unicode::trim(text);
  for (const std::string_view form : kForms) {
    if (const auto local = match_form(form, text)) return zone.to_utc(LocalSeconds{*local});
  }
  return std::nullopt;
}

}  // namespace orvale::ingest
