#pragma once
// A record per participant and period, kept only where the participant has one: a long
// conversation of many people (a bogus date in year 1 in a large group makes tens of thousands of
// months) would otherwise hold a mostly empty table of participants times periods.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace orvale::ingest {

template <class T> class PeriodTable {
 public:
  using Row = std::vector<std::pair<std::uint64_t, T>>;  // ascending by period

  explicit PeriodTable(std::size_t participants = 0) : rows_(participants) {}

  std::size_t participants() const noexcept { return rows_.size(); }
  const Row& row(std::size_t participant) const { return rows_.at(participant); }

  // The record of that participant and period, made empty on first use. Periods mostly arrive in
  // ascending order, so the last entry is tried first.
  T& at(std::size_t participant, std::uint64_t period) {
    Row& row = rows_.at(participant);
    if (row.empty() || row.back().first < period) return row.emplace_back(period, T{}).second;
    if (row.back().first == period) return row.back().second;
    const auto it = lower(row, period);
    if (it != row.end() && it->first == period) return it->second;
    return row.emplace(it, period, T{})->second;
  }

  // None when the participant has no record in that period.
  const T* find(std::size_t participant, std::uint64_t period) const {
    const Row& row = rows_.at(participant);
    if (!row.empty() && row.back().first == period) return &row.back().second;
    const auto it = lower(row, period);
    return it != row.end() && it->first == period ? &it->second : nullptr;
  }
  T* find(std::size_t participant, std::uint64_t period) {
    return const_cast<T*>(std::as_const(*this).find(participant, period));
  }

 private:
  template <class R> static auto lower(R& row, std::uint64_t period) {
    return std::lower_bound(row.begin(), row.end(), period, [](const auto& e, std::uint64_t p) { return e.first < p; });
  }
  std::vector<Row> rows_;
};

}  // namespace orvale::ingest
