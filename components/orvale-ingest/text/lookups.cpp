/*
 * Lookups the readers share. They cover direct-message file names by the last path component, a
 * table from single-code-point tone emojis to weights, hashing and overlap counts for sets of
 * shingles, and the lowest-numbered contact name for an address.
 */
#include "orvale-ingest/text/lookups.hpp"

#include "orvale-ingest/base/stop_program.hpp"
#include "orvale-ingest/text/pattern.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {

bool is_x_dm_file(std::string_view member_path) {
  static const Pattern pattern(R"(^direct-messages(-group)?(-part\d+)?\.js$)", "direct-message file pattern compiles");
  const std::size_t slash = member_path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? member_path : member_path.substr(slash + 1);
  const auto matched = pattern.matches(name);
  // An anchored pattern without nested repeats cannot reach a match limit; only memory can fail.
  if (!matched) stop_program("direct-message file pattern runs: " + matched.error().message);
  return *matched;
}

std::unordered_map<char32_t, std::int64_t> index_tone_emojis(const std::unordered_map<std::string, std::int64_t>& emoji) {
  std::unordered_map<char32_t, std::int64_t> table;
  table.reserve(emoji.size());
  for (const auto& [key, weight] : emoji) {
    if (key.empty()) stop_program("tone emoji");
    const auto first = utf8::decode_at(key, 0);
    // Each key must be exactly one code point: U+1F44D alone passes, while U+1F44D U+1F3FD is two
    // and goes to stop_program.
    if (first.length != key.size()) stop_program("tone emoji " + key + " is one code point");
    table[first.value] = weight;
  }
  return table;
}

std::size_t ShingleHash::operator()(const Shingle& shingle) const noexcept {
  std::size_t h = shingle.size();
  // Starting from the word count and multiplying before each XOR makes the hash depend on word
  // order as well as content.
  for (const std::string& word : shingle) h = h * 1000003u ^ std::hash<std::string>{}(word);
  return h;
}

std::size_t count_shared_shingles(const ShingleSet& a, const ShingleSet& b) {
  // Looks up from the smaller set so the cost follows its size; equal sizes walk a.
  const ShingleSet& walked = a.size() <= b.size() ? a : b;
  const ShingleSet& other = a.size() <= b.size() ? b : a;
  std::size_t shared = 0;
  for (const Shingle& shingle : walked) shared += other.contains(shingle);
  return shared;
}

std::optional<std::string> lowest_ranked_contact_name(std::span<const ContactAddress> contacts, std::string_view address) {
  const ContactAddress* best = nullptr;
  for (const ContactAddress& contact : contacts) {
    // Strict < keeps the first contact among equal numbers; addresses compare as exact bytes.
    if (contact.address == address && (best == nullptr || contact.number < best->number)) best = &contact;
  }
  if (best == nullptr) return std::nullopt;
  return best->name;
}

}  // namespace orvale::ingest
