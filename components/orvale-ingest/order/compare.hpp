#pragma once
// The comparison rules every ordering of the core is made of. Texts compare by their UTF-8 bytes (no
// case folding, normalisation or collation); equal elements keep their order unless an ordering says
// its keys are total.
#include <algorithm>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <type_traits>
#include <utility>
#include <string_view>
#include <vector>

namespace orvale::ingest::order {

// Byte order; a text comes before any longer text that begins with it.
inline std::strong_ordering compare_bytes(std::string_view a, std::string_view b) noexcept {
  // char_traits<char> compares as unsigned char, so this is byte order whatever the sign of char.
  return a.compare(b) <=> 0;
}

// Smaller first.
template <class T> constexpr auto ascending(const T& a, const T& b) { return a <=> b; }
// Larger first.
template <class T> constexpr auto descending(const T& a, const T& b) { return b <=> a; }

// Ascending with an absent value before every present one.
template <class T> constexpr auto ascending_absent_first(const std::optional<T>& a, const std::optional<T>& b) {
  return a <=> b;
}

// Descending with the absent values after every present one.
template <class T>
constexpr std::strong_ordering descending_absent_last(const std::optional<T>& a, const std::optional<T>& b) {
  if (a && b) return *b <=> *a;
  if (a) return std::strong_ordering::less;
  if (b) return std::strong_ordering::greater;
  return std::strong_ordering::equal;
}

// Key wrappers for sorting by a tuple of keys: a descending key, and a descending optional key whose
// absent values come last.
template <class T> struct Desc {
  T value;
  friend constexpr auto operator<=>(const Desc& a, const Desc& b) { return b.value <=> a.value; }
  friend constexpr bool operator==(const Desc& a, const Desc& b) { return a.value == b.value; }
};
template <class T> struct DescAbsentLast {
  std::optional<T> value;
  friend constexpr std::strong_ordering operator<=>(const DescAbsentLast& a, const DescAbsentLast& b) {
    return descending_absent_last(a.value, b.value);
  }
  friend constexpr bool operator==(const DescAbsentLast& a, const DescAbsentLast& b) { return a.value == b.value; }
};

// A name with a count (messages sent, words written): the larger count first, then the name in byte
// order. Names are distinct in the lists that use it, so the order is total.
struct NameCount {
  std::string_view name;
  std::uint64_t count = 0;
};
inline std::strong_ordering compare_name_counts(const NameCount& a, const NameCount& b) noexcept {
  if (const auto c = b.count <=> a.count; c != 0) return c;
  return compare_bytes(a.name, b.name);
}

// Paths compare component by component: "/" and "\" both separate, empty and "." components are no
// components, each pair is compared by bytes, and a path whose components lead another's comes
// first. So a\b comes before a-b, although as texts a-b comes first.
std::strong_ordering compare_paths(std::string_view a, std::string_view b) noexcept;
std::strong_ordering compare_paths(const std::filesystem::path& a, const std::filesystem::path& b);

// Import ids made of a prefix, "-" and a counter, by their counter: the text after the last "-" (the
// whole id without one) read as an unsigned 64-bit decimal with an optional "+". Ids without such a
// number come first; equal numbers, and two ids without one, are equal (a stable sort keeps them).
std::weak_ordering id_number_order(std::string_view a, std::string_view b) noexcept;

// Moves every element once, in place along the cycles of a permutation: place r receives the
// element that stood at `from(r)`, a reference to an index that is overwritten while it is used.
template <class T, class From> void move_into_order(std::vector<T>& items, From&& from) {
  using Index = std::remove_cvref_t<std::invoke_result_t<From&, std::size_t>>;
  constexpr Index kPlaced = static_cast<Index>(-1);
  for (std::size_t start = 0; start < items.size(); ++start) {
    const Index first_from = from(start);
    from(start) = kPlaced;
    if (first_from == kPlaced || first_from == start) continue;
    T held = std::move(items[start]);
    std::size_t to = start;
    std::size_t from_index = first_from;
    while (from_index != start) {
      items[to] = std::move(items[from_index]);
      to = from_index;
      from_index = from(to);
      from(to) = kPlaced;
    }
    items[to] = std::move(held);
  }
}

// A stable sort by a key that `key(element)` computes once per element (a value with `<`). Only
// the keys are sorted; the elements then move once each, so heavy records cost one move and no
// second buffer.
template <class T, class Key> void stable_sort_by_key(std::vector<T>& items, Key&& key) {
  using K = std::decay_t<std::invoke_result_t<Key&, const T&>>;
  std::vector<std::pair<K, std::size_t>> keyed;
  keyed.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) keyed.emplace_back(key(std::as_const(items[i])), i);
  const auto by_key = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (std::is_sorted(keyed.begin(), keyed.end(), by_key)) return;
  std::stable_sort(keyed.begin(), keyed.end(), by_key);
  move_into_order(items, [&](std::size_t r) -> std::size_t& { return keyed[r].second; });
}

// The same for a key that is a member, cheap to read again: only four-byte positions are sorted,
// which keeps the extra memory of sorting millions of records to a few bytes each.
template <class T, class Member> void stable_sort_by_member(std::vector<T>& items, Member T::*member) {
  const auto by_member = [member](const T& a, const T& b) { return a.*member < b.*member; };
  if (std::ranges::is_sorted(items, by_member)) return;
  if (items.size() >= std::numeric_limits<std::uint32_t>::max()) {
    stable_sort_by_key(items, [member](const T& item) { return item.*member; });
    return;
  }
  std::vector<std::uint32_t> from(items.size());
  std::iota(from.begin(), from.end(), std::uint32_t{0});
  std::stable_sort(from.begin(), from.end(),
                   [&](std::uint32_t a, std::uint32_t b) { return items[a].*member < items[b].*member; });
  move_into_order(items, [&](std::size_t r) -> std::uint32_t& { return from[r]; });
}

// A stable sort by a three-way comparison of elements.
template <class T, class Compare> void stable_sort_by(std::vector<T>& items, Compare&& compare) {
  std::stable_sort(items.begin(), items.end(), [&compare](const T& a, const T& b) { return compare(a, b) < 0; });
}

// A stable sort by a three-way comparison of the keys that `key_of(element)` gives.
template <class T, class KeyOf, class Compare>
void stable_sort_by(std::vector<T>& items, KeyOf&& key_of, Compare&& compare) {
  std::stable_sort(items.begin(), items.end(),
                   [&](const T& a, const T& b) { return compare(key_of(a), key_of(b)) < 0; });
}

}  // namespace orvale::ingest::order
