#pragma once
// The message ids of one thread, kept unique the way the readers need: a repeated id is refused, or
// made unique with ".1", ".2", … after the base id.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvale::ingest {

class ThreadMessageIds {
 public:
  // Takes the id when no message of the thread has it yet; false (nothing taken) otherwise.
  bool take(std::string_view id);
  // The base id when free, else the base followed by "." and the first counter from 1 that gives
  // a free id; the result is taken.
  std::string take_unique(std::string base);
  // Room for `count` ids in all, so that a thread read in one go is not rehashed as it grows.
  void reserve(std::size_t count);

 private:
  // A slot of the open-addressed table: part of the id's hash and its number plus one (0: free).
  struct Slot {
    std::uint32_t hash_part = 0;
    std::uint32_t id_plus_one = 0;
  };
  std::string_view id_at(std::uint32_t number) const;
  void grow(std::size_t slots);

  // Every id taken, one after another, and where each ends: a million ids take two allocations,
  // not a million nodes.
  std::string chars_;
  std::vector<std::size_t> ends_;
  std::vector<Slot> slots_;  // a power of two in size, at most half full
  // Per base id, the next counter to try: earlier counters are all taken.
  std::unordered_map<std::string, std::uint64_t> next_counter_;
};

}  // namespace orvale::ingest
