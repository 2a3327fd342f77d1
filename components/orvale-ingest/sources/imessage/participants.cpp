/*
 * Collects the people of one conversation in first-seen order, starting with an entry for
 * Handle::me() at position 0, and maps person keys to positions so the handles of one person merge
 * into one entry.
 */
#include "orvale-ingest/sources/imessage/participants.hpp"

#include <algorithm>

namespace orvale::ingest {

Participants::Participants(const NameMap& names) : names_(names) {
  people_.push_back(Person{true, {Handle::me()}, std::nullopt, false});
}

std::size_t Participants::add(const HandleEntry& handle) {
  // try_emplace records the next position only for a new key; a known person keeps its first
  // position.
  auto [it, inserted] = index_.try_emplace(handle.person, people_.size());
  if (inserted) {
    Person person;
    if (const auto name = names_.find(handle.person); name != names_.end()) person.name = name->second;
    people_.push_back(std::move(person));
  }
  auto& handles = people_[it->second].handles;
  const auto raw = Handle::raw(handle.address);
  if (std::find(handles.begin(), handles.end(), raw) == handles.end()) handles.push_back(raw);
  return it->second;
}

std::optional<std::size_t> Participants::find(const std::string& person_key) const {
  if (const auto it = index_.find(person_key); it != index_.end()) return it->second;
  return std::nullopt;
}

}  // namespace orvale::ingest
