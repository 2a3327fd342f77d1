/*
 * Turns a fetched page or an oEmbed answer into a short quoted preview, and a preview into a link
 * title. preview_from_html reads its title and description through meta_content, which decodes
 * entities with decode_preview_entities; both texts are then collapsed, and the description is cut
 * by shorten_text. clean_link_title collapses, redacts, rounds brackets and cuts to kTitleChars.
 */
#include "orvale-ingest/links/preview_text.hpp"

#include "orvale-ingest/json/value.hpp"
#include "orvale-ingest/redact/redact.hpp"
#include "orvale-ingest/text/ascii.hpp"
#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/unicode_properties.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest::links {
namespace {

constexpr std::size_t kDescriptionChars = 140;
constexpr std::size_t kTitleChars = 220;

std::string quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  out.append(text);
  out.push_back('"');
  return out;
}

// Decodes "#233" or "#xE9" (both 233, é). Checking the limit after each digit keeps the value at
// most 0x10FFFF before the next multiply, so it cannot wrap; surrogates are refused, and any
// failure leaves the text as written.
std::optional<char32_t> number_reference(std::string_view body) {
  if (body.size() < 2 || body[0] != '#') return std::nullopt;
  const bool hex = body[1] == 'x' || body[1] == 'X';
  const std::string_view digits = body.substr(hex ? 2 : 1);
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
    if (value > 0x10FFFF) return std::nullopt;
  }
  if (value >= 0xD800 && value <= 0xDFFF) return std::nullopt;
  return static_cast<char32_t>(value);
}

// Names match case-sensitively, so "&AMP;" stays as written.
std::optional<char32_t> reference(std::string_view body) {
  if (body == "lt") return U'<';
  if (body == "gt") return U'>';
  if (body == "amp") return U'&';
  if (body == "quot") return U'"';
  if (body == "apos") return U'\'';
  if (body == "nbsp") return U' ';
  return number_reference(body);
}

std::optional<std::string> non_blank_string(const json::JsonValue* value) {
  if (value == nullptr || value->type() != json::JsonValue::Type::String) return std::nullopt;
  const std::string_view text = unicode::trim(*value->as_string());
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

}  // namespace

// A run of white space only sets gap; the single space is written just before the next other
// character and only after earlier output, so "  a \n b " gives "a b".
std::string collapse_white_space(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool gap = false;
  for (std::size_t i = 0; i < text.size();) {
    const utf8::CodePoint cp = utf8::decode_at(text, i);
    if (unicode::is_white_space(cp.value)) {
      gap = true;
    } else {
      if (gap && !out.empty()) out.push_back(' ');
      gap = false;
      out.append(text.substr(i, cp.length));
    }
    i += cp.length;
  }
  return out;
}

// An "&" that starts nothing decodable is copied alone and the scan resumes right after it, so
// "&&amp;" gives "&&"; output is never rescanned, so "&amp;lt;" gives "&lt;".
std::string decode_preview_entities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t amp = text.find('&', pos);
    if (amp == std::string_view::npos) {
      out.append(text.substr(pos));
      break;
    }
    out.append(text.substr(pos, amp - pos));
    // Only the next 10 bytes can hold the ";", so each "&" costs a bounded look.
    const std::size_t semi = text.substr(amp, 11).find(';');
    std::optional<char32_t> decoded;
    // semi counts from the "&", so the body is the semi - 1 bytes after it.
    if (semi != std::string_view::npos) decoded = reference(text.substr(amp + 1, semi - 1));
    if (!decoded) {
      out.push_back('&');
      pos = amp + 1;
      continue;
    }
    utf8::append(out, *decoded);
    pos = amp + semi + 1;
  }
  return out;
}

std::optional<std::string> meta_content(std::string_view html, std::string_view name) {
  // Matching runs on a lowered copy while the value is cut from html at the same offsets, which
  // relies on lower_ascii keeping every byte in place; `name` must already be lower case to match.
  const std::string lowered = lower_ascii(html);
  const std::string by_property = "property=\"" + std::string(name) + "\"";
  const std::string by_name = "name=\"" + std::string(name) + "\"";
  std::size_t pos = 0;
  for (;;) {
    const std::size_t open = lowered.find("<meta", pos);
    if (open == std::string::npos) return std::nullopt;
    const std::size_t close = lowered.find('>', open);
    if (close == std::string::npos) return std::nullopt;
    const std::string_view tag = std::string_view(lowered).substr(open, close - open);
    pos = close;
    if (tag.find(by_property) == std::string_view::npos && tag.find(by_name) == std::string_view::npos) continue;
    const std::size_t content = tag.find("content=");
    // The first tag naming `name` decides: missing, unquoted or unclosed content gives nothing,
    // and later tags are not tried.
    if (content == std::string_view::npos) return std::nullopt;
    const std::size_t value = content + 8;
    if (value >= tag.size() || tag[value] != '"') return std::nullopt;
    const std::size_t end = tag.find('"', value + 1);
    if (end == std::string_view::npos) return std::nullopt;
    // Offsets within the tag plus open point at the same bytes in html; the quotes themselves are
    // left out.
    return decode_preview_entities(html.substr(open + value + 1, end - value - 1));
  }
}

std::optional<std::string> preview_from_html(std::string_view html) {
  std::optional<std::string> title = meta_content(html, "og:title");
  // Only a missing og:title falls back to the title element; a present but blank one leaves shown
  // empty and gives no preview.
  if (!title) {
    const std::string lowered = lower_ascii(html);
    const std::size_t open = lowered.find("<title");
    const std::size_t gt = open == std::string::npos ? open : lowered.find('>', open);
    const std::size_t close = gt == std::string::npos ? gt : lowered.find("</title", gt);
    if (close == std::string::npos) return std::nullopt;
    title = decode_preview_entities(html.substr(gt + 1, close - gt - 1));
  }
  const std::string shown = collapse_white_space(*title);
  if (shown.empty()) return std::nullopt;
  std::optional<std::string> description = meta_content(html, "og:description");
  // The plain description is read only when no og:description tag exists at all; an empty one
  // gives no "about" part.
  if (!description) description = meta_content(html, "description");
  const std::string about = description ? collapse_white_space(*description) : std::string();
  if (about.empty()) return quoted(shown);
  return quoted(shown) + ", about: " + shorten_text(about, kDescriptionChars);
}

std::optional<std::string> preview_from_oembed(std::string_view body) {
  const auto answer = json::parse_json_value_text(body);
  if (!answer || answer->type() != json::JsonValue::Type::Object) return std::nullopt;
  const auto title = non_blank_string(answer->find("title"));
  if (!title) return std::nullopt;
  if (const auto author = non_blank_string(answer->find("author_name"))) return quoted(*title) + " by " + *author;
  return quoted(*title);
}

std::string shorten_text(std::string_view text, std::size_t max_chars) {
  std::size_t chars = 0;
  std::size_t cut = 0;
  while (cut < text.size() && chars < max_chars) {
    cut += utf8::decode_at(text, cut).length;
    ++chars;
  }
  if (cut >= text.size()) return std::string(text);
  std::string_view kept = text.substr(0, cut);
  // "hello world" with 8 keeps "hello wo", cut at its space to "hello…"; with no space the cut
  // stays at the limit.
  if (const std::size_t space = kept.rfind(' '); space != std::string_view::npos) kept = kept.substr(0, space);
  return std::string(kept) + "\u2026";
}

std::optional<std::string> clean_link_title(std::string_view preview, std::string_view region) {
  std::string text = redact_text(collapse_white_space(preview), region).text;
  // Brackets are single ASCII bytes that never occur inside a multi-byte UTF-8 sequence, so
  // replacing them byte by byte cannot break a character.
  for (char& c : text) {
    if (c == '[') c = '(';
    if (c == ']') c = ')';
  }
  text = shorten_text(text, kTitleChars);
  const std::string_view trimmed = unicode::trim(text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace orvale::ingest::links
