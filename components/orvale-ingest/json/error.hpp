#pragma once
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace orvale::ingest::json {

// A reader's failure: one message and, when read from text, where reading stopped.
// `line` 0 means no position is known (a failure found in an already parsed tree).
struct JsonError {
  std::string message;
  std::size_t line = 0;
  std::size_t column = 0;

  bool has_position() const noexcept { return line != 0; }
  // The message, followed by " at line L column C" when the position is known.
  std::string text() const;
};

using Status = std::expected<void, JsonError>;
template <class T> using Result = std::expected<T, JsonError>;

inline std::unexpected<JsonError> fail(std::string message) { return std::unexpected(JsonError{std::move(message)}); }

// How a value that was met is described in type and value errors.
struct Unexpected {
  enum class Kind : std::uint8_t { Unit, Bool, Unsigned, Signed, Float, Str, Seq, Map } kind = Kind::Unit;
  bool boolean = false;
  std::uint64_t unsigned_value = 0;
  std::int64_t signed_value = 0;
  double float_value = 0;
  std::string_view str;

  static Unexpected of(Kind k) { Unexpected u; u.kind = k; return u; }
  static Unexpected unit() { return of(Kind::Unit); }
  static Unexpected seq() { return of(Kind::Seq); }
  static Unexpected map() { return of(Kind::Map); }
  static Unexpected of_bool(bool b) { Unexpected u = of(Kind::Bool); u.boolean = b; return u; }
  static Unexpected of_unsigned(std::uint64_t v) { Unexpected u = of(Kind::Unsigned); u.unsigned_value = v; return u; }
  static Unexpected of_signed(std::int64_t v) { Unexpected u = of(Kind::Signed); u.signed_value = v; return u; }
  static Unexpected of_float(double v) { Unexpected u = of(Kind::Float); u.float_value = v; return u; }
  static Unexpected of_str(std::string_view s) { Unexpected u = of(Kind::Str); u.str = s; return u; }

  std::string describe() const;
};

// The structural messages shared by every reader.
JsonError invalid_type(const Unexpected& found, std::string_view expected);
JsonError invalid_value(const Unexpected& found, std::string_view expected);
JsonError invalid_length(std::size_t length, std::string_view expected);
JsonError missing_field(std::string_view key);
JsonError duplicate_field(std::string_view key);
// `names` are the accepted names in declaration order.
JsonError unknown_variant(std::string_view name, const std::string_view* names, std::size_t count);
// `names` are the accepted field names in declaration order.
JsonError unknown_field(std::string_view key, const std::string_view* names, std::size_t count);
// "N elements in sequence": what a buffered array with too many elements was expected to hold.
std::string expected_in_seq(std::size_t count);

// A 64-bit float as the found-value descriptions write it: plain decimal digits, never an exponent,
// with ".0" when there is no fractional part ("5.0", "0.0000001").
std::string float_display(double value);

}  // namespace orvale::ingest::json
