#pragma once
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace orvale::ingest {

// A sequence of words, and a set of them.
using Shingle = std::vector<std::string>;
struct ShingleHash {
  std::size_t operator()(const Shingle& shingle) const noexcept;
};
using ShingleSet = std::unordered_set<Shingle, ShingleHash>;

// How many sequences of one set are also in the other (equal length, equal words byte for byte).
std::size_t count_shared_shingles(const ShingleSet& a, const ShingleSet& b);

}  // namespace orvale::ingest
