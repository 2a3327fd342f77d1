#pragma once
// How the chat-download readers gather member and participant lists.
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "orvale-ingest/json/value.hpp"

namespace orvale::ingest {

// The string elements of a JSON array, in order; every other element is skipped (a value that is
// no array gives none).
std::vector<std::string> string_elements(const json::JsonValue& array);

// `texts` without every text that is in `set` (byte comparison), order kept.
std::vector<std::string> remove_texts_in_set(std::vector<std::string> texts,
                                             const std::unordered_set<std::string>& set);

// The participants of an X one-to-one conversation from its id: the pieces between "-", empty
// pieces dropped ("12--34-" gives 12 and 34).
std::vector<std::string> conversation_id_participants(std::string_view conversation_id);

// Every name of a download once, in byte order, each mapped to itself.
using NameTable = std::map<std::string, std::string, std::less<>>;

// The name table of a download's threads: each thread's participant names, then the sender name of
// each of its messages. `participants(thread)` and `senders(thread)` give iterable lists of texts.
template <class Threads, class Participants, class Senders>
NameTable collect_thread_names(const Threads& threads, Participants&& participants, Senders&& senders) {
  NameTable table;
  auto add = [&table](std::string_view name) {
    if (table.find(name) == table.end()) table.emplace(std::string(name), std::string(name));
  };
  for (const auto& thread : threads) {
    for (const auto& name : participants(thread)) add(name);
    for (const auto& name : senders(thread)) add(name);
  }
  return table;
}

}  // namespace orvale::ingest
