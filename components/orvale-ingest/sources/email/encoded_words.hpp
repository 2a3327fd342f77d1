#pragma once
#include <string>
#include <string_view>

namespace orvale::ingest {

// Quoted-printable: "=" with two hexadecimal digits gives that byte, "=" before optional spaces or
// tabs and a line end is a soft line break (all dropped), any other "=" stays. "_" reads as a
// space only in encoded words (`underscore_is_space`).
std::string decode_quoted_printable(std::string_view bytes, bool underscore_is_space);

// A header value with its RFC 2047 encoded words ("=?charset?B|Q?text?=") decoded. White space
// between two decoded words goes; a word that does not decode stays as written. Never fails.
std::string decode_encoded_words(std::string_view value);

}  // namespace orvale::ingest
