#pragma once
// What a word list finds in a message: the scope layout (which tokens may not start a match of a
// feeling, state or certainty list: negated, said of another person, quoted, or inside an idiom)
// and the count of one measure's matches.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/timeline/lexicon.hpp"

namespace orvale::ingest {

// Empty when no token is marked; otherwise one flag per token.
using ScopeLayout = std::vector<bool>;

inline bool is_marked(const ScopeLayout& layout, std::size_t p) noexcept { return p < layout.size() && layout[p]; }

// `tokens` are the text's tokens by `tokenize_words` and `ids` their ids in the lexicon's
// vocabulary. Tokens of another text stop the program ("scope layout disagrees with the tokens").
ScopeLayout lexicon_scope_match(const CompiledScope& scope, std::string_view text, std::span<const std::string> tokens,
                                std::span<const TokenId> ids);

// Whether the token at `i` negates what follows it: a negator word, or one ending in a negator
// suffix, that does not begin a pseudo-negation ("not only", "can't wait").
bool is_negator_at(const CompiledScope& scope, std::span<const std::string> tokens, std::span<const TokenId> ids,
                   std::size_t i);

// The matches of one measure, left to right, the longest at each position, without overlap; a
// match of scoped entries only that starts at a marked token is set aside (not counted) but still
// ends its stretch. Each counted match's tokens, joined by one space, go to `collector` if given.
std::uint64_t count_measure_matches(const CompiledMeasure& measure, std::span<const std::string> tokens,
                                    std::span<const TokenId> ids, const ScopeLayout& layout,
                                    std::vector<std::string>* collector = nullptr);

}  // namespace orvale::ingest
