#pragma once
#include <bitset>
#include <string_view>
#include <unordered_set>

namespace orvale::ingest {

// A set of code points read once per code point of every message: ASCII members answer from a
// bit table, the rest from a hash set.
class CodePointSet {
 public:
  CodePointSet() = default;
  // Every code point of a UTF-8 text.
  static CodePointSet of_text(std::string_view text);

  void insert(char32_t c) {
    if (c < 128) {
      ascii_.set(c);
    } else {
      other_.insert(c);
    }
    ++size_;
  }
  bool contains(char32_t c) const noexcept { return c < 128 ? ascii_.test(c) : !other_.empty() && other_.contains(c); }
  bool empty() const noexcept { return size_ == 0; }
  // Whether any code point of the text is a member.
  bool any_in(std::string_view text) const noexcept;

 private:
  std::bitset<128> ascii_;
  std::unordered_set<char32_t> other_;
  std::size_t size_ = 0;
};

}  // namespace orvale::ingest
