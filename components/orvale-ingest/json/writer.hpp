#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvale::ingest::json {

// Appends `s` as a JSON string: only the quote, the backslash and control characters are escaped
// (short escapes where JSON has them, else \u00xx with lower-case hex); everything else is raw UTF-8.
void append_json_string(std::string& out, std::string_view s);

// Appends a 32-bit float: whole values below 10^15 in magnitude as integers (-0 as 0), NaN and
// infinities as null, anything else in the shortest decimal form that reads back to the same float.
void write_json_float(std::string& out, float value);

// Writes JSON to a byte buffer, compact (indent 0) or indented by `indent` spaces per level.
class Writer {
 public:
  explicit Writer(std::string& out, int indent = 0) : out_(out), indent_(indent) {}

  std::string& out() noexcept { return out_; }
  bool compact() const noexcept { return indent_ == 0; }

  void null() { out_ += "null"; }
  void boolean(bool b) { out_ += b ? "true" : "false"; }
  void unsigned_integer(std::uint64_t v);
  void signed_integer(std::int64_t v);
  void float32(float v) { write_json_float(out_, v); }
  void string(std::string_view s);

  void begin_object();
  // `key` must need no escaping (the records' own member names).
  void key(std::string_view key);
  void end_object();

  void begin_array();
  void element();
  void end_array();

 private:
  void newline_indent();

  std::string& out_;
  int indent_;
  int level_ = 0;
  std::vector<bool> has_value_;
};

}  // namespace orvale::ingest::json
