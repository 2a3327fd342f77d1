#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Small rules that other subsystems call from inside their own loops.
namespace orvale::ingest {

// Whether a member of an X data download is a direct-message file: its last "/" component is
// "direct-messages", an optional "-group", an optional "-part" with digits, and ".js".
bool is_x_dm_file(std::string_view member_path);

// The tone lexicon's emoji table keyed by code point. A key that is empty or longer than one code
// point is a broken built-in contract and stops the program ("tone emoji"; "tone emoji KEY is one
// code point").
std::unordered_map<char32_t, std::int64_t> index_tone_emojis(const std::unordered_map<std::string, std::int64_t>& emoji);

// A sequence of words, and a set of them.
using Shingle = std::vector<std::string>;
struct ShingleHash {
  std::size_t operator()(const Shingle& shingle) const noexcept;
};
using ShingleSet = std::unordered_set<Shingle, ShingleHash>;

// How many sequences of one set are also in the other (equal length, equal words byte for byte).
std::size_t count_shared_shingles(const ShingleSet& a, const ShingleSet& b);

// One row of the contact table: a contact's number, name and one address text.
struct ContactAddress {
  std::int64_t number = 0;
  std::string name;
  std::string address;
};

// The name of the contact with the smallest number among those with exactly this address text.
std::optional<std::string> lowest_ranked_contact_name(std::span<const ContactAddress> contacts, std::string_view address);

}  // namespace orvale::ingest
