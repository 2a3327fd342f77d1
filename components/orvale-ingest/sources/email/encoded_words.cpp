/*
 * Decodes quoted-printable bytes and RFC 2047 encoded words in header values. decode_encoded_words
 * scans for each "=?", finds the charset, encoding and closing delimiters with three ForwardFind
 * cursors, and hands the three pieces to decode_word, which picks base64 or Q decoding and then
 * converts the bytes through the charset. A word that fails is copied as written, and scanning
 * resumes just after its "=?".
 */
#include "orvale-ingest/sources/email/encoded_words.hpp"

#include <optional>

#include "orvale-ingest/crypto/hex.hpp"
#include "orvale-ingest/sources/email/charset.hpp"
#include "orvale-ingest/text/base64.hpp"
#include "orvale-ingest/text/unicode.hpp"

namespace orvale::ingest {
namespace {

// The decoded text of one word, or nothing when its encoding is neither B nor Q or its base64 is bad.
std::optional<std::string> decode_word(std::string_view charset, std::string_view encoding, std::string_view text) {
  // An encoding name longer than one letter, such as "BB", is rejected.
  if (encoding.size() != 1) return std::nullopt;
  std::optional<std::string> bytes;
  if (encoding[0] == 'b' || encoding[0] == 'B') {
    bytes = decode_base64_padded(unicode::trim(text));
  } else if (encoding[0] == 'q' || encoding[0] == 'Q') {
    // Q text keeps its spaces untrimmed, and "_" becomes a space here.
    bytes = decode_quoted_printable(text, true);
  }
  if (!bytes) return std::nullopt;
  return decode_with_charset(*bytes, charset);
}

// The next place of a needle at or after positions that only ever grow, so that a value full of
// openings without closings is still scanned once.
class ForwardFind {
 public:
  ForwardFind(std::string_view text, std::string_view needle) : text_(text), needle_(needle) {}
  std::size_t at_or_after(std::size_t from) {
    // A new search runs only when the cached hit lies before `from`. Once the search finds
    // nothing, npos stays cached and no later call searches again. For "=?a=?b=?c" with no "?=",
    // the closing search therefore runs once, not once per opening.
    if (!searched_ || (found_ != std::string_view::npos && found_ < from)) {
      found_ = text_.find(needle_, from);
      searched_ = true;
    }
    return found_;
  }

 private:
  std::string_view text_;
  std::string_view needle_;
  std::size_t found_ = std::string_view::npos;
  bool searched_ = false;
};

}  // namespace

std::string decode_quoted_printable(std::string_view bytes, bool underscore_is_space) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '_' && underscore_is_space) {
      out.push_back(' ');
      continue;
    }
    if (c != '=') {
      out.push_back(c);
      continue;
    }
    // An "=" followed by blanks and then a line end is a soft break. For "=  \r\nx" the "=", the
    // blanks and both CR and LF are skipped, giving "x".
    std::size_t j = i + 1;
    while (j < bytes.size() && (bytes[j] == ' ' || bytes[j] == '\t')) ++j;
    if (j < bytes.size() && (bytes[j] == '\n' || bytes[j] == '\r')) {
      i = (bytes[j] == '\r' && j + 1 < bytes.size() && bytes[j + 1] == '\n') ? j + 1 : j;
      continue;
    }
    bool not_hex = false;
    if (const auto byte = hex_pair_byte(bytes, i + 1, not_hex)) {
      out.push_back(static_cast<char>(*byte));
      i += 2;
      continue;
    }
    // Neither a line end nor two hex digits: the "=" is kept and the following bytes are read
    // normally, so "=4G" stays "=4G".
    out.push_back('=');
  }
  return out;
}

std::string decode_encoded_words(std::string_view value) {
  std::string out;
  std::size_t pos = 0;
  bool after_word = false;
  ForwardFind charset_end(value, "?");
  ForwardFind encoding_end(value, "?");
  ForwardFind word_end(value, "?=");
  for (;;) {
    const std::size_t start = value.find("=?", pos);
    if (start == std::string_view::npos) break;
    const std::string_view before = value.substr(pos, start - pos);
    std::optional<std::string> decoded;
    std::size_t end = std::string_view::npos;
    // A missing delimiter gives npos, which passes down the chain so that `close` is also npos.
    const std::size_t q1 = charset_end.at_or_after(start + 2);
    const std::size_t q2 = q1 == std::string_view::npos ? q1 : encoding_end.at_or_after(q1 + 1);
    const std::size_t close = q2 == std::string_view::npos ? q2 : word_end.at_or_after(q2 + 1);
    if (close != std::string_view::npos) {
      // For "=?utf-8?q?caf=C3=A9?=" the charset is "utf-8", the encoding "q" and the text
      // "caf=C3=A9", which Q-decodes to the bytes "caf\xC3\xA9" before the charset is applied.
      decoded = decode_word(value.substr(start + 2, q1 - start - 2), value.substr(q1 + 1, q2 - q1 - 1),
                            value.substr(q2 + 1, close - q2 - 1));
      end = close + 2;
    }
    if (decoded) {
      // Text between two decoded words is dropped only when it is all blank. "=?..?= =?..?=" joins
      // the words, while "abc =?..?=" keeps "abc ".
      if (!(after_word && unicode::is_blank(before))) out += before;
      out += *decoded;
      pos = end;
      after_word = true;
    } else {
      out += before;
      out += "=?";
      // Resuming just past this "=?" lets a later word in the same span still decode.
      pos = start + 2;
      after_word = false;
    }
  }
  out += value.substr(pos);
  return out;
}

}  // namespace orvale::ingest
