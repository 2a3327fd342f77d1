/*
 * Implements the strict JSON pull reader. A caller peeks at the next byte, eats it and calls the
 * parse or skip routine for that value; for a container it loops on has_next_element or next_key
 * until the closing bracket, then calls end_seq or end_map. All of these move one shared cursor,
 * pos_, over the input. A string without escapes comes back as a view into the input, any other
 * string through scratch_. Errors carry a message plus a line and column worked out from the
 * cursor, and number text is converted in the C locale.
 */
#include "orvale-ingest/json/text_reader.hpp"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest::json {

std::string_view syntax_message(Syntax code) noexcept {
  switch (code) {
    case Syntax::EofWhileParsingList: return "EOF while parsing a list";
    case Syntax::EofWhileParsingObject: return "EOF while parsing an object";
    case Syntax::EofWhileParsingString: return "EOF while parsing a string";
    case Syntax::EofWhileParsingValue: return "EOF while parsing a value";
    case Syntax::ExpectedColon: return "expected `:`";
    case Syntax::ExpectedListCommaOrEnd: return "expected `,` or `]`";
    case Syntax::ExpectedObjectCommaOrEnd: return "expected `,` or `}`";
    case Syntax::ExpectedSomeIdent: return "expected ident";
    case Syntax::ExpectedSomeValue: return "expected value";
    case Syntax::InvalidEscape: return "invalid escape";
    case Syntax::InvalidNumber: return "invalid number";
    case Syntax::NumberOutOfRange: return "number out of range";
    case Syntax::InvalidUnicodeCodePoint: return "invalid unicode code point";
    case Syntax::ControlCharacterWhileParsingString:
      return "control character (\\u0000-\\u001F) found while parsing a string";
    case Syntax::KeyMustBeAString: return "key must be a string";
    case Syntax::LoneLeadingSurrogateInHexEscape: return "lone leading surrogate in hex escape";
    case Syntax::TrailingComma: return "trailing comma";
    case Syntax::TrailingCharacters: return "trailing characters";
    case Syntax::UnexpectedEndOfHexEscape: return "unexpected end of hex escape";
    case Syntax::RecursionLimitExceeded: return "recursion limit exceeded";
  }
  return "";
}

// Describes the number for a type error using the field its kind filled; a kind outside the three
// falls back to unit.
Unexpected Number::unexpected() const {
  switch (kind) {
    case Kind::PosInt: return Unexpected::of_unsigned(u);
    case Kind::NegInt: return Unexpected::of_signed(i);
    case Kind::Float: return Unexpected::of_float(f);
  }
  return Unexpected::unit();
}

namespace {

// Created on first use and kept for the process, so each conversion reuses one C locale object and
// the decimal point never depends on the process locale.
locale_t c_locale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t{});
  return loc;
}

template <class F>
auto with_terminated(std::string_view text, F&& convert) {
  char small[64];
  if (text.size() < sizeof small) {
    std::memcpy(small, text.data(), text.size());
    small[text.size()] = '\0';
    return convert(small);
  }
  const std::string copy(text);
  return convert(copy.c_str());
}

bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

int hex_value(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes that end a plain run inside a string: the quote, the backslash and control characters.
struct StopTable {
  bool stop[256] = {};
  constexpr StopTable() {
    for (int c = 0; c < 0x20; ++c) stop[c] = true;
    stop[static_cast<unsigned char>('"')] = true;
    stop[static_cast<unsigned char>('\\')] = true;
  }
};
constexpr StopTable kStop;

// Index of the first byte at or after `i` that ends a plain run in a string (a quote, a backslash
// or a control character), eight bytes at a time; `n` when there is none. `high` collects whether
// any byte above 0x7F was passed, so that pure ASCII runs skip the UTF-8 check.
std::size_t skip_plain(const char* data, std::size_t i, std::size_t n, bool& high) {
  // ones * c repeats byte c in all eight lanes, so one XOR compares every lane with c; highs
  // selects each lane's top bit.
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t highs = 0x8080808080808080ULL;
  std::uint64_t seen_high = 0;
  while (n - i >= 8) {
    std::uint64_t w;
    std::memcpy(&w, data + i, 8);
    const std::uint64_t quote = w ^ (ones * '"');
    const std::uint64_t slash = w ^ (ones * '\\');
    // A byte is zero in x exactly when (x - 1) sets its high bit and x's own high bit is clear.
    const std::uint64_t stop = ((quote - ones) & ~quote) | ((slash - ones) & ~slash) | ((w - ones * 0x20) & ~w);
    // The third term flags lanes below 0x20. A flagged word is not taken apart here: the byte loop
    // below rescans it from i using the exact table, so an extra flagged lane only ends the fast
    // path early.
    if (stop & highs) break;
    // Only words without a stop byte are OR-ed in, so the top bits record any byte above 0x7F
    // passed so far.
    seen_high |= w;
    i += 8;
  }
  while (i < n && !kStop.stop[static_cast<unsigned char>(data[i])]) {
    seen_high |= static_cast<unsigned char>(data[i]);
    ++i;
  }
  // high is only ever set, never cleared, so one flag covers every run of a string across its
  // escapes.
  if (seen_high & highs) high = true;
  return i;
}

}  // namespace

// The grammar was already checked by the caller, so where parsing stopped is ignored. A magnitude
// too large comes back as HUGE_VAL with its sign.
double parse_double(std::string_view text) noexcept {
  return with_terminated(text, [](const char* s) { return strtod_l(s, nullptr, c_locale()); });
}

float parse_float(std::string_view text) noexcept {
  return with_terminated(text, [](const char* s) { return strtof_l(s, nullptr, c_locale()); });
}

void TextReader::position_of(std::size_t index, std::size_t& line, std::size_t& column) const noexcept {
  line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    if (in_[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  column = index - line_start;
}

JsonError TextReader::error(Syntax code) const {
  JsonError e{std::string(syntax_message(code))};
  position_of(pos_, e.line, e.column);
  return e;
}

JsonError TextReader::peek_error(Syntax code) const {
  JsonError e{std::string(syntax_message(code))};
  // Points one past the cursor, at the end of the byte just peeked. The clamp keeps an error at
  // the end of input within range.
  position_of(std::min(in_.size(), pos_ + 1), e.line, e.column);
  return e;
}

JsonError TextReader::fix(JsonError e) const {
  if (!e.has_position()) position_of(pos_, e.line, e.column);
  return e;
}

Status TextReader::parse_ident(std::string_view rest) {
  for (char expected : rest) {
    // A literal cut short by the end of input is an EOF error. Otherwise the first wrong byte is
    // consumed first, so for "nulx" the error stands after the x.
    if (pos_ >= in_.size()) return std::unexpected(error(Syntax::EofWhileParsingValue));
    const char c = in_[pos_++];
    if (c != expected) return std::unexpected(error(Syntax::ExpectedSomeIdent));
  }
  return {};
}

Result<char32_t> TextReader::decode_hex_escape() {
  // With fewer than four bytes left, the cursor moves to the end so the EOF error points there.
  if (in_.size() - pos_ < 4) {
    pos_ = in_.size();
    return std::unexpected(error(Syntax::EofWhileParsingString));
  }
  char32_t n = 0;
  for (int i = 0; i < 4; ++i) {
    const int v = hex_value(in_[pos_++]);
    if (v < 0) return std::unexpected(error(Syntax::InvalidEscape));
    n = (n << 4) | static_cast<char32_t>(v);
  }
  return n;
}

// Called with the cursor just past the backslash; appends the decoded byte or the UTF-8 form of
// the code point to out.
Status TextReader::parse_escape(std::string& out) {
  if (pos_ >= in_.size()) return std::unexpected(error(Syntax::EofWhileParsingString));
  const char c = in_[pos_++];
  switch (c) {
    case '"': out += '"'; return {};
    case '\\': out += '\\'; return {};
    case '/': out += '/'; return {};
    case 'b': out += '\b'; return {};
    case 'f': out += '\f'; return {};
    case 'n': out += '\n'; return {};
    case 'r': out += '\r'; return {};
    case 't': out += '\t'; return {};
    case 'u': break;
    default: return std::unexpected(error(Syntax::InvalidEscape));
  }
  auto first = decode_hex_escape();
  if (!first) return std::unexpected(first.error());
  char32_t cp = *first;
  // A low surrogate with no high surrogate before it is refused.
  if (cp >= 0xDC00 && cp <= 0xDFFF) return std::unexpected(error(Syntax::LoneLeadingSurrogateInHexEscape));
  if (cp >= 0xD800 && cp <= 0xDBFF) {
    if (pos_ >= in_.size()) return std::unexpected(error(Syntax::EofWhileParsingString));
    if (in_[pos_] != '\\') {
      ++pos_;
      return std::unexpected(error(Syntax::UnexpectedEndOfHexEscape));
    }
    ++pos_;
    if (pos_ >= in_.size()) return std::unexpected(error(Syntax::EofWhileParsingString));
    if (in_[pos_] != 'u') {
      ++pos_;
      return std::unexpected(error(Syntax::UnexpectedEndOfHexEscape));
    }
    ++pos_;
    auto second = decode_hex_escape();
    if (!second) return std::unexpected(second.error());
    if (*second < 0xDC00 || *second > 0xDFFF)
      return std::unexpected(error(Syntax::LoneLeadingSurrogateInHexEscape));
    cp = 0x10000 + ((cp - 0xD800) << 10) + (*second - 0xDC00);
  }
  utf8::append(out, cp);
  return {};
}

// Until the first backslash, the result is a view straight into the input. That backslash switches
// to building the text in scratch_, which then collects every run and decoded escape; for "a\nb"
// it ends as a, a line feed, b. UTF-8 is checked once, at the closing quote. A view is checked
// only if a byte above 0x7F was seen; scratch_ is always checked, since escapes add multi-byte
// sequences.
Result<std::string_view> TextReader::parse_str() {
  const char* const data = in_.data();
  const std::size_t n = in_.size();
  std::size_t start = pos_;
  bool copied = false;
  bool high = false;
  for (;;) {
    pos_ = skip_plain(data, pos_, n, high);
    if (pos_ >= n) return std::unexpected(error(Syntax::EofWhileParsingString));
    const char c = data[pos_];
    if (c == '"') {
      std::string_view run(data + start, pos_ - start);
      ++pos_;
      if (!copied) {
        if (high && !utf8::is_valid(run)) return std::unexpected(error(Syntax::InvalidUnicodeCodePoint));
        return run;
      }
      scratch_.append(run);
      if (!utf8::is_valid(scratch_)) return std::unexpected(error(Syntax::InvalidUnicodeCodePoint));
      return std::string_view(scratch_);
    }
    if (c == '\\') {
      if (!copied) {
        scratch_.clear();
        copied = true;
      }
      // The run before the backslash is copied before the escape is decoded onto the end of
      // scratch_.
      scratch_.append(data + start, pos_ - start);
      ++pos_;
      if (auto s = parse_escape(scratch_); !s) return std::unexpected(s.error());
      start = pos_;
      continue;
    }
    // The only stop byte left is a raw control character below 0x20, which a JSON string may not
    // hold.
    ++pos_;
    return std::unexpected(error(Syntax::ControlCharacterWhileParsingString));
  }
}

Status TextReader::ignore_str() {
  const std::size_t n = in_.size();
  bool high = false;
  for (;;) {
    pos_ = skip_plain(in_.data(), pos_, n, high);
    if (pos_ >= n) return std::unexpected(error(Syntax::EofWhileParsingString));
    const char c = in_[pos_++];
    if (c == '"') return {};
    if (c != '\\') return std::unexpected(error(Syntax::ControlCharacterWhileParsingString));
    if (pos_ >= n) return std::unexpected(error(Syntax::EofWhileParsingString));
    const char e = in_[pos_++];
    switch (e) {
      case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': break;
      case 'u':
        if (auto h = decode_hex_escape(); !h) return std::unexpected(h.error());
        break;
      default: return std::unexpected(error(Syntax::InvalidEscape));
    }
  }
}

// The number grammar, shared by reading and skipping. Leaves pos_ after the number.
Result<Number> TextReader::parse_number() {
  // Per the precondition, the cursor is at '-' or a digit, so the first byte is read without a
  // bounds check.
  const std::size_t start = pos_;
  const std::size_t n = in_.size();
  bool negative = false;
  if (in_[pos_] == '-') {
    negative = true;
    ++pos_;
  }
  if (pos_ >= n) return std::unexpected(error(Syntax::EofWhileParsingValue));
  const char first = in_[pos_++];
  std::uint64_t significand = 0;
  bool overflow = false;
  // A leading zero may not be followed by another digit, so "012" is an invalid number.
  if (first == '0') {
    if (pos_ < n && is_digit(in_[pos_])) return std::unexpected(peek_error(Syntax::InvalidNumber));
  } else if (first >= '1' && first <= '9') {
    significand = static_cast<std::uint64_t>(first - '0');
    while (pos_ < n && is_digit(in_[pos_])) {
      const auto digit = static_cast<std::uint64_t>(in_[pos_] - '0');
      // Once the next digit would pass UINT64_MAX, the significand stops growing but digits are
      // still consumed. 18446744073709551615 fits; 18446744073709551616 sets overflow and becomes
      // a float.
      if (!overflow && (significand > (UINT64_MAX - digit) / 10)) overflow = true;
      if (!overflow) significand = significand * 10 + digit;
      ++pos_;
    }
  } else {
    return std::unexpected(error(Syntax::InvalidNumber));
  }
  bool is_float = overflow;
  if (pos_ < n && in_[pos_] == '.') {
    is_float = true;
    ++pos_;
    bool digit_seen = false;
    while (pos_ < n && is_digit(in_[pos_])) {
      ++pos_;
      digit_seen = true;
    }
    // A point needs a digit after it, so "1." and "1.e5" fail; at the end of input the error is
    // EOF.
    if (!digit_seen) {
      return std::unexpected(peek_error(pos_ < n ? Syntax::InvalidNumber : Syntax::EofWhileParsingValue));
    }
  }
  if (pos_ < n && (in_[pos_] == 'e' || in_[pos_] == 'E')) {
    is_float = true;
    ++pos_;
    // The exponent needs a digit after its optional sign: "1e+" fails while "1e+0" is read.
    if (pos_ < n && (in_[pos_] == '+' || in_[pos_] == '-')) ++pos_;
    if (pos_ >= n) return std::unexpected(error(Syntax::EofWhileParsingValue));
    if (!is_digit(in_[pos_++])) return std::unexpected(error(Syntax::InvalidNumber));
    while (pos_ < n && is_digit(in_[pos_])) ++pos_;
  }
  Number num;
  num.text = in_.substr(start, pos_ - start);
  if (!is_float) {
    if (!negative) {
      num.kind = Number::Kind::PosInt;
      num.u = significand;
      return num;
    }
    // "-0" and magnitudes beyond the signed range are floats, as they have no signed integer form.
    if (significand != 0 && significand <= static_cast<std::uint64_t>(INT64_MAX) + 1) {
      num.kind = Number::Kind::NegInt;
      // -9223372036854775808 has magnitude INT64_MAX + 1, which cannot be negated as a signed
      // value, so INT64_MIN is set directly. -9223372036854775809 falls through to a float.
      num.i = significand == static_cast<std::uint64_t>(INT64_MAX) + 1 ? INT64_MIN
                                                                        : -static_cast<std::int64_t>(significand);
      return num;
    }
  }
  num.kind = Number::Kind::Float;
  num.f = parse_double(num.text);
  // Conversion uses the full text, not the capped significand. 1e400 gives HUGE_VAL and fails,
  // while 1e-400 is accepted at whatever strtod_l rounds it to.
  if (num.f == HUGE_VAL || num.f == -HUGE_VAL) return std::unexpected(error(Syntax::NumberOutOfRange));
  return num;
}

Status TextReader::ignore_number() {
  auto n = parse_number();
  // Skipped numbers are checked for syntax only: a float beyond range is still well-formed.
  if (!n && n.error().message == syntax_message(Syntax::NumberOutOfRange)) return {};
  if (!n) return std::unexpected(n.error());
  return {};
}

// Scalars are consumed so the error can name the actual value; arrays and objects are only peeked
// and left unread. A syntax error met while reading the scalar is returned in place of the type
// error.
JsonError TextReader::peek_invalid_type(std::string_view expected) {
  const auto c = peek_ws();
  JsonError e;
  switch (c.value_or('\0')) {
    case 'n':
      eat();
      if (auto s = parse_ident("ull"); !s) return s.error();
      e = invalid_type(Unexpected::unit(), expected);
      break;
    case 't':
      eat();
      if (auto s = parse_ident("rue"); !s) return s.error();
      e = invalid_type(Unexpected::of_bool(true), expected);
      break;
    case 'f':
      eat();
      if (auto s = parse_ident("alse"); !s) return s.error();
      e = invalid_type(Unexpected::of_bool(false), expected);
      break;
    case '-': case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9': {
      auto n = parse_number();
      if (!n) return n.error();
      e = invalid_type(n->unexpected(), expected);
      break;
    }
    case '"': {
      eat();
      auto s = parse_str();
      if (!s) return s.error();
      e = invalid_type(Unexpected::of_str(*s), expected);
      break;
    }
    case '[': e = invalid_type(Unexpected::seq(), expected); break;
    case '{': e = invalid_type(Unexpected::map(), expected); break;
    default:
      return c ? peek_error(Syntax::ExpectedSomeValue) : peek_error(Syntax::EofWhileParsingValue);
  }
  return fix(std::move(e));
}

// Each nested container calls enter before its bracket is eaten and leave once its members are
// read. With a budget of 128, 127 levels pass and the next one fails.
Status TextReader::ignore_value() {
  const auto c = peek_ws();
  if (!c) return std::unexpected(peek_error(Syntax::EofWhileParsingValue));
  switch (*c) {
    case 'n': eat(); return parse_ident("ull");
    case 't': eat(); return parse_ident("rue");
    case 'f': eat(); return parse_ident("alse");
    case '"': eat(); return ignore_str();
    case '-': case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
      return ignore_number();
    case '[': {
      if (auto s = enter(); !s) return s;
      eat();
      bool first = true;
      for (;;) {
        auto more = has_next_element(first);
        if (!more) return std::unexpected(more.error());
        if (!*more) break;
        if (auto s = ignore_value(); !s) return s;
      }
      leave();
      return end_seq();
    }
    case '{': {
      if (auto s = enter(); !s) return s;
      eat();
      bool first = true;
      for (;;) {
        auto key = next_key(first);
        if (!key) return std::unexpected(key.error());
        if (!*key) break;
        if (auto s = parse_object_colon(); !s) return s;
        if (auto s = ignore_value(); !s) return s;
      }
      leave();
      return end_map();
    }
    default: return std::unexpected(peek_error(Syntax::ExpectedSomeValue));
  }
}

// first must be true before the first turn. The first element needs no comma; each later one needs
// a ',' followed by something other than ']', so "[1,]" fails as a trailing comma. At ']' it
// returns false without eating the bracket.
Result<bool> TextReader::has_next_element(bool& first) {
  const auto c = peek_ws();
  if (!c) return std::unexpected(peek_error(Syntax::EofWhileParsingList));
  if (*c == ']') return false;
  if (first) {
    first = false;
    return true;
  }
  if (*c != ',') return std::unexpected(peek_error(Syntax::ExpectedListCommaOrEnd));
  eat();
  const auto d = peek_ws();
  if (!d) return std::unexpected(peek_error(Syntax::EofWhileParsingValue));
  if (*d == ']') return std::unexpected(peek_error(Syntax::TrailingComma));
  return true;
}

// On true the reader stands at the key's opening quote.
Result<bool> TextReader::has_next_key(bool& first) {
  const auto c = peek_ws();
  if (!c) return std::unexpected(peek_error(Syntax::EofWhileParsingObject));
  if (*c == '}') return false;
  if (first) {
    first = false;
    if (*c == '"') return true;
    return std::unexpected(peek_error(Syntax::KeyMustBeAString));
  }
  if (*c != ',') return std::unexpected(peek_error(Syntax::ExpectedObjectCommaOrEnd));
  eat();
  const auto d = peek_ws();
  if (!d) return std::unexpected(peek_error(Syntax::EofWhileParsingValue));
  if (*d == '"') return true;
  if (*d == '}') return std::unexpected(peek_error(Syntax::TrailingComma));
  return std::unexpected(peek_error(Syntax::KeyMustBeAString));
}

Result<std::optional<std::string_view>> TextReader::next_key(bool& first) {
  auto more = has_next_key(first);
  if (!more) return std::unexpected(more.error());
  if (!*more) return std::optional<std::string_view>();
  eat();
  auto key = parse_str();
  if (!key) return std::unexpected(key.error());
  return std::optional<std::string_view>(*key);
}

Status TextReader::parse_object_colon() {
  const auto c = peek_ws();
  if (!c) return std::unexpected(peek_error(Syntax::EofWhileParsingObject));
  if (*c != ':') return std::unexpected(peek_error(Syntax::ExpectedColon));
  eat();
  return {};
}

// A ',' here means elements remain beyond those read. A ']' right after it, as in "[1,]", is a
// trailing comma; anything else is trailing characters.
Status TextReader::end_seq() {
  const auto c = peek_ws();
  if (!c) return std::unexpected(peek_error(Syntax::EofWhileParsingList));
  if (*c == ']') {
    eat();
    return {};
  }
  if (*c == ',') {
    eat();
    const auto d = peek_ws();
    return std::unexpected(peek_error(d == ']' ? Syntax::TrailingComma : Syntax::TrailingCharacters));
  }
  return std::unexpected(peek_error(Syntax::TrailingCharacters));
}

Status TextReader::end_map() {
  const auto c = peek_ws();
  if (!c) return std::unexpected(peek_error(Syntax::EofWhileParsingObject));
  if (*c == '}') {
    eat();
    return {};
  }
  // Any comma before the '}' is reported as a trailing comma, without looking at what follows it.
  if (*c == ',') return std::unexpected(peek_error(Syntax::TrailingComma));
  return std::unexpected(peek_error(Syntax::TrailingCharacters));
}

Status TextReader::end() {
  if (peek_ws()) return std::unexpected(peek_error(Syntax::TrailingCharacters));
  return {};
}

}  // namespace orvale::ingest::json
