#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orvale-ingest/json/error.hpp"

namespace orvale::ingest::json {

enum class Syntax : std::uint8_t {
  EofWhileParsingList,
  EofWhileParsingObject,
  EofWhileParsingString,
  EofWhileParsingValue,
  ExpectedColon,
  ExpectedListCommaOrEnd,
  ExpectedObjectCommaOrEnd,
  ExpectedSomeIdent,
  ExpectedSomeValue,
  InvalidEscape,
  InvalidNumber,
  NumberOutOfRange,
  InvalidUnicodeCodePoint,
  ControlCharacterWhileParsingString,
  KeyMustBeAString,
  LoneLeadingSurrogateInHexEscape,
  TrailingComma,
  TrailingCharacters,
  UnexpectedEndOfHexEscape,
  RecursionLimitExceeded,
};

std::string_view syntax_message(Syntax code) noexcept;

// A number as the reader met it. Integers that fit 64 bits keep their kind; everything else is a float.
// `text` always holds the number as written, so a narrower float can be taken from it directly.
struct Number {
  enum class Kind : std::uint8_t { PosInt, NegInt, Float } kind;
  std::uint64_t u = 0;
  std::int64_t i = 0;
  double f = 0;
  std::string_view text;

  Unexpected unexpected() const;
};

// Decimal text to binary, independent of the process locale. The text must be a valid JSON number.
double parse_double(std::string_view text) noexcept;
float parse_float(std::string_view text) noexcept;

// The strict pull reader over one JSON document: RFC 8259, whitespace of space, tab, line feed and
// carriage return only, nesting budget of 127 levels. Every string read into a result is checked
// to be valid UTF-8; strings that are only skipped are checked for syntax alone.
class TextReader {
 public:
  static constexpr int kDepthBudget = 128;

  explicit TextReader(std::string_view input) noexcept : in_(input) {}

  std::string_view input() const noexcept { return in_; }
  std::size_t index() const noexcept { return pos_; }

  // Skips whitespace; the next byte, or nothing at the end.
  std::optional<char> peek_ws() noexcept {
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return c;
      ++pos_;
    }
    return std::nullopt;
  }
  void eat() noexcept { ++pos_; }

  // Errors at the current index, and at the byte about to be read.
  JsonError error(Syntax code) const;
  JsonError peek_error(Syntax code) const;
  // Gives a failure raised without a position the current one.
  JsonError fix(JsonError e) const;

  // Reads the rest of a literal after its first byte was eaten.
  Status parse_ident(std::string_view rest);
  // After the opening quote was eaten: the decoded text, viewing the input when it held no escape,
  // else a scratch buffer valid until the next string is read.
  Result<std::string_view> parse_str();
  // After the opening quote was eaten.
  Status ignore_str();
  // At a '-' or digit.
  Result<Number> parse_number();

  // The type error for whatever value stands next (reading a scalar to describe it).
  JsonError peek_invalid_type(std::string_view expected);

  // Reads and discards one value of any kind; nesting counts against the budget.
  Status ignore_value();

  // Nesting budget around an array or object, checked before its opening bracket is eaten.
  Status enter() {
    if (--depth_ == 0) return std::unexpected(peek_error(Syntax::RecursionLimitExceeded));
    return {};
  }
  void leave() noexcept { ++depth_; }

  // Sequence and map access, after the opening bracket was eaten. `first` tracks the first element.
  Result<bool> has_next_element(bool& first);
  Result<bool> has_next_key(bool& first);
  // The next member's decoded key (read up to, not including, the colon), or nothing at the '}'.
  Result<std::optional<std::string_view>> next_key(bool& first);
  Status parse_object_colon();
  Status end_seq();
  Status end_map();
  // After the document's value: only whitespace may follow.
  Status end();

 private:
  void position_of(std::size_t index, std::size_t& line, std::size_t& column) const noexcept;
  Result<char32_t> decode_hex_escape();
  Status parse_escape(std::string& out);
  Status ignore_number();

  std::string_view in_;
  std::size_t pos_ = 0;
  int depth_ = kDepthBudget;
  std::string scratch_;
};

}  // namespace orvale::ingest::json
