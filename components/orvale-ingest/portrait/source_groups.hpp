#pragma once
// Which source groups of the portrait contract a conversation belongs to.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/model/vocab.hpp"

namespace orvale::ingest {

// The names of the groups, in the map's ascending name order, whose `sources` hold the conversation's
// source kind name or whose `apps` hold its journal app name (the empty text without a journal).
// `groups` maps a group name to a record with `sources` and `apps`, lists of texts.
template <class Groups>
std::vector<std::string> source_groups_for(const Groups& groups, SourceKind source, std::optional<JournalApp> app) {
  const std::string_view kind = json::name_of(source);
  const std::string_view app_name = app ? json::name_of(*app) : std::string_view();
  const auto holds = [](const auto& list, std::string_view name) {
    for (const auto& entry : list) {
      if (std::string_view(entry) == name) return true;
    }
    return false;
  };
  std::vector<std::string> names;
  for (const auto& [name, group] : groups) {
    if (holds(group.sources, kind) || holds(group.apps, app_name)) names.emplace_back(name);
  }
  return names;
}

}  // namespace orvale::ingest
