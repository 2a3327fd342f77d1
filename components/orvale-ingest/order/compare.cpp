/*
 * Implements the path comparison and the id counter ordering declared in compare.hpp. Components
 * walks a path lazily, skipping separators and "." so that compare_paths compares component pairs
 * without allocating. id_number pulls out the trailing counter, and any malformed counter yields
 * no number.
 */
#include "orvale-ingest/order/compare.hpp"

#include <charconv>

namespace orvale::ingest::order {
namespace {

// Walks the components of a path text.
class Components {
 public:
  explicit Components(std::string_view path) : rest_(path) {}
  // Returns the next component, or nullopt once only separators remain; a "." component loops on
  // to the next one.
  std::optional<std::string_view> next() {
    for (;;) {
      const std::size_t start = rest_.find_first_not_of("/\\");
      if (start == std::string_view::npos) return std::nullopt;
      rest_.remove_prefix(start);
      // When no separator is left, find gives npos, and min clamps it to the rest of the text.
      const std::size_t end = std::min(rest_.find_first_of("/\\"), rest_.size());
      const std::string_view component = rest_.substr(0, end);
      rest_.remove_prefix(end);
      if (component != ".") return component;
    }
  }

 private:
  std::string_view rest_;
};

std::optional<std::uint64_t> id_number(std::string_view id) noexcept {
  const std::size_t dash = id.rfind('-');
  std::string_view digits = dash == std::string_view::npos ? id : id.substr(dash + 1);
  if (digits.starts_with('+')) digits.remove_prefix(1);
  // Checking for digits first rejects texts that from_chars would read in part, for example "1e3"
  // as 1 or "1 " with its trailing space.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // An overflow such as 18446744073709551616 sets the error and yields no number.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::weak_ordering id_number_order(std::string_view a, std::string_view b) noexcept {
  // An absent number comes before every present one, as optionals compare.
  return id_number(a) <=> id_number(b);
}

std::strong_ordering compare_paths(std::string_view a, std::string_view b) noexcept {
  Components ca(a), cb(b);
  for (;;) {
    const auto x = ca.next();
    const auto y = cb.next();
    // As soon as either path runs out, the one that still has a component is greater; if both run
    // out together, they are equal.
    if (!x || !y) return x.has_value() <=> y.has_value();
    if (const auto c = compare_bytes(*x, *y); c != 0) return c;
  }
}

std::strong_ordering compare_paths(const std::filesystem::path& a, const std::filesystem::path& b) {
  return compare_paths(std::string_view(a.native()), std::string_view(b.native()));
}

}  // namespace orvale::ingest::order
