/*
 * Finds a folded key's index in the header's text-key or date-key list, where a lower index ranks
 * higher, and orders a CSV's date columns by that rank.
 */
#include "orvale-ingest/sources/journal/record_keys.hpp"

#include <algorithm>
#include <utility>

namespace orvale::ingest {
namespace {

template <std::size_t N>
std::optional<std::size_t> place_in(const std::array<std::string_view, N>& keys, std::string_view key) noexcept {
  const auto it = std::find(keys.begin(), keys.end(), key);
  if (it == keys.end()) return std::nullopt;
  return static_cast<std::size_t>(it - keys.begin());
}

}  // namespace

std::optional<std::size_t> text_key_place(std::string_view folded_key) noexcept { return place_in(kTextKeys, folded_key); }
std::optional<std::size_t> date_key_place(std::string_view folded_key) noexcept { return place_in(kDateKeys, folded_key); }

std::vector<std::size_t> date_columns_in_order(const std::vector<std::string>& folded_headers) {
  std::vector<std::pair<std::size_t, std::size_t>> found;  // (place, column)
  for (std::size_t column = 0; column < folded_headers.size(); ++column) {
    if (const auto place = date_key_place(folded_headers[column])) found.emplace_back(*place, column);
  }
  // The pairs compare by place and then by column, so {"ts","date","x","date"} gives (2,1), (2,3),
  // (26,0), that is, columns 1, 3 and 0.
  std::stable_sort(found.begin(), found.end());
  std::vector<std::size_t> columns;
  columns.reserve(found.size());
  for (const auto& f : found) columns.push_back(f.second);
  return columns;
}

}  // namespace orvale::ingest
