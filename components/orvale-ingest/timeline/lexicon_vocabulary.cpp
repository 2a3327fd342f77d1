#include "orvale-ingest/timeline/lexicon_vocabulary.hpp"

namespace orvale::ingest {

TokenId LexiconVocabulary::intern(std::string_view text) {
  const auto it = ids_.find(text);
  if (it != ids_.end()) return it->second;
  const auto id = static_cast<TokenId>(ids_.size());
  ids_.emplace(std::string(text), id);
  return id;
}

std::vector<TokenId> LexiconVocabulary::ids_of(std::span<const std::string> texts) const {
  std::vector<TokenId> ids;
  ids.reserve(texts.size());
  for (const std::string& text : texts) ids.push_back(id_of(text));
  return ids;
}

}  // namespace orvale::ingest
