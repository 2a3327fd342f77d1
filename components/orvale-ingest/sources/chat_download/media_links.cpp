/*
 * Splits attachment cells into links, and checks whether any link names an image.
 */
#include "orvale-ingest/sources/chat_download/media_links.hpp"

#include "orvale-ingest/text/file_kind.hpp"
#include "orvale-ingest/text/unicode_properties.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {

std::vector<std::string_view> split_link_list(std::string_view text, bool commas) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    // The text is decoded code point by code point, so that multi-byte white space also separates
    // pieces. `start` skips past the separator's full byte length.
    const utf8::CodePoint cp = utf8::decode_at(text, at);
    if (unicode::is_white_space(cp.value) || (commas && cp.value == U',')) {
      // Runs of separators produce no empty pieces, because a piece is only pushed when it has
      // bytes. With commas set, "a, ,b" gives "a" and "b".
      if (at > start) pieces.push_back(text.substr(start, at - start));
      start = at + cp.length;
    }
    at += cp.length;
  }
  if (text.size() > start) pieces.push_back(text.substr(start));
  return pieces;
}

bool any_image_link(const std::vector<std::string_view>& links) {
  for (const std::string_view link : links) {
    // A link without "?" is checked whole, because `substr` with `npos` keeps all of it.
    if (is_image_file_name(link.substr(0, link.find('?')))) return true;
  }
  return false;
}

}  // namespace orvale::ingest
