/*
 * Hashes word sequences for ShingleSet and counts the shingles two sets share.
 */
#include "orvale-ingest/text/shingles.hpp"

#include <functional>

namespace orvale::ingest {

std::size_t ShingleHash::operator()(const Shingle& shingle) const noexcept {
  std::size_t h = shingle.size();
  // Seeding with the length and folding in each word's hash in turn makes both the order and the
  // count of words affect the hash.
  for (const std::string& word : shingle) h = h * 1000003u ^ std::hash<std::string>{}(word);
  return h;
}

std::size_t count_shared_shingles(const ShingleSet& a, const ShingleSet& b) {
  // Walking the smaller set keeps the lookups to its size.
  const ShingleSet& walked = a.size() <= b.size() ? a : b;
  const ShingleSet& other = a.size() <= b.size() ? b : a;
  std::size_t shared = 0;
  for (const Shingle& shingle : walked) shared += other.contains(shingle);
  return shared;
}

}  // namespace orvale::ingest
