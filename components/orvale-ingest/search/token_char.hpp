#pragma once
// The step of the search tokenizer's Unicode path that decides, one character at a time, where
// tokens begin and end.
#include <cstdint>
#include <string>
#include <utility>

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {

// What one character does to the token being built.
enum class SearchCharRole : std::uint8_t {
  dropped,  // an apostrophe: the word goes on across it
  joins,    // a letter or digit: appended
  alone,    // a Chinese or Japanese ideograph or kana: a token of its own
  ends,     // anything else: ends the token and is dropped
};
SearchCharRole search_char_role(char32_t c) noexcept;

// Feeds one (already lower-cased) character to the token being built in `pending`; `emit(token)`
// receives each finished, non-empty token, after which `pending` is empty. The caller emits what
// is pending after the last character.
template <class Emit> void search_token_char(char32_t c, std::string& pending, Emit&& emit) {
  const auto finish = [&] {
    if (pending.empty()) return;
    emit(std::move(pending));
    pending.clear();
  };
  switch (search_char_role(c)) {
    case SearchCharRole::dropped:
      return;
    case SearchCharRole::joins:
      utf8::append(pending, c);
      return;
    case SearchCharRole::alone: {
      finish();
      std::string alone;
      utf8::append(alone, c);
      emit(std::move(alone));
      return;
    }
    case SearchCharRole::ends:
      finish();
      return;
  }
}

}  // namespace orvale::ingest
