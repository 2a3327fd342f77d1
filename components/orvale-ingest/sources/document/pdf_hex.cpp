/*
 * Splits text at each "<" and turns every piece that holds a ">" into bytes of its hexadecimal
 * digits, two digits per byte.
 */
#include "orvale-ingest/sources/document/pdf_hex.hpp"

#include "orvale-ingest/text/ascii.hpp"

namespace orvale::ingest {

std::vector<std::string> angle_hex_strings(std::string_view text) {
  std::vector<std::string> strings;
  std::size_t open = text.find('<');
  while (open != std::string_view::npos) {
    const std::size_t next = text.find('<', open + 1);
    // A piece ends at the next "<", so in "<<41>" the empty first piece has no ">" and adds
    // nothing.
    const std::string_view piece = text.substr(open + 1, next == std::string_view::npos ? std::string_view::npos : next - open - 1);
    if (const std::size_t close = piece.find('>'); close != std::string_view::npos) {
      const auto digits = hex_digit_values(piece.substr(0, close));
      strings.push_back(hex_digits_to_bytes(digits, 2));
    }
    open = next;
  }
  return strings;
}

}  // namespace orvale::ingest
