/*
 * Records the message ids already used in one thread. Ids are stored back to back in one string
 * with their end offsets, and an open-addressing table with linear probing maps each hash to an
 * id's index. take inserts an id and reports whether it was new. grow and reserve keep the table a
 * power of two with at least twice as many slots as ids, so probing always reaches an empty slot.
 * take_unique tries "base.N" candidates, using a counter kept per base.
 */
#include "orvale-ingest/sources/chat_download/unique_ids.hpp"

#include <algorithm>
#include <bit>
#include <functional>
#include <stdexcept>

namespace orvale::ingest {
namespace {

constexpr std::size_t kFirstSlots = 16;

std::size_t hash_of(std::string_view id) noexcept { return std::hash<std::string_view>{}(id); }

std::uint32_t hash_part_of(std::size_t hash) noexcept { return static_cast<std::uint32_t>(hash >> 32); }

}  // namespace

std::string_view ThreadMessageIds::id_at(std::uint32_t number) const {
  // Id n runs from the end of id n-1 (or from 0) to ends_[n]. For example, with chars_ holding "m"
  // then "m.1", ends_ is {1, 4} and id 1 spans chars 1 to 4.
  const std::size_t begin = number == 0 ? 0 : ends_[number - 1];
  return std::string_view(chars_).substr(begin, ends_[number] - begin);
}

void ThreadMessageIds::grow(std::size_t slots) {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(slots, Slot{});
  const std::size_t mask = slots - 1;
  for (const Slot& s : old) {
    if (s.id_plus_one == 0) continue;
    std::size_t i = hash_of(id_at(s.id_plus_one - 1)) & mask;
    while (slots_[i].id_plus_one != 0) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

void ThreadMessageIds::reserve(std::size_t count) {
  // Readers reserve once per file of a thread: growing by at least half keeps that linear.
  if (count > ends_.capacity()) ends_.reserve(std::max(count, ends_.capacity() + ends_.capacity() / 2));
  // Reserving 20 ids gives bit_ceil(40) = 64 slots; the power of two lets `& mask` replace a
  // modulo.
  if (2 * count > slots_.size()) grow(std::bit_ceil(std::max(2 * count, kFirstSlots)));
}

bool ThreadMessageIds::take(std::string_view id) {
  // With 16 slots, eight ids fit; taking a ninth (2 * 9 = 18 > 16) first doubles the table to 32
  // slots.
  if (2 * (ends_.size() + 1) > slots_.size()) grow(std::max(2 * slots_.size(), kFirstSlots));
  const std::size_t hash = hash_of(id);
  const std::uint32_t part = hash_part_of(hash);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  for (; slots_[i].id_plus_one != 0; i = (i + 1) & mask) {
    // Comparing the stored upper hash bits rules out most slots before any string is compared.
    if (slots_[i].hash_part == part && id_at(slots_[i].id_plus_one - 1) == id) return false;
  }
  // Four billion messages in one thread would have taken hundreds of gigabytes before this.
  if (ends_.size() >= UINT32_MAX - 1) throw std::length_error("message ids of one thread");
  chars_.append(id);
  ends_.push_back(chars_.size());
  // The slot stores the new id's index plus one, because zero marks an empty slot.
  slots_[i] = {part, static_cast<std::uint32_t>(ends_.size())};
  return true;
}

std::string ThreadMessageIds::take_unique(std::string base) {
  if (take(base)) return base;
  // The counter starts at 1 for a new base and then stays past the last suffix taken, so the next
  // collision on that base resumes from there rather than from 1.
  std::uint64_t& counter = next_counter_.try_emplace(base, 1).first->second;
  for (;; ++counter) {
    std::string candidate = base + "." + std::to_string(counter);
    if (take(candidate)) {
      ++counter;
      return candidate;
    }
  }
}

}  // namespace orvale::ingest
