#include "orvale-ingest/text/unicode.hpp"

#include <cstdint>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/normalizer2.h>
#include <unicode/stringpiece.h>

#include "orvale-ingest/base/stop_program.hpp"
#include "orvale-ingest/text/unicode_properties.hpp"
#include "orvale-ingest/text/utf8.hpp"

namespace orvale::ingest::unicode {
namespace {

// Start of the code point that ends at `end` (continuation bytes walked back, at most three).
std::size_t last_code_point_start(std::string_view text, std::size_t end) noexcept {
  std::size_t i = end - 1;
  while (i > 0 && end - i < 4 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  return i;
}

// Below U+0300 every code point is NFC-stable and composes with nothing before it, so text whose
// bytes all lie below 0xCC (the lead byte of U+0300) is already in NFC.
bool below_first_combining_mark(std::string_view text) noexcept {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0xCC) return false;
  }
  return true;
}

const icu::Normalizer2& nfc() {
  static const icu::Normalizer2* const instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || n == nullptr) stop_program("ICU NFC data loads");
    return n;
  }();
  return *instance;
}

// ICU measures text in 32-bit lengths. No text the importers keep comes near 2 GiB (their files are
// capped far below); a longer one is left as it is.
bool too_long_for_icu(std::string_view text) noexcept { return text.size() > static_cast<std::size_t>(INT32_MAX); }

icu::StringPiece piece(std::string_view text) {
  return icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size()));
}

}  // namespace

std::string_view trim_start(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto cp = utf8::decode_at(text, i);
    if (!is_white_space(cp.value)) break;
    i += cp.length;
  }
  return text.substr(i);
}

std::string_view trim_end(std::string_view text) noexcept {
  std::size_t end = text.size();
  while (end > 0) {
    const std::size_t start = last_code_point_start(text, end);
    const auto cp = utf8::decode_at(text, start);
    if (start + cp.length != end || !is_white_space(cp.value)) break;
    end = start;
  }
  return text.substr(0, end);
}

std::string_view trim(std::string_view text) noexcept { return trim_end(trim_start(text)); }

bool is_blank(std::string_view text) noexcept { return trim_start(text).empty(); }

std::string to_nfc(std::string_view text) {
  if (!utf8::is_valid(text)) return to_nfc(utf8::to_valid_lossy(text));
  if (below_first_combining_mark(text) || too_long_for_icu(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  nfc().normalizeUTF8(0, piece(text), sink, nullptr, status);
  // ICU fails only when memory runs out; the text is then kept as it is rather than lost.
  if (U_FAILURE(status)) return std::string(text);
  return out;
}

std::string to_lower(std::string_view text) {
  if (!utf8::is_valid(text)) return to_lower(utf8::to_valid_lossy(text));
  if (too_long_for_icu(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  icu::CaseMap::utf8ToLower("", 0, piece(text), sink, nullptr, status);
  if (U_FAILURE(status)) return std::string(text);
  return out;
}

}  // namespace orvale::ingest::unicode
