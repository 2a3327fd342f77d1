#pragma once
// Which files of an unpacked WhatsApp export folder hold chat text.
#include <expected>
#include <filesystem>
#include <vector>

#include "orvale-ingest/error/ingest_error.hpp"

namespace orvale::ingest {

// The folder's regular files (not links) whose name is valid UTF-8, does not begin with "._" and
// ends with ".txt" in any case, in listing order, without descending into sub-folders. An entry
// whose kind cannot be read is skipped; a folder that cannot be listed, to its end, fails.
std::expected<std::vector<std::filesystem::path>, IngestError> whatsapp_text_files(const std::filesystem::path& folder);

}  // namespace orvale::ingest
