/*
 * Pulls a message's text and a voice message's transcript out of attributedBody blobs. It finds a
 * fixed class name or marker and hands the offset behind it to read_typedstream_string.
 * first_match_ends gives the candidate offsets for the class names, and attributed_body_text tries
 * them from the earliest. The transcript is trimmed, but the body text is not.
 */
#include "orvale-ingest/sources/imessage/typedstream.hpp"

#include <algorithm>

#include "orvale-ingest/text/unicode.hpp"
#include "orvale-ingest/text/typedstream_string.hpp"

namespace orvale::ingest {
namespace {

constexpr std::string_view kTranscriptMarker = "IMAudioTranscription";
// The string's length byte follows the first '+' within this many bytes of the class name.
constexpr std::size_t kSearchWindow = 8;

unsigned byte_at(std::string_view blob, std::size_t i) { return static_cast<unsigned char>(blob[i]); }

}  // namespace

std::vector<std::size_t> first_match_ends(std::string_view blob, std::initializer_list<std::string_view> patterns) {
  std::vector<std::size_t> ends;
  ends.reserve(patterns.size());
  for (const auto pattern : patterns) {
    // Only the first occurrence of each pattern is kept.
    if (const auto at = blob.find(pattern); at != std::string_view::npos) ends.push_back(at + pattern.size());
  }
  return ends;
}

std::optional<std::string> attributed_body_text(std::string_view blob) {
  auto ends = first_match_ends(blob, {"NSMutableString", "NSString"});
  // Sorting makes the class name that ends earlier win, whatever order the patterns were listed
  // in.
  std::sort(ends.begin(), ends.end());
  for (const auto end : ends) {
    // All eight bytes must exist even when '+' comes early. For example, "NSString\x01+\x01x" has
    // only four bytes behind the name and is skipped.
    if (end + kSearchWindow > blob.size()) continue;
    const auto window = blob.substr(end, kSearchWindow);
    const auto plus = window.find('+');
    if (plus == std::string_view::npos) continue;
    // If the string cannot be read, the next candidate is tried.
    if (auto text = read_typedstream_string(blob, end + plus + 1)) return text;
  }
  return std::nullopt;
}

std::optional<std::string> typedstream_audio_transcription(std::string_view blob) {
  if (blob.size() < kTranscriptMarker.size()) return std::nullopt;
  // Only the first marker is examined; a later one is never tried.
  const auto at = blob.find(kTranscriptMarker);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t m = at + kTranscriptMarker.size();
  // The attribute value's object header: 0x86 0x92 0x84, then a class reference of 0x92 or above.
  if (m + 4 > blob.size() || byte_at(blob, m) != 0x86 || byte_at(blob, m + 1) != 0x92 ||
      byte_at(blob, m + 2) != 0x84 || byte_at(blob, m + 3) < 0x92)
    return std::nullopt;
  std::optional<std::string> text;
  // There are two forms after the four header bytes: 0x84 0x01 0x2B with the string at m+7, or a
  // single byte of 0x92 or more with the string at m+5. 0x84 is below 0x92, so the two forms
  // cannot both match.
  if (m + 7 <= blob.size() && byte_at(blob, m + 4) == 0x84 && byte_at(blob, m + 5) == 0x01 &&
      byte_at(blob, m + 6) == 0x2B) {
    text = read_typedstream_string(blob, m + 7);
  } else if (m + 5 <= blob.size() && byte_at(blob, m + 4) >= 0x92) {
    text = read_typedstream_string(blob, m + 5);
  }
  if (!text) return std::nullopt;
  // A transcript of white space only becomes nothing.
  const auto trimmed = unicode::trim(*text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace orvale::ingest
