#include "orvale-ingest/order/compare.hpp"

namespace orvale::ingest::order {
namespace {

// Walks the components of a path text.
class Components {
 public:
  explicit Components(std::string_view path) : rest_(path) {}
  std::optional<std::string_view> next() {
    for (;;) {
      const std::size_t start = rest_.find_first_not_of("/\\");
      if (start == std::string_view::npos) return std::nullopt;
      rest_.remove_prefix(start);
      const std::size_t end = std::min(rest_.find_first_of("/\\"), rest_.size());
      const std::string_view component = rest_.substr(0, end);
      rest_.remove_prefix(end);
      if (component != ".") return component;
    }
  }

 private:
  std::string_view rest_;
};

}  // namespace

std::strong_ordering compare_paths(std::string_view a, std::string_view b) noexcept {
  Components ca(a), cb(b);
  for (;;) {
    const auto x = ca.next();
    const auto y = cb.next();
    if (!x || !y) return x.has_value() <=> y.has_value();
    if (const auto c = compare_bytes(*x, *y); c != 0) return c;
  }
}

std::strong_ordering compare_paths(const std::filesystem::path& a, const std::filesystem::path& b) {
  return compare_paths(std::string_view(a.native()), std::string_view(b.native()));
}

}  // namespace orvale::ingest::order
