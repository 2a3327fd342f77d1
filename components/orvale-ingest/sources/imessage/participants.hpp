#pragma once
// The participants of one conversation as its handles are met.
#include <string>
#include <unordered_map>
#include <vector>

#include "orvale-ingest/model/person.hpp"
#include "orvale-ingest/sources/imessage/messages_source.hpp"

namespace orvale::ingest {

class Participants {
 public:
  explicit Participants(const NameMap& names);

  // The position of the handle's person, added on first sight; the handle's address joins the
  // person's handles unless an equal one is there.
  std::size_t add(const HandleEntry& handle);
  // The position of a person already among the participants.
  std::optional<std::size_t> find(const std::string& person_key) const;

  std::size_t size() const noexcept { return people_.size(); }
  std::vector<Person> take() && { return std::move(people_); }

 private:
  const NameMap& names_;
  std::vector<Person> people_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace orvale::ingest
