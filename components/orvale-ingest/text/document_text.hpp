#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orvale-ingest/base/vocab.hpp"

namespace orvale::ingest {

// What reading one document gives.
struct DocumentText {
  std::optional<std::int64_t> created;  // the creation time the document states, UTC seconds
  std::string text;                     // line breaks as the file has them
  std::optional<std::string> author;    // when present, holds more than white space
  std::optional<std::string> title;     // likewise
  DocumentKind kind = DocumentKind::txt;
  bool operator==(const DocumentText&) const = default;
};

// The one rule that turns the bytes of an imported text file into text: UTF-16 when a byte-order
// mark leads (unpaired surrogates become U+FFFD), else UTF-8 without its mark when the whole rest is
// valid, else windows-1252. Nothing else changes. Never fails; the result has kind `txt`.
DocumentText decode_text_file_bytes(std::string_view bytes);

}  // namespace orvale::ingest
