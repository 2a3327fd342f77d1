#pragma once
// The per-person count records the portrait statistics start from.
#include <vector>

namespace orvale::ingest {

// One `Counts` per person, in order: the person's `name` copied, every other field value-initialised
// (counts zero, optional figures absent).
template <class Counts, class People> std::vector<Counts> zeroed_counts_per_person(const People& people) {
  std::vector<Counts> counts;
  counts.reserve(people.size());
  for (const auto& person : people) {
    Counts& c = counts.emplace_back();
    c.name = person.name;
  }
  return counts;
}

}  // namespace orvale::ingest
