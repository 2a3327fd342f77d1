#pragma once
// attributedBody blobs laid out as Messages writes them: the stream header, the attributed string's
// class chain, the NSString with its text, then the attribute runs.
#include <optional>
#include <string>
#include <string_view>

namespace orvale::ingest::testing_blobs {

using namespace std::string_literals;

inline const std::string kHeader =
    "\x04\x0bstreamtyped\x81\xe8\x03\x84\x01@\x84\x84\x84\x12NSAttributedString\x00\x84\x84\x08NSObject\x00\x85\x92\x84\x84\x84\x08"s;

// The typedstream length prefix of `n` bytes.
inline std::string length_prefix(std::size_t n) {
  if (n < 0x80) return std::string(1, static_cast<char>(n));
  if (n <= 0xFFFF) return "\x81"s + static_cast<char>(n & 0xFF) + static_cast<char>(n >> 8);
  std::string out = "\x82";
  for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
  return out;
}

// A message body holding `text`, optionally with a voice message's transcript attribute.
inline std::string body_blob(std::string_view text, std::optional<std::string_view> transcript = std::nullopt) {
  std::string blob = kHeader + "NSString\x01\x94\x84\x01+"s + length_prefix(text.size()) + std::string(text);
  blob += "\x86\x84\x02iI\x01\x05\x92\x84\x84\x84\x0cNSDictionary\x00\x94\x84\x01i\x01\x92\x84\x96\x96"s;
  if (transcript) {
    blob += "\x1dIMAudioTranscription\x86\x92\x84\x95\x84\x01+"s + length_prefix(transcript->size()) +
            std::string(*transcript);
  }
  blob += "\x86\x86"s;
  return blob;
}

}  // namespace orvale::ingest::testing_blobs
