#pragma once
#include <expected>
#include <string_view>
#include <vector>

#include "orvale-ingest/error/ingest_error.hpp"
#include "orvale-ingest/sources/email/mime_message.hpp"

namespace orvale::ingest {

// The messages of an mbox file in file order. Every line that begins "From " starts a message (no
// blank line needed before it); ">From " lines inside lose one ">"; a message that cannot be read
// is skipped. `bytes` may be a mapped file of several GB: a message is copied only to unquote its
// ">From " lines, and only the parsed texts are kept. Fails when no message could be read.
std::expected<std::vector<ParsedEmail>, IngestError> read_mbox(std::string_view bytes);

}  // namespace orvale::ingest
