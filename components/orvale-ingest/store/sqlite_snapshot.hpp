#pragma once
#include <expected>
#include <filesystem>

#include "orvale-ingest/error/ingest_error.hpp"

namespace orvale::ingest {

// Writes a compact, consistent copy of the SQLite database at `source` to `target` with
// "VACUUM INTO ?1", the target bound as the parameter. The source, a file the user chose, is opened
// read-only and defensively: its schema is not trusted to run functions or change the file. The
// target must not exist or be empty. Failures are `Database` errors.
std::expected<void, IngestError> vacuum_into_copy(const std::filesystem::path& source,
                                                  const std::filesystem::path& target);

}  // namespace orvale::ingest
