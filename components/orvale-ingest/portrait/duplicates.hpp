#pragma once
// Removal of the user's repeated longer texts before a portrait, so that one text copied into a
// journal, a chat and a document counts once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/model/conversation.hpp"

namespace orvale::ingest {

// The comparison form of a text: NFC, every character lower-cased by its full mapping, the
// punctuation of the portrait set removed, words (runs without White_Space) joined by one space.
std::string duplicate_key(std::string_view text);

// Removes, in place, the later copies (in `dedupe_order`) of the user's own messages of at least
// `min_words` words: exact copies of the key in another conversation, and, for texts of 25 words or
// more, near-copies whose 8-word shingle sets have a Jaccard similarity of at least 0.9 with a kept
// text of another conversation. Returns the number removed. Callers pass loaded copies.
std::uint64_t remove_duplicate_messages(std::vector<Conversation>& conversations, std::uint64_t min_words);

// True when one of the user's own messages holds something besides White_Space.
bool has_own_text(const Conversation& conversation) noexcept;

}  // namespace orvale::ingest
