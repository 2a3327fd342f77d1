#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

namespace orvale::ingest {

// The tone lexicon's emoji table keyed by code point. A key that is empty or longer than one code
// point is a broken built-in contract and stops the program ("tone emoji"; "tone emoji KEY is one
// code point").
std::unordered_map<char32_t, std::int64_t> index_tone_emojis(const std::unordered_map<std::string, std::int64_t>& emoji);

}  // namespace orvale::ingest
