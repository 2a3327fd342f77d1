/*
 * Cleans phone numbers and picks e-mail candidates out of header text, walking UTF-8 one code
 * point at a time with utf8::decode_at and advancing by each decoded length.
 */
#include "orvale-ingest/text/addresses.hpp"

#include "orvale-ingest/text/unicode_properties.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {

std::string strip_phone_separators(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto cp = utf8::decode_at(text, i);
    const char32_t c = cp.value;
    const bool separator = c == U' ' || c == U'(' || c == U')' || c == U'-' || c == U'.' || c == 0x00A0 || c == 0x202F;
    // A kept code point is copied as its original bytes from text, not re-encoded from c.
    if (!separator) out.append(text.substr(i, cp.length));
    i += cp.length;
  }
  return out;
}

std::vector<std::string> email_like_tokens(std::string_view text) {
  std::vector<std::string> tokens;
  const auto take = [&](std::string_view piece) {
    while (!piece.empty() && (piece.front() == '<' || piece.front() == '>')) piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == '<' || piece.back() == '>')) piece.remove_suffix(1);
    // Only "<" and ">" at the ends are stripped; one inside, as in "x<y@z", stays in the token.
    if (piece.find('@') != std::string_view::npos) tokens.emplace_back(piece);
  };
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto cp = utf8::decode_at(text, i);
    // Two separators in a row, or one at the start, cut an empty piece, which take drops because
    // it holds no "@": "a@b, <c@d>" gives "a@b" and "c@d".
    if (cp.value == U',' || unicode::is_white_space(cp.value)) {
      take(text.substr(start, i - start));
      start = i + cp.length;
    }
    i += cp.length;
  }
  // The text after the last separator is the final piece, so a value with no separator at all is
  // tested whole.
  take(text.substr(start));
  return tokens;
}

}  // namespace orvale::ingest
