/*
 * Removes or blanks control characters and invisible marks by decoding UTF-8 one code point at a
 * time. map_code_points copies each code point's own bytes unless a rule drops or replaces them,
 * so kept text stays byte for byte as given.
 */
#include "orvale-ingest/text/invisible_chars.hpp"

#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest {
namespace {

// Covers the C0 controls, DEL and the C1 range U+0080 to U+009F.
bool is_control(char32_t c) noexcept { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

// Copies `text`, handing each code point to `replace`, which appends what stands for it.
template <class F> std::string map_code_points(std::string_view text, F&& replace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto cp = utf8::decode_at(text, i);
    const std::string_view bytes = text.substr(i, cp.length);
    replace(out, cp.value, bytes);
    i += cp.length;
  }
  return out;
}

template <class Drop> std::string drop_code_points(std::string_view text, Drop&& drop) {
  return map_code_points(text, [&](std::string& out, char32_t c, std::string_view bytes) {
    if (!drop(c)) out.append(bytes);
  });
}

}  // namespace

std::string remove_control_chars(std::string_view text) { return drop_code_points(text, is_control); }

std::string controls_to_spaces(std::string_view text) {
  return map_code_points(text, [](std::string& out, char32_t c, std::string_view bytes) {
    if (is_control(c)) {
      // One space per control keeps the character count but not the byte count: U+0085 takes two
      // bytes and becomes one.
      out += ' ';
    } else {
      out.append(bytes);
    }
  });
}

std::string strip_bidi_marks(std::string_view text) {
  return drop_code_points(text, [](char32_t c) {
    // Drops LRM and RLM, the embeddings and overrides U+202A to U+202E, and the isolates U+2066 to
    // U+2069.
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
  });
}

std::string strip_lrm(std::string_view text) {
  return drop_code_points(text, [](char32_t c) { return c == 0x200E; });
}

std::string strip_object_replacement(std::string_view text) {
  return drop_code_points(text, [](char32_t c) { return c == 0xFFFC; });
}

}  // namespace orvale::ingest
