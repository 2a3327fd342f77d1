#include "orvale-ingest/text/latin1_repair.hpp"

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {

std::string chars_to_low_bytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto cp = utf8::decode_at(text, i);
    out += static_cast<char>(cp.value & 0xFF);
    i += cp.length;
  }
  return out;
}

}  // namespace orvale::ingest
