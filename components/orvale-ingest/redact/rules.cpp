/*
 * Builds the ordered redaction rules and the checks that turn a rule's pattern match into spans.
 * Each rule joins a compiled pattern, a check, a flag saying whether it needs a digit, and a cheap
 * prefilter. Before compiling, ascii_caseless_groups rewrites "(?i-u:" groups into explicit letter
 * classes, and leading_boundary_as_lookbehind turns a leading "(^|[^...])" into a lookbehind. Each
 * check reads match groups as offsets into the stretch and appends RedactionMatch spans; the date
 * checks append spans with no kind, which mark text to keep. redaction_rules builds the list once,
 * and luhn_valid and iban_valid are the checksums that scan_digit_runs applies.
 */
#include "orvale-ingest/redact/rules.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

#include "orvale-ingest/redact/digit_runs.hpp"
#include "orvale-ingest/redact/phone.hpp"
#include "orvale-ingest/redact/url.hpp"
#include "orvale-ingest/redact/word_boundary.hpp"
#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

constexpr std::string_view kDefect = "redaction pattern compiles";

using Span = std::pair<std::size_t, std::size_t>;

// Gives the offsets of capture group i from the start of stretch, or nothing when the group took
// no part. The pointer subtraction assumes the matcher's groups are views into stretch itself.
std::optional<Span> group_span(std::string_view stretch, const PatternMatcher& match, std::size_t i) {
  const auto group = match.group(i);
  if (!group) return std::nullopt;
  const auto begin = static_cast<std::size_t>(group->data() - stretch.data());
  return Span{begin, begin + group->size()};
}

// Relies on group 0 being set whenever the matcher has just matched.
Span whole(std::string_view stretch, const PatternMatcher& match) { return *group_span(stretch, match, 0); }

bool bounded(std::string_view stretch, Span span) noexcept {
  return boundary_before(stretch, span.first) && boundary_after(stretch, span.second);
}

std::size_t count_if_ascii(std::string_view text, bool (*test)(char) noexcept) noexcept {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), test));
}

bool has_ascii_digit(std::string_view text) noexcept {
  return std::any_of(text.begin(), text.end(), [](char c) { return is_ascii_digit(c); });
}

// Function-pointer forms of the character tests, declared noexcept to fit the parameter types of
// count_if_ascii and scan_digit_runs.
bool is_alnum(char c) noexcept { return is_ascii_letter(c) || is_ascii_digit(c); }
bool is_digit(char c) noexcept { return is_ascii_digit(c); }

// Compares the whole text, ignoring case, against a word already in lower case;
// starts_with_ascii_lower does the folding.
bool equals_ascii_lower(std::string_view text, std::string_view lower) noexcept {
  return text.size() == lower.size() && starts_with_ascii_lower(text, lower);
}

// `lower` holds a character that is no letter at `anchor`: found by memchr, then compared whole.
bool contains_ascii_lower(std::string_view text, std::string_view lower, std::size_t anchor) noexcept {
  for (std::size_t at = text.find(lower[anchor], anchor); at != std::string_view::npos;
       at = text.find(lower[anchor], at + 1)) {
    if (at - anchor + lower.size() <= text.size() && starts_with_ascii_lower(text.substr(at - anchor), lower)) {
      return true;
    }
  }
  return false;
}

// --- prefilters ---

bool always(std::string_view) noexcept { return true; }
// Prefilters run on a whole plain piece before its pattern does; false lets redact_text pass the
// piece on unscanned.
bool needs_at_sign(std::string_view stretch) noexcept { return stretch.find('@') != std::string_view::npos; }
bool needs_link_start(std::string_view stretch) noexcept {
  return stretch.find("://") != std::string_view::npos || contains_ascii_lower(stretch, "www.", 3);
}
// Both words must appear with a space on each side, just as kSpelledEmail writes them.
bool needs_spelled_at(std::string_view stretch) noexcept {
  return contains_ascii_lower(stretch, " at ", 0) && contains_ascii_lower(stretch, " dot ", 0);
}

// --- shared checks ---

void whole_match_span(std::string_view stretch, const PatternMatcher& match, RedactionKind kind,
                      std::vector<RedactionMatch>& out) {
  // The whole match is taken only when it lies between word boundaries, so a match inside a longer
  // word or number gives nothing.
  const Span span = whole(stretch, match);
  if (bounded(stretch, span)) out.push_back({span.first, span.second, kind});
}

// Adapts whole_match_span to the check signature, with the kind fixed at compile time and the
// region ignored.
template <RedactionKind Kind>
void whole_match_check(std::string_view stretch, const PatternMatcher& match, std::string_view,
                       std::vector<RedactionMatch>& out) {
  whole_match_span(stretch, match, Kind, out);
}

// The value group's span when the keyword group (2) is a whole word; the value is group 3.
std::optional<Span> labelled_value(std::string_view stretch, const PatternMatcher& match) {
  // For labelled patterns, group 2 is the label and group 3 the value. In "idea12345" the label
  // "id" is followed by a letter, so it fails the boundary test and no value is read.
  const auto keyword = group_span(stretch, match, 2);
  const auto value = group_span(stretch, match, 3);
  if (!keyword || !value || !bounded(stretch, *keyword)) return std::nullopt;
  return value;
}

// Records a span with no kind, which redact_text keeps as written so no later rule can take it.
// Protection is skipped when '-', '.' or '/' joins the date to further digits on either side. It
// is also skipped when a date of at most 8 characters with no time is followed by a space and two
// digits. For example, "01-02-03 4567" is left for the phone and card rules.
void protect_date(std::string_view s, Span span, std::vector<RedactionMatch>& out) {
  const auto [b, e] = span;
  if (!bounded(s, span)) return;
  const auto is_joiner = [](char c) { return c == '-' || c == '.' || c == '/'; };
  if (e + 1 < s.size() && is_joiner(s[e]) && is_ascii_digit(s[e + 1])) return;
  if (b >= 2 && is_joiner(s[b - 1]) && is_ascii_digit(s[b - 2])) return;
  if (e - b <= 8 && s.substr(b, e - b).find(':') == std::string_view::npos && e + 2 < s.size() && s[e] == ' ' &&
      is_ascii_digit(s[e + 1]) && is_ascii_digit(s[e + 2])) {
    return;
  }
  out.push_back({b, e, std::nullopt});
}

// Both separator groups must have matched and must hold the same text, so "2024-01/02" is not read
// as a date.
bool same_separators(std::string_view stretch, const PatternMatcher& match) {
  return match.group(1) == match.group(2) && group_span(stretch, match, 1) && group_span(stretch, match, 2);
}

// Hours at most 23 and minutes and seconds at most 59, from the fourth number on.
bool valid_time(const std::vector<std::uint32_t>& numbers) noexcept {
  // Example: "2024-05-06 24:00" gives 2024, 5, 6, 24 and 0, and fails on the hour at index 3.
  for (std::size_t i = 3; i < numbers.size(); ++i) {
    if (numbers[i] > (i == 3 ? 23u : 59u)) return false;
  }
  return true;
}

using Validator = bool (*)(std::string_view characters, std::string_view run_text) noexcept;

// Runs of the listed characters of a match that the validator accepts, longest first from each
// character that starts a word.
void scan_digit_runs(std::string_view s, Span match, bool (*in_class)(char) noexcept, std::size_t shortest,
                     std::size_t longest, Validator valid, RedactionKind kind, std::vector<RedactionMatch>& out) {
  // Records the position and character of each class member inside the match. A run's characters
  // can then go to the validator without separators, while its span still covers them.
  std::vector<std::size_t> at;
  std::string characters;
  for (std::size_t p = match.first; p < match.second; ++p) {
    if (in_class(s[p])) {
      at.push_back(p);
      characters.push_back(s[p]);
    }
  }
  const std::size_t count = at.size();
  // run_ok gives the validator the n class characters from index i, and also the written text from
  // the first of them to the last, separators included.
  const auto run_ok = [&](std::size_t i, std::size_t n) {
    return valid(std::string_view(characters).substr(i, n), s.substr(at[i], at[i + n - 1] + 1 - at[i]));
  };
  std::size_t i = 0;
  while (i < count) {
    // A run may start only where a word begins, and only when at least `shortest` characters
    // remain.
    if (!boundary_before(s, at[i]) || count - i < shortest) {
      ++i;
      continue;
    }
    std::size_t accepted = 0;
    // Tries lengths from the longest that fits down to one above shortest, each only if the run
    // ends at a word boundary. Example: with 16 card digits left, lengths 16, 15 and 14 are tried
    // here.
    for (std::size_t n = std::min(longest, count - i); n > shortest && accepted == 0; --n) {
      if (!boundary_after(s, at[i + n - 1] + 1)) continue;
      if (run_ok(i, n)) accepted = n;
    }
    // The shortest length is tried on its own because the loop above stops one length before it.
    if (accepted == 0 && boundary_after(s, at[i + shortest - 1] + 1) && run_ok(i, shortest)) accepted = shortest;
    if (accepted == 0) {
      ++i;
      continue;
    }
    out.push_back({at[i], at[i + accepted - 1] + 1, kind});
    // Scanning resumes after the accepted run, so the runs never overlap.
    i += accepted;
  }
}

// --- the rules' checks ---

void url_check(std::string_view s, const PatternMatcher& m, std::string_view, std::vector<RedactionMatch>& out) {
  // The match is cut to the length url_link_length gives, and only that cut link is tested for a
  // token and recorded; a link without a token stays in the text.
  const Span span = whole(s, m);
  const std::size_t length = url_link_length(s.substr(span.first, span.second - span.first));
  if (url_has_token(s.substr(span.first, length))) out.push_back({span.first, span.first + length, RedactionKind::url});
}

void email_check(std::string_view s, const PatternMatcher& m, std::string_view, std::vector<RedactionMatch>& out) {
  // Group 2 is the address without the character before it.
  if (const auto address = group_span(s, m, 2)) out.push_back({address->first, address->second, RedactionKind::email});
}

void spelled_email_check(std::string_view s, const PatternMatcher& m, std::string_view,
                         std::vector<RedactionMatch>& out) {
  const auto address = group_span(s, m, 2);
  // The spelled address must also end a word, so in "dot comma" the "com" ending gives nothing.
  if (address && boundary_after(s, address->second)) out.push_back({address->first, address->second, RedactionKind::email});
}

void iso_date_check(std::string_view s, const PatternMatcher& m, std::string_view, std::vector<RedactionMatch>& out) {
  if (!same_separators(s, m)) return;
  const Span span = whole(s, m);
  const auto n = number_runs(s.substr(span.first, span.second - span.first));
  // Example: "2024-13-01" has month 13, so it is not protected and its digits stay open to later
  // rules.
  if (n.size() < 3 || n[1] < 1 || n[1] > 12 || n[2] < 1 || n[2] > 31 || !valid_time(n)) return;
  protect_date(s, span, out);
}

void day_month_date_check(std::string_view s, const PatternMatcher& m, std::string_view,
                          std::vector<RedactionMatch>& out) {
  if (!same_separators(s, m)) return;
  const Span span = whole(s, m);
  const auto n = number_runs(s.substr(span.first, span.second - span.first));
  // Either of the first two numbers may be the month, so both must be 1 to 31 and the smaller at
  // most 12. "25/12/2024" passes; "25/13/2024" does not.
  if (n.size() < 3 || n[0] < 1 || n[0] > 31 || n[1] < 1 || n[1] > 31 || std::min(n[0], n[1]) > 12 || !valid_time(n)) {
    return;
  }
  protect_date(s, span, out);
}

void iban_check(std::string_view s, const PatternMatcher& m, std::string_view, std::vector<RedactionMatch>& out) {
  // Runs of 15 to 34 letters and digits inside the match, each checked with iban_valid.
  scan_digit_runs(s, whole(s, m), is_alnum, 15, 34, iban_valid, RedactionKind::bank, out);
}

void account_check(std::string_view s, const PatternMatcher& m, std::string_view, std::vector<RedactionMatch>& out) {
  const auto value = labelled_value(s, m);
  // The value needs at least six digits, and spaces and hyphens do not count: "account no
  // 12-34-56" is taken, and "account: 12-3-45" is not.
  if (value && count_if_ascii(s.substr(value->first, value->second - value->first), is_digit) >= 6) {
    out.push_back({value->first, value->second, RedactionKind::bank});
  }
}

void ssn_check(std::string_view s, const PatternMatcher& m, std::string_view, std::vector<RedactionMatch>& out) {
  const Span span = whole(s, m);
  // Example: "123-45-6789" is taken. An area of 000 or 666, a middle group of 00, a serial of
  // 0000, or mixed separators such as "123-45 6789" give nothing.
  if (!bounded(s, span) || !same_separators(s, m)) return;
  const std::string_view number = s.substr(span.first, span.second - span.first);
  const std::string_view area = number.substr(0, 3);
  if (area == "000" || area == "666" || number.substr(4, 2) == "00" || number.substr(7, 4) == "0000") return;
  out.push_back({span.first, span.second, RedactionKind::gov_id});
}

template <RedactionKind Kind>
void identifier_check(std::string_view s, const PatternMatcher& m, std::string_view, std::vector<RedactionMatch>& out) {
  const auto value = labelled_value(s, m);
  if (!value) return;
  const std::string_view text = s.substr(value->first, value->second - value->first);
  const std::size_t alnum = count_if_ascii(text, is_alnum);
  // The value needs 5 to 20 letters or digits, at least 2 of them digits, and must end a word.
  // "passport 123456789" passes; "policy number 1" does not.
  if (alnum < 5 || alnum > 20 || count_if_ascii(text, is_digit) < 2 || !boundary_after(s, value->second)) return;
  out.push_back({value->first, value->second, Kind});
}

void cued_secret_check(std::string_view s, const PatternMatcher& m, std::string_view, std::vector<RedactionMatch>& out) {
  const auto cue = group_span(s, m, 2);
  const auto value = group_span(s, m, 3);
  if (!cue || !value || !bounded(s, *cue)) return;
  // Trailing punctuation is dropped before the length test and the span is cut, so "password:
  // hunter2." takes "hunter2".
  std::string_view text = s.substr(value->first, value->second - value->first);
  while (!text.empty() && std::string_view(".,;!?)\"'").find(text.back()) != std::string_view::npos) text.remove_suffix(1);
  // The value's length is counted in code points, not bytes, and must be 3 to 64.
  const std::size_t length = utf8::count_code_points(text);
  if (length < 3 || length > 64) return;
  std::string_view between = s.substr(cue->second, value->first - cue->second);
  bool explicit_separator = between.find_first_of(":-=") != std::string_view::npos;
  while (!between.empty() && between.front() == ' ') between.remove_prefix(1);
  while (!between.empty() && between.back() == ' ') between.remove_suffix(1);
  // Without ':', '-', '=', "is" or "was" between the cue and the value, the value must hold a
  // digit. "pin 4821" is taken; "password reset" is not.
  explicit_separator = explicit_separator || equals_ascii_lower(between, "is") || equals_ascii_lower(between, "was");
  if (!explicit_separator && !has_ascii_digit(text)) return;
  out.push_back({value->first, value->first + text.size(), RedactionKind::secret});
}

void card_check(std::string_view s, const PatternMatcher& m, std::string_view, std::vector<RedactionMatch>& out) {
  // Runs of 13 to 19 digits inside the match, each checked with luhn_valid.
  scan_digit_runs(s, whole(s, m), is_digit, 13, 19, luhn_valid, RedactionKind::card, out);
}

void phone_check(std::string_view s, const PatternMatcher& m, std::string_view region, std::vector<RedactionMatch>& out) {
  const Span span = whole(s, m);
  phone_spans(s, span.first, span.second, region, out);
}

void po_box_check(std::string_view s, const PatternMatcher& m, std::string_view, std::vector<RedactionMatch>& out) {
  const auto box = group_span(s, m, 2);
  // Group 2 is the box label together with its number, taken only when the number ends a word.
  if (box && boundary_after(s, box->second)) out.push_back({box->first, box->second, RedactionKind::address});
}

// --- the patterns, as written ---
//
// A repetition that ends a pattern is made possessive ("*+", "{12,}+"): nothing after it can make
// it give anything back, so the match is the same, and the engine need not keep a backtracking point
// per repetition (thousands on a hostile text, beyond the JIT stack).

// Rule 1: a scheme or "www." and everything up to white space, "<", ">" or a double quote.
constexpr std::string_view kUrl =
    R"((?i-u:https?://|www\.)[^\x{09}-\x{0D}\x{20}\x{85}\x{A0}\x{1680}\x{2000}-\x{200A}\x{2028}\x{2029}\x{202F}\x{205F}\x{3000}<>"]+)";
// Group 1 is the start or the character before the address, later turned into a lookbehind. Group
// 2 is the address, whose last label needs at least two letters.
constexpr std::string_view kEmail =
    R"((^|[^A-Za-z0-9._%+-])([A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,}))";
// Addresses written out with " at " and " dot ", with up to four dots on each side and a fixed
// list of endings, as in "a dot b at example dot com".
constexpr std::string_view kSpelledEmail =
    R"((^|[^A-Za-z0-9_])(?i-u:([a-z0-9]+(?: dot [a-z0-9]+){0,4} at [a-z0-9-]+(?: dot [a-z0-9-]+){0,4} dot (?:com|net|org|edu|gov|io|co|uk|us|ca|au|de|fr|info|me))))";
// The vendors' published token forms: payment and AI API keys, payment live and test secret keys,
// GitHub tokens and fine-grained tokens, Slack tokens, AWS access key IDs, Google API keys.
constexpr std::string_view kApiToken =
    R"((?:sk|pk|rk)-[A-Za-z0-9_-]{20,}|sk_(?:live|test)_[A-Za-z0-9]{16,}|gh[pousr]_[A-Za-z0-9]{30,}|github_pat_[A-Za-z0-9_]{30,}|xox[abpr]-[A-Za-z0-9-]{10,}|AKIA[A-Z0-9]{16}|AIza[A-Za-z0-9_-]{35})";
// Year first, then a two-digit month and day, with both separators captured for same_separators;
// an hour and minute, with optional seconds, may follow.
constexpr std::string_view kIsoDate = R"([0-9]{4}([-/.])[0-9]{2}([-/.])[0-9]{2}(?:[T ][0-9]{2}:[0-9]{2}(?::[0-9]{2})?)?)";
constexpr std::string_view kDayMonthDate =
    R"([0-9]{1,2}([./-])[0-9]{1,2}([./-])(?:[0-9]{4}|[0-9]{2})(?: [0-9]{1,2}:[0-9]{2}(?::[0-9]{2})?)?)";
// Two capital letters and two digits, then eleven or more letters or digits, each with an optional
// single space before it.
constexpr std::string_view kIban = R"([A-Z]{2}[0-9]{2}(?: ?[A-Z0-9]){11,}+)";
constexpr std::string_view kAccount =
    R"((^|[^A-Za-z0-9_])(?i-u:(account|acct|a/c|routing|sort code|bsb|iban)(?: (?:number|no\.?|num|#))?(?: ?(?::|#|is|was|=))? ?([0-9][0-9 -]{4,30}[0-9])))";
// Both separators are captured so that ssn_check can require them to be the same.
constexpr std::string_view kSsn = R"([0-9]{3}([- ])[0-9]{2}([- ])[0-9]{4})";
constexpr std::string_view kEin = R"([0-9]{2}-[0-9]{7})";
constexpr std::string_view kNino = R"([A-Z]{2} ?[0-9]{2} ?[0-9]{2} ?[0-9]{2} ?[A-D])";
constexpr std::string_view kMedical =
    R"((^|[^A-Za-z0-9_])(?i-u:(mrn|medical record|patient id|patient number|member id|member number|subscriber id|policy|insurance id|insurance number|health card|group number|rx number|prescription number)(?: (?:number|no\.?|num|#))?(?: ?(?::|#|is|was|=))? ?([a-z0-9]+(?:[ -][0-9]+)*)))";
constexpr std::string_view kIdentity =
    R"((^|[^A-Za-z0-9_])(?i-u:(passport|driver'?s? licen[cs]e|driving licen[cs]e|licen[cs]e|social security|ssn|national insurance|ni number|nino|tax id|tin|nhs|medicare|national id|id card|id)(?: (?:number|no\.?|num|#))?(?: ?(?::|#|is|was|=))? ?([a-z0-9]+(?:[ -][0-9]+)*)))";
constexpr std::string_view kCuedSecret =
    R"((^|[^A-Za-z0-9_])(?i-u:(wi-?fi password|password|passcode|pass code|passwd|pwd|pin code|pin|verification code|security code|access code|one-time code|otp|2fa code|login code|door code|alarm code|gate code))(?: ?(?::|=|is|was|-) ?| )([^ \t\r\n]+))";
// A digit followed by twelve or more digits, each with an optional space or hyphen before it;
// scan_digit_runs picks the valid runs inside.
constexpr std::string_view kCard = R"([0-9](?:[ -]?[0-9]){12,}+)";
// An optional "+", then digits and parenthesised codes joined by single spaces, dots or hyphens;
// phone_spans splits the match into numbers.
constexpr std::string_view kPhone =
    R"(\+?(?:\([0-9]{1,4}\)|[0-9])[0-9]*(?:(?:[ .-]|[ .-]?\([0-9]{1,4}\)[ .-]?)[0-9]+)*+)";
// The compass directions are tried longest first: with "N" before "NW", "12 Main Street NW" would
// match up to "N", fail the word-boundary test and leave the whole address in the text.
constexpr std::string_view kStreet =
    R"([0-9]{1,6}[A-Za-z]?(?: (?:[A-Z][A-Za-z'.-]*|[0-9]{1,4}[a-z]{2})){1,4} (?:Street|St|Avenue|Ave|Road|Rd|Boulevard|Blvd|Lane|Ln|Drive|Dr|Court|Ct|Place|Pl|Terrace|Way|Close|Crescent|Parkway|Pkwy|Highway|Hwy|Square|Sq|Circle|Cir|STREET|ST|AVENUE|AVE|ROAD|RD|BOULEVARD|BLVD|LANE|LN|DRIVE|DR|COURT|CT|PLACE|PL|TERRACE|WAY|CLOSE|CRESCENT|PARKWAY|PKWY|HIGHWAY|HWY|SQUARE|SQ|CIRCLE|CIR)\.?(?: (?:NE|NW|SE|SW|N|S|E|W)\.?)?(?:,? (?:Apt|Apartment|Suite|Ste|Unit|Flat|#) ?[0-9A-Za-z-]+)?)";
constexpr std::string_view kPoBox = R"((^|[^A-Za-z0-9_])(?i-u:(p\.? ?o\.? box [0-9]+)))";
constexpr std::string_view kUkPostcode = R"([A-Z]{1,2}[0-9][A-Z0-9]? [0-9][A-Z]{2})";
constexpr std::string_view kStateZip =
    R"((?:AL|AK|AZ|AR|CA|CO|CT|DE|FL|GA|HI|ID|IL|IN|IA|KS|KY|LA|ME|MD|MA|MI|MN|MS|MO|MT|NE|NV|NH|NJ|NM|NY|NC|ND|OH|OK|OR|PA|RI|SC|SD|TN|TX|UT|VT|VA|WA|WV|WI|WY|DC),? [0-9]{5}(?:-[0-9]{4})?)";

// Counts builds of the rule list for redaction_rule_builds; it is atomic so any thread can read
// it.
std::atomic<std::size_t> builds{0};

}  // namespace

// "(^|[^CLASS])" at the start of a pattern, the character before a cue or an address, becomes the
// lookbehind "(?<=^|[^CLASS])()": the engine can then look for the cue's first letters instead of
// trying every space. Each of these rules' matches ends in a word character or before white space
// outside it, so the lookbehind never sees a character an earlier match took, and the spans and
// resumption points are the same; only the match now starts after that character.
std::string leading_boundary_as_lookbehind(std::string source) {
  // Only a pattern that begins with "(^|[^" is rewritten. Example: "(^|[^A-Za-z0-9_])(x)" becomes
  // "(?<=^|[^A-Za-z0-9_])()(x)", and the empty group keeps later group numbers unchanged for the
  // checks.
  if (!source.starts_with("(^|[^")) return source;
  const std::size_t close = source.find("])");
  return "(?<=^|" + source.substr(3, close + 1 - 3) + ")()" + source.substr(close + 2);
}

// source keeps the pattern as written, while the compiled pattern is the rewritten one: caseless
// groups are expanded first, then the lookbehind is added.
RedactionRule::RedactionRule(std::string_view rule_name, std::string_view pattern_source, RedactionCheck rule_check,
                             Needs rule_needs, bool (*prefilter)(std::string_view) noexcept)
    : name(rule_name),
      source(pattern_source),
      pattern(leading_boundary_as_lookbehind(ascii_caseless_groups(pattern_source)), kDefect),
      check(rule_check),
      needs(rule_needs),
      may_give_spans(prefilter) {}

const std::deque<RedactionRule>& redaction_rules() {
  // emplace_back on a deque never moves rules already built, so no rule is moved or copied after
  // construction. The order is the order in which redact_text runs the rules: links and addresses
  // go first, and dates are kept before the card, phone and address rules see their digits.
  static const std::deque<RedactionRule> rules = [] {
    builds.fetch_add(1);
    std::deque<RedactionRule> r;
    r.emplace_back("url", kUrl, url_check, Needs::nothing, needs_link_start);
    r.emplace_back("email", kEmail, email_check, Needs::nothing, needs_at_sign);
    r.emplace_back("spelled_email", kSpelledEmail, spelled_email_check, Needs::nothing, needs_spelled_at);
    r.emplace_back("api_token", kApiToken, whole_match_check<RedactionKind::secret>, Needs::nothing, always);
    r.emplace_back("iso_date", kIsoDate, iso_date_check, Needs::digit, always);
    r.emplace_back("day_month_date", kDayMonthDate, day_month_date_check, Needs::digit, always);
    r.emplace_back("iban", kIban, iban_check, Needs::digit, always);
    r.emplace_back("account", kAccount, account_check, Needs::digit, always);
    r.emplace_back("ssn", kSsn, ssn_check, Needs::digit, always);
    r.emplace_back("ein", kEin, whole_match_check<RedactionKind::gov_id>, Needs::digit, always);
    r.emplace_back("nino", kNino, whole_match_check<RedactionKind::gov_id>, Needs::digit, always);
    r.emplace_back("medical", kMedical, identifier_check<RedactionKind::medical>, Needs::digit, always);
    r.emplace_back("identity", kIdentity, identifier_check<RedactionKind::gov_id>, Needs::digit, always);
    r.emplace_back("cued_secret", kCuedSecret, cued_secret_check, Needs::nothing, always);
    r.emplace_back("card", kCard, card_check, Needs::digit, always);
    r.emplace_back("phone", kPhone, phone_check, Needs::digit, always);
    r.emplace_back("street", kStreet, whole_match_check<RedactionKind::address>, Needs::digit, always);
    r.emplace_back("po_box", kPoBox, po_box_check, Needs::digit, always);
    r.emplace_back("uk_postcode", kUkPostcode, whole_match_check<RedactionKind::address>, Needs::digit, always);
    r.emplace_back("state_zip", kStateZip, whole_match_check<RedactionKind::address>, Needs::digit, always);
    return r;
  }();
  return rules;
}

std::size_t redaction_rule_builds() noexcept { return builds.load(); }

// Rewrites each "(?i-u:...)" group as a plain "(?:...)" in which every ASCII letter matches both
// cases. A lone letter becomes a two-letter class, and inside a class each letter or letter range
// gains its other case. Example: "(?i-u:a[b-c]x)" becomes "(?:[aA][b-cB-C][xX])". Escaped
// characters are copied with their backslash.
std::string ascii_caseless_groups(std::string_view source) {
  constexpr std::string_view kOpen = "(?i-u:";
  std::string out;
  std::size_t depth = 0;  // open groups inside the caseless group, itself included; 0 outside
  bool in_class = false;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (depth == 0) {
      if (source.substr(i).starts_with(kOpen)) {
        out += "(?:";
        i += kOpen.size() - 1;
        depth = 1;
        continue;
      }
      out.push_back(c);
      if (c == '\\' && i + 1 < source.size()) out.push_back(source[++i]);
      continue;
    }
    if (c == '\\' && i + 1 < source.size()) {
      out.push_back(c);
      out.push_back(source[++i]);
      continue;
    }
    if (in_class) {
      if (c == ']') {
        in_class = false;
        out.push_back(c);
      } else if (is_ascii_letter(c) && i + 2 < source.size() && source[i + 1] == '-' && is_ascii_letter(source[i + 2])) {
        const char last = source[i + 2];
        out += {c, '-', last, static_cast<char>(c ^ 0x20), '-', static_cast<char>(last ^ 0x20)};
        i += 2;
      } else if (is_ascii_letter(c)) {
        out += {c, static_cast<char>(c ^ 0x20)};
      } else {
        out.push_back(c);
      }
      continue;
    }
    if (c == '[') {
      in_class = true;
      out.push_back(c);
      // A '^' that negates the class is copied before any letters are doubled.
      if (i + 1 < source.size() && source[i + 1] == '^') out.push_back(source[++i]);
    } else if (c == '(') {
      ++depth;
      out.push_back(c);
      // "(?:" and friends: the letters of a group's opening are syntax, not text.
      if (i + 1 < source.size() && source[i + 1] == '?') {
        out.push_back(source[++i]);
        if (i + 1 < source.size()) out.push_back(source[++i]);
      }
    } else if (c == ')') {
      // When depth returns to 0 the caseless group has closed, and the text after it is copied
      // unchanged.
      --depth;
      out.push_back(c);
    } else if (is_ascii_letter(c)) {
      // Example: "mrn" inside the group becomes "[mM][rR][nN]".
      out += {'[', c, static_cast<char>(c ^ 0x20), ']'};
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// First checks the written grouping: each group between spaces or hyphens needs at least three
// digits, so "41 11..." fails at once. The checksum then doubles every second digit from the right
// and subtracts 9 from any result above 9. Example: the digits 79927398713 sum to 70, a multiple
// of 10.
bool luhn_valid(std::string_view digits, std::string_view run_text) noexcept {
  std::size_t group = 0;
  for (const char c : run_text) {
    if (c == ' ' || c == '-') {
      if (group < 3) return false;
      group = 0;
    } else {
      ++group;
    }
  }
  if (group < 3) return false;
  unsigned sum = 0;
  bool twice = false;
  for (std::size_t i = digits.size(); i-- > 0;) {
    unsigned d = static_cast<unsigned>(digits[i] - '0');
    if (twice) {
      d *= 2;
      if (d > 9) d -= 9;
    }
    sum += d;
    twice = !twice;
  }
  return sum % 10 == 0;
}

// The capital country letters and two digits must come first. The first four characters are then
// moved to the end, with letters read as 10 to 35 (two decimal digits, hence the factor 100). The
// remainder is reduced mod 97 at each step so it stays small, and a valid number leaves 1.
bool iban_valid(std::string_view characters, std::string_view) noexcept {
  if (characters.size() < 4) return false;
  const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  if (!upper(characters[0]) || !upper(characters[1]) || !is_ascii_digit(characters[2]) || !is_ascii_digit(characters[3])) {
    return false;
  }
  unsigned remainder = 0;
  for (std::size_t k = 0; k < characters.size(); ++k) {
    const char c = characters[(k + 4) % characters.size()];
    if (is_ascii_digit(c)) {
      remainder = (remainder * 10 + static_cast<unsigned>(c - '0')) % 97;
    } else {
      remainder = (remainder * 100 + static_cast<unsigned>(ascii_lower(c) - 'a' + 10)) % 97;
    }
  }
  return remainder == 1;
}

}  // namespace orvale::ingest
