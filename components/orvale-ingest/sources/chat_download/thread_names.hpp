#pragma once
// The participant names of a Messenger or Instagram thread.
#include <string>
#include <vector>

#include "orvale-ingest/json/value.hpp"

namespace orvale::ingest {

// One name per element of a thread's "participants" array that is a string or an object with a
// string "name", in order: repaired when it is UTF-8 that was read as Latin-1, normalised, trimmed;
// names left empty are dropped.
std::vector<std::string> thread_participant_names(const json::JsonValue& participants);

}  // namespace orvale::ingest
